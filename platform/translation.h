#pragma once
class QCoreApplication;
namespace platform {
// Loads Qt's own Japanese texts (はい / いいえ / キャンセル on dialog buttons).
void installJapaneseTranslation(QCoreApplication &app);
} // namespace platform
