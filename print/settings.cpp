/*
 * Reads the settings file into a line-by-line SettingsFileContent, applies that content either to
 * a SettingsRecord (applySettings) or to the window's controls in start-up order (LoadSettings),
 * and writes a record back as 42 lines. Both appliers take the content as read and do their own
 * range checks, so a bad value leaves a default in place rather than failing the load.
 * settingsLines is the layout that readSettingsFile expects, line for line, and writeSettingsFile
 * falls back to a lossy write when a character cannot be encoded. The remaining functions turn
 * write results and the auto-save state into the Japanese messages shown through the prompter.
 */
#include "print/settings.h"

#include "platform/prompter.h"
#include "store/textforms.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <limits>

namespace print {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Skips spaces, tabs, signs and dots and tells whether the first other character is a digit: " -3"
// and ".5" give true, while "abc", "-" and an empty text give false.
bool hasLeadingNumber(QStringView text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
            c == QLatin1Char('.'))
            continue;
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    return false;
}

} // namespace

// A slash is added only when the folder lacks one, so "/data" and "/data/" both give
// "/data/tiv13.ini".
QString SettingsFilePath(const QString &exchangeFolder)
{
    if (exchangeFolder.endsWith(QLatin1Char('/')))
        return exchangeFolder + QStringLiteral("tiv13.ini");
    return exchangeFolder + QStringLiteral("/tiv13.ini");
}

QString numberAsText(QStringView text)
{
    double v = store::numberOfText(text);
    // A negative zero compares equal to 0, and assigning 0 drops its sign, so it is written as
    // "0".
    if (v == 0)
        v = 0; // no "-0"
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

int roundedNumberOfText(QStringView text)
{
    // With the default rounding mode nearbyint takes halves to even, so "2.5" gives 2 and "3.5"
    // gives 4; saturatedInt then brings the value within int.
    return store::saturatedInt(std::nearbyint(store::numberOfText(text)));
}

SettingsFileContent readSettingsFile(const QString &path)
{
    SettingsFileContent c;
    // A missing path or a directory gives a content with exists false and every value nullopt, so
    // the callers keep their defaults.
    if (!QFileInfo(path).isFile())
        return c;
    c.exists = true;
    const std::optional<QStringList> read = store::readTextLines(path);
    // When the read fails the line list is empty, so no has() holds and only exists and unreadable
    // are set.
    c.unreadable = !read;
    const QStringList lines = read.value_or(QStringList());
    const auto n = lines.size();
    auto has = [&](int line) { return line <= n; };
    auto at = [&](int line) -> const QString & { return lines.at(line - 1); };

    std::optional<QString> *numbers[] = {&c.baseFontSize, &c.labelWidth, &c.columns,         &c.verticalAdjust,
                                         &c.labelHeight,  &c.rows,       &c.horizontalAdjust};
    for (int line = 1; line <= 7; ++line)
        if (has(line))
            *numbers[line - 1] = numberAsText(at(line));
    if (has(9))
        c.reservedLine9 = at(9);
    if (has(10))
        c.extraLine = roundedNumberOfText(at(10));
    if (has(11))
        c.sortKind = roundedNumberOfText(at(11));
    if (has(12))
        c.sortLine = at(12);
    for (int k = 0; k < kFieldItemCount; ++k)
        if (has(13 + k))
            c.itemNames[k] = at(13 + k).mid(1);
    if (has(23))
        c.autoSaveOff = roundedNumberOfText(at(23));
    if (has(24))
        c.noFrameLines = roundedNumberOfText(at(24));
    if (has(26) && !at(26).isEmpty())
        c.topMargin = numberAsText(at(26));
    if (has(27) && !at(27).isEmpty())
        c.leftMargin = numberAsText(at(27));
    if (has(28) && !at(28).isEmpty())
        c.honorifics = at(28).split(QLatin1Char('|'));
    if (has(29) && !at(29).isEmpty())
        c.fontName = at(29);
    return c;
}

void applySettings(const SettingsFileContent &file, SettingsRecord &r, int extraLineCount,
                   const QStringList &installedFonts)
{
    r.reservedLine9 = file.reservedLine9;
    if (!file.exists)
        return;
    auto take = [](const std::optional<QString> &from, QString &to) {
        if (from)
            to = *from;
    };
    take(file.baseFontSize, r.baseFontSize);
    take(file.labelWidth, r.labelWidth);
    take(file.columns, r.columns);
    take(file.verticalAdjust, r.verticalAdjust);
    take(file.labelHeight, r.labelHeight);
    take(file.rows, r.rows);
    take(file.horizontalAdjust, r.horizontalAdjust);
    // With the default 13 entries of ComboD, a stored 13 or -1 is not applied and the record's
    // index stays as it was.
    if (file.extraLine && *file.extraLine >= 0 && *file.extraLine < extraLineCount)
        r.extraLine = *file.extraLine;
    if (file.sortKind && (*file.sortKind == 0 || *file.sortKind == 1))
        r.sortKind = *file.sortKind;
    take(file.sortLine, r.sortLine);
    for (int k = 0; k < kFieldItemCount; ++k)
        take(file.itemNames[k], r.itemNames[k]);
    if (file.autoSaveOff && (*file.autoSaveOff == 0 || *file.autoSaveOff == 1))
        r.autoSaveOff = *file.autoSaveOff == 1;
    if (file.noFrameLines && (*file.noFrameLines == 0 || *file.noFrameLines == 1))
        r.noFrameLines = *file.noFrameLines == 1;
    take(file.topMargin, r.topMargin);
    take(file.leftMargin, r.leftMargin);
    if (file.honorifics)
        r.honorifics = *file.honorifics;
    if (file.fontName && (installedFonts.isEmpty() || installedFonts.contains(*file.fontName)))
        r.fontName = *file.fontName;
}

QStringList settingsLines(const SettingsRecord &r)
{
    QStringList lines;
    lines.reserve(kSettingsLineCount);
    lines << r.baseFontSize << r.labelWidth << r.columns << r.verticalAdjust << r.labelHeight << r.rows
          << r.horizontalAdjust << QString() << r.reservedLine9 << QString::number(r.extraLine)
          << (r.sortKind == 0 ? QStringLiteral("0") : QStringLiteral("1")) << r.sortLine;
    for (const QString &name : r.itemNames)
        lines << QLatin1Char('>') + name;
    lines << (r.autoSaveOff ? QStringLiteral("1") : QStringLiteral("0"))
          << (r.noFrameLines ? QStringLiteral("1") : QStringLiteral("0")) << QString() << r.topMargin << r.leftMargin
          << r.honorifics.join(QLatin1Char('|')) << r.fontName;
    // The fields fill 29 lines (12, then 10 item names, then 7), so 13 empty lines bring the file
    // to 42.
    while (lines.size() < kSettingsLineCount)
        lines << QString();
    return lines;
}

store::WriteResult writeSettingsFile(const QString &path, const SettingsRecord &record)
{
    // A line break typed into a value would shift every later line; keep each value on its line.
    QStringList lines = settingsLines(record);
    for (QString &line : lines) {
        // The CRLF pair is replaced first so it becomes one space, not two; a lone CR is replaced
        // next.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    // Only an Unmappable result leads to the second, lossy write; Ok and Failed are returned as
    // they are.
    store::WriteResult first = store::writeTextLines(path, lines, store::Lossy::Refuse);
    if (first.status != store::WriteResult::Status::Unmappable)
        return first;
    const store::WriteResult lossy = store::writeTextLines(path, lines, store::Lossy::Allow);
    if (!lossy.ok())
        return lossy;
    // The lossy write succeeded, yet the first result is returned so the caller still sees
    // Unmappable and the characters that were replaced.
    return first; // written, with "?" for first.unmappable
}

store::WriteResult SaveSettings(const QString &path, const SettingsRecord &record)
{
    return writeSettingsFile(path, record);
}

QString closingSaveFailureText(const store::WriteResult &groupNames, const store::WriteResult &settings)
{
    QStringList parts;
    auto describe = [&](const store::WriteResult &r, const QString &what) {
        switch (r.status) {
        case store::WriteResult::Status::Ok:
            return;
        case store::WriteResult::Status::Failed:
            parts << what + QStringLiteral("を保存できませんでした。") + kCrLf + r.error;
            return;
        case store::WriteResult::Status::Unmappable:
            parts << what + QStringLiteral("に保存できない文字がありました：") + r.unmappable + kCrLf +
                         QStringLiteral("これらの文字は「?」に置き換えて保存しました。");
            return;
        }
    };
    describe(groupNames, QStringLiteral("グループ名称の保存ファイル(tivex.ini)"));
    describe(settings, QStringLiteral("設定ファイル(tiv13.ini)"));
    if (parts.isEmpty())
        return {};
    // Only Failed means a file was not written; Unmappable still wrote it, so the closing sentence
    // is added just for Failed.
    bool lost = groupNames.status == store::WriteResult::Status::Failed ||
                settings.status == store::WriteResult::Status::Failed;
    // With both files at fault, their parts are separated by a blank line.
    QString text = parts.join(kCrLf + kCrLf);
    if (lost)
        text += kCrLf + kCrLf + QStringLiteral("今回の変更は次回の起動時に反映されません。");
    return text;
}

QString unreadableSettingsText(const QString &path)
{
    return QStringLiteral("設定ファイル(tiv13.ini)を読み込めません。") + kCrLf + path + kCrLf +
           QStringLiteral("読み取りが許可されていない可能性があります。") + kCrLf + kCrLf +
           QStringLiteral("今回は初期の設定で起動します。このファイルは終了時にも書き換えません。");
}

void reportClosingSaveFailure(platform::Prompter &prompter, const QString &caption,
                              const store::WriteResult &groupNames, const store::WriteResult &settings)
{
    const QString text = closingSaveFailureText(groupNames, settings);
    if (!text.isEmpty())
        prompter.message(platform::Prompter::Icon::Warning, caption, text);
}

QString autoSaveNoticeText(bool autoSaveOff)
{
    if (autoSaveOff)
        return QStringLiteral("自動保存機能：OFF") + kCrLf +
               QStringLiteral("登録済みデータの内容を変更したり追記した際は、必ず[保存]をクリックして下さい");
    return QStringLiteral("自動保存機能：ON") + kCrLf +
           QStringLiteral("登録済みデータの内容を変更したり追記した際は、自動で保存されます");
}

void showAutoSaveNotice(platform::Prompter &prompter, const QString &caption, bool autoSaveOff)
{
    prompter.message(autoSaveOff ? platform::Prompter::Icon::Warning : platform::Prompter::Icon::Information, caption,
                     autoSaveNoticeText(autoSaveOff));
}

SettingsFileContent LoadSettings(const QString &path, SettingsControls &controls, bool startedWithArguments)
{
    using Text = SettingsControls::Text;
    // ComboD is set to entry 0 before the read, so a missing file or an index it cannot take
    // leaves the first entry selected.
    controls.selectExtraLine(0);
    const SettingsFileContent c = readSettingsFile(path);
    if (!c.exists)
        return c;

    auto text = [&](const std::optional<QString> &v, Text which) {
        if (v)
            controls.setText(which, *v);
    };
    text(c.baseFontSize, Text::BaseFontSize);
    text(c.labelWidth, Text::LabelWidth);
    text(c.columns, Text::Columns);
    text(c.verticalAdjust, Text::VerticalAdjust);
    text(c.labelHeight, Text::LabelHeight);
    text(c.rows, Text::Rows);
    text(c.horizontalAdjust, Text::HorizontalAdjust);
    // An index the list cannot take leaves the first entry selected.
    if (c.extraLine && *c.extraLine >= 0 && *c.extraLine < controls.extraLineCount())
        controls.selectExtraLine(*c.extraLine);
    bool renamed = false;
    for (int k = 0; k < kFieldItemCount; ++k) {
        if (c.itemNames[k]) {
            controls.setItemName(k, *c.itemNames[k]);
            renamed = true;
        }
    }
    // ComboD is refilled once, after every stored name is set, and only when at least one name was
    // read.
    if (renamed)
        controls.buildExtraLineList();
    if (c.autoSaveOff && (*c.autoSaveOff == 0 || *c.autoSaveOff == 1))
        controls.setAutoSaveOff(*c.autoSaveOff == 1);
    if (c.noFrameLines && (*c.noFrameLines == 0 || *c.noFrameLines == 1))
        controls.setNoFrameLines(*c.noFrameLines == 1);
    text(c.topMargin, Text::TopMargin);
    text(c.leftMargin, Text::LeftMargin);
    if (c.honorifics)
        controls.setHonorifics(*c.honorifics);
    if (c.fontName && controls.hasFont(*c.fontName))
        controls.selectFont(*c.fontName);

    // The file is closed here; the sort state comes last.
    if (c.sortKind && (*c.sortKind == 0 || *c.sortKind == 1))
        controls.selectSortKind(*c.sortKind);
    if (!startedWithArguments && c.sortLine && !c.sortLine->isEmpty()) {
        std::optional<int> item;
        // A sort line without a leading number passes nullopt, so restoreSortedView keeps the
        // entry ComboNarabi already shows.
        if (hasLeadingNumber(*c.sortLine))
            item = roundedNumberOfText(*c.sortLine);
        controls.restoreSortedView(item);
    }
    return c;
}

} // namespace print
