/*
 * Builds every text the tool shows from fixed Japanese wording and the given paths, names and
 * counts, with lines joined by CR LF. Names in import messages go through shownName, so a very
 * long Name1 is cut short. The write-failure texts take their reason from the store's errno
 * wording for writes.
 */
#include "tool/toolmessages.h"

#include "platform/version.h"
#include "store/errorreasons.h"
#include "store/textfile.h"

namespace tool {

QString versionText()
{
    return platform::versionText();
}

QString emptyGroupText()
{
    return QStringLiteral("このグループにはデータの登録がありません") + kCrLf +
           QStringLiteral("バックアップを中止します");
}

QString overwriteCsvQuestion(const QString &path)
{
    return path + QStringLiteral(" は存在します。") + kCrLf + QStringLiteral("置き換えますか?");
}

QString exportDoneText(const QString &path)
{
    // "-" is standard output: the notice names it as such.
    const QString where = path == QLatin1String("-") ? QStringLiteral("（標準出力）") : path;
    return where + kCrLf + QStringLiteral("エクスポート完了");
}

QString exportUnmappableText(const QString &characters, const QString &entry)
{
    return QStringLiteral("次の文字はCSVファイル（Shift_JIS）に書き込めません：") + characters + kCrLf +
           QStringLiteral("（") + entry + QStringLiteral("）") + kCrLf +
           QStringLiteral("データを修正してから、もう一度エクスポートして下さい");
}

QString importStartQuestion()
{
    return QStringLiteral("インポートを開始しますか？") + kCrLf +
           QStringLiteral("※すでに同名の登録がある場合は上書きされる可能性がありますので、ご注意下さい");
}

QString overwriteRecordQuestion(const QString &name1, const QString &entry)
{
    // The entry is opened with a single quote, and kOverwriteRecordQuestionEnd begins with the
    // closing one.
    return shownName(name1) + QStringLiteral(" は既に登録されています。") + kCrLf + QLatin1Char('\'') + entry +
           kOverwriteRecordQuestionEnd;
}

QString namesakeText(const QString &target)
{
    return target + QStringLiteral("として登録します");
}

QString importCountsText(int succeeded, int failed)
{
    return QString::number(succeeded) + QStringLiteral("件成功　") + QString::number(failed) +
           QStringLiteral("件失敗しました");
}

QString importInterruptedText(int succeeded, int failed)
{
    return QStringLiteral("取り込みを中断しました") + kCrLf + importCountsText(succeeded, failed);
}

QString noRowsText()
{
    return QStringLiteral("データがありません") + kCrLf + QStringLiteral("※") + kReadManual;
}

QString unreadableFileText(const QString &path)
{
    return QStringLiteral("ファイルを読み込めません") + kCrLf + path;
}

QString emptyFileText(const QString &path)
{
    return QStringLiteral("このファイルにはインポートするデータがありません") + kCrLf + path;
}

QString importUnmappableText(const QString &characters, const QString &name1)
{
    QString text = QStringLiteral("次の文字はMarbello帳のデータに保存できません：") + characters + kCrLf +
                   QStringLiteral("（") + shownName(name1) + QStringLiteral(" の行）") + kCrLf;
    // U+FFFD is the Unicode replacement character left where decoding met bytes it could not read,
    // so its presence adds a hint line that the file may not be in Shift_JIS.
    if (characters.contains(QChar(0xFFFD)))
        text += QStringLiteral("※ファイルがShift_JISで保存されていない可能性があります") + kCrLf;
    return text + QStringLiteral("元のデータを修正してから、もう一度インポートして下さい");
}

QString shownName(const QString &name)
{
    // The limit counts UTF-16 units. If unit 40 is a high surrogate, the cut moves to 39 so half a
    // pair is never shown; for example, 45 units with a pair at 39–40 give left(39) plus "…".
    constexpr int kShown = 40;
    if (name.size() <= kShown)
        return name;
    qsizetype cut = kShown;
    if (name[cut - 1].isHighSurrogate())
        --cut;
    return name.left(cut) + QStringLiteral("…");
}

QString importStoppedText(const QString &writeError, int stored, int row, const QString &name1)
{
    // The stored count and the row number are shown as given, and the row's Name1 goes through
    // shownName.
    return writeError + kCrLf + QString::number(stored) + QStringLiteral("件を登録しました。") + QString::number(row) +
           QStringLiteral("行目（") + shownName(name1) + QStringLiteral("）から後は登録されていません") + kCrLf +
           QStringLiteral("インポートを中止しました");
}

QString importCountsWithRowsText(int succeeded, int failed, int rows)
{
    // The row count is reported because every line feed was taken as a row end.
    return importCountsText(succeeded, failed) + kCrLf +
           QStringLiteral("（閉じていない「\"」があったため、改行ごとに") + QString::number(rows) +
           QStringLiteral("行として読み込みました）");
}

QString errnoReason(int errnoValue)
{
    // Reasons are always worded for a failed write (ErrorUse::Write), since both cannotWriteText
    // forms reach them through here.
    return store::errorReason(errnoValue, store::ErrorUse::Write);
}

QString cannotWriteText(const QString &path, const QString &reason)
{
    // The message is three lines: the fixed failure line, the path, and the reason in full-width
    // parentheses.
    return kCannotWrite + kCrLf + path + kCrLf + QStringLiteral("（") + reason + QStringLiteral("）");
}

QString cannotWriteText(const QString &path, int errnoValue)
{
    return cannotWriteText(path, errnoReason(errnoValue));
}

QString folderFailedText(const QString &path)
{
    return QStringLiteral("データフォルダを作成できません") + kCrLf + path;
}

} // namespace tool
