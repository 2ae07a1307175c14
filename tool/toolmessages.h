#pragma once
// The texts the import/export tool shows, in one place so the window, the command line and the
// tests use the very same wording.
#include <QString>

namespace tool {

inline const QString kCrLf = QStringLiteral("\r\n");

inline const QString kCaption = QStringLiteral("Travik[Wendaloomアプリ]");
inline const QString kExportTitle = QStringLiteral("エクスポート");
inline const QString kSaveCsvTitle = QStringLiteral("CSVファイルにデータを保存");
inline const QString kImportTitle = QStringLiteral("インポート");
inline const QString kCsvFilter = QStringLiteral("CSVファイル(*.csv)|*.csv|");
inline const QString kManualName = QStringLiteral("kolvo.htm");
inline const QString kTemplateName = QStringLiteral("インポート用雛型.csv");

// "Ver. 23.00": the major version, a point and the minor version in two digits.
QString versionText();

QString emptyGroupText();
QString overwriteCsvQuestion(const QString &path);
inline const QString kCannotWrite = QStringLiteral("ファイルに書き込めません");
QString exportDoneText(const QString &path);
QString exportUnmappableText(const QString &characters, const QString &entry);

QString importStartQuestion();
QString overwriteRecordQuestion(const QString &name1, const QString &entry);
inline const QString kOverwriteRecordQuestionEnd = QStringLiteral("' に上書き保存しますか？");
QString namesakeText(const QString &target);
QString importCountsText(int succeeded, int failed);
// An import stopped by the session ending, with the counts of the rows done before it.
QString importInterruptedText(int succeeded, int failed);
inline const QString kReadManual = QStringLiteral("説明書をよくお読みの上クリックして下さい");
QString noRowsText();
QString unreadableFileText(const QString &path);
QString emptyFileText(const QString &path);
QString importUnmappableText(const QString &characters, const QString &name1);
QString importStoppedText(const QString &writeError);

QString folderFailedText(const QString &path);

} // namespace tool
