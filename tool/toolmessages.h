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
// kCannotWrite followed by the path and the reason.
QString cannotWriteText(const QString &path, const QString &reason);
QString cannotWriteText(const QString &path, int errnoValue);
QString errnoReason(int errnoValue);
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
// The write error, how many rows were stored and the first row that was not.
QString importStoppedText(const QString &writeError, int stored, int row, const QString &name1);
// The result of an import whose text had an unclosed double quote, split at every line feed.
QString importCountsWithRowsText(int succeeded, int failed, int rows);
// A name as a message shows it: a very long one cut short with "…".
QString shownName(const QString &name);

QString folderFailedText(const QString &path);

} // namespace tool
