#include "tool/toolmessages.h"

namespace tool {

QString versionText()
{
    return QStringLiteral("Ver. ") + QString::number(MARBELLO_VERSION_MAJOR) + QLatin1Char('.') +
           QStringLiteral("%1").arg(MARBELLO_VERSION_MINOR, 2, 10, QLatin1Char('0'));
}

QString emptyGroupText()
{
    return QStringLiteral("このグループにはデータの登録がありません") + kCrLf + QStringLiteral("バックアップを中止します");
}

QString overwriteCsvQuestion(const QString &path)
{
    return path + QStringLiteral(" は存在します。") + kCrLf + QStringLiteral("置き換えますか?");
}

QString exportDoneText(const QString &path)
{
    return path + kCrLf + QStringLiteral("エクスポート完了");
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
    return name1 + QStringLiteral(" は既に登録されています。") + kCrLf + QLatin1Char('\'') + entry +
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
                   QStringLiteral("（") + name1 + QStringLiteral(" の行）") + kCrLf;
    if (characters.contains(QChar(0xFFFD)))
        text += QStringLiteral("※ファイルがShift_JISで保存されていない可能性があります") + kCrLf;
    return text + QStringLiteral("元のデータを修正してから、もう一度インポートして下さい");
}

QString importStoppedText(const QString &writeError)
{
    return writeError + kCrLf + QStringLiteral("インポートを中止しました");
}

QString folderFailedText(const QString &path)
{
    return QStringLiteral("データフォルダを作成できません") + kCrLf + path;
}

} // namespace tool
