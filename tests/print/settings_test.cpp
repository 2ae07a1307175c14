/*
 * These tests cover the forty-two-line tiv13.ini settings file. settingsLines turns a
 * SettingsRecord into lines, writeSettingsFile stores them with CRLF ends as code page 932 text,
 * and readSettingsFile with applySettings folds them back into a record. LoadSettings pushes the
 * file onto a SettingsControls in start-up order, and RecordingControls logs each control call as
 * text so the order and the accepted values can be checked. A failed or lossy save at exit reaches
 * the user through reportClosingSaveFailure, and showAutoSaveNotice gives the two auto-save
 * messages, both seen here through a ScriptedPrompter.
 */
#include "platform/testing/scriptedprompter.h"
#include "print/settings.h"
#include "store/textfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

using namespace print;

namespace {

const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// Forty-two lines as the program writes them with the defaults, to be edited per case.
QStringList defaultLines()
{
    return settingsLines(SettingsRecord());
}

// Records what LoadSettings does to the controls, in order.
class RecordingControls : public SettingsControls
{
public:
    QStringList log;
    // extraLineCount answers with this, so a stored ComboD index is accepted only below 13: 12
    // passes, 13 falls back to 0.
    int comboDCount = 13;
    // hasFont answers from this list alone, so a font name outside it is never selected.
    QStringList fonts = {QStringLiteral("IPAGothic"), QStringLiteral("ＭＳ ゴシック")};
    bool autoSaveOff = false;

    void setText(Text which, const QString &text) override
    {
        log << QStringLiteral("text%1=%2").arg(int(which)).arg(text);
    }
    int extraLineCount() const override { return comboDCount; }
    void selectExtraLine(int index) override { log << QStringLiteral("comboD=%1").arg(index); }
    void setItemName(int field, const QString &name) override
    {
        log << QStringLiteral("name%1=%2").arg(field).arg(name);
    }
    void buildExtraLineList() override { log << QStringLiteral("buildExtraLineList"); }
    void setAutoSaveOff(bool ticked) override
    {
        // notice is logged only when the ticked state flips, letting tests count real changes of
        // the box.
        if (ticked != autoSaveOff)
            log << QStringLiteral("notice");
        autoSaveOff = ticked;
        log << QStringLiteral("autoSave=%1").arg(ticked);
    }
    void setNoFrameLines(bool ticked) override { log << QStringLiteral("dpop=%1").arg(ticked); }
    void setHonorifics(const QStringList &entries) override
    {
        log << QStringLiteral("honorifics=") + entries.join(QLatin1Char(','));
    }
    bool hasFont(const QString &name) const override { return fonts.contains(name); }
    void selectFont(const QString &name) override { log << QStringLiteral("font=") + name; }
    void selectSortKind(int kind) override { log << QStringLiteral("sortKind=%1").arg(kind); }
    void restoreSortedView(std::optional<int> item) override
    {
        // A restore with no item is still logged, as sorted=none, which tells an unreadable sort
        // line apart from no restore call at all.
        log << QStringLiteral("sorted=") + (item ? QString::number(*item) : QStringLiteral("none"));
    }
};

} // namespace

TEST(Settings, DefaultsAreThePanelsDesignValues)
{
    const SettingsRecord r;
    const QStringList lines = settingsLines(r);
    ASSERT_EQ(lines.size(), 42);
    // Order traced from the round trip below: base font size, label width, columns, vertical
    // adjust, label height, rows, horizontal adjust.
    EXPECT_EQ(lines.mid(0, 7),
              (QStringList{QStringLiteral("9"), QStringLiteral("87.6"), QStringLiteral("2"), QStringLiteral("20.3"),
                           QStringLiteral("42.3"), QStringLiteral("6"), QStringLiteral("20.3")}));
    EXPECT_EQ(lines[9], QStringLiteral("0"));
    // Indices 12 to 21 hold the ten item names, each written with a leading '>', and the
    // single-digit numbers are padded with a space to line up with データ10.
    EXPECT_EQ(lines[12], QStringLiteral(">データ 1"));
    EXPECT_EQ(lines[21], QStringLiteral(">データ10"));
    // Index 25 is the top margin, 26 the left margin, 27 the honorifics joined by '|', and 28 the
    // font name.
    EXPECT_EQ(lines.mid(22, 7),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QString(), QStringLiteral("0"),
                           QStringLiteral("15"), QStringLiteral("様|御中|殿|宛"), QStringLiteral("ＭＳ ゴシック")}));

    // No file: nothing but the first ComboD entry is touched.
    testsupport::TempDir dir;
    RecordingControls controls;
    // With no file, LoadSettings still resets the ComboD box to its first entry and reports that
    // nothing was found.
    const SettingsFileContent c = LoadSettings(dir.path(QStringLiteral("tiv13.ini")), controls, false);
    EXPECT_FALSE(c.exists);
    EXPECT_EQ(controls.log, QStringList{QStringLiteral("comboD=0")});
}

TEST(Settings, RoundTripGivesEveryValueBack)
{
    testsupport::TempDir dir;
    // SettingsFilePath appends tiv13.ini to the folder it is given.
    const QString path = SettingsFilePath(dir.path(QString()));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/tiv13.ini")));
    SettingsRecord r;
    r.baseFontSize = QStringLiteral("10.5");
    r.labelWidth = QStringLiteral("70");
    r.columns = QStringLiteral("3");
    r.verticalAdjust = QStringLiteral("-1.5");
    r.labelHeight = QStringLiteral("33.9");
    r.rows = QStringLiteral("8");
    r.horizontalAdjust = QStringLiteral("0.25");
    r.reservedLine9 = QStringLiteral("前の版の値");
    r.extraLine = 12;
    r.sortKind = 1;
    r.sortLine = QStringLiteral("7");
    r.itemNames[2] = QStringLiteral("誕生日");
    // The written '>' prefix is stripped on reading, whatever the name's own first character, so a
    // name that itself starts with '>' comes back intact.
    r.itemNames[9] = QStringLiteral(">記号で始まる");
    r.autoSaveOff = true;
    r.noFrameLines = true;
    r.topMargin = QStringLiteral("5");
    r.leftMargin = QStringLiteral("12.5");
    r.honorifics = {QStringLiteral("先生"), QStringLiteral("様")};
    r.fontName = QStringLiteral("IPAGothic");
    ASSERT_TRUE(writeSettingsFile(path, r).ok());

    const QByteArray bytes = dir.readBytes(QStringLiteral("tiv13.ini"));
    // Forty-two CRLFs for forty-two lines means the last line also ends with CRLF.
    EXPECT_EQ(bytes.count("\r\n"), 42);
    EXPECT_TRUE(bytes.startsWith("10.5\r\n70\r\n3\r\n-1.5\r\n33.9\r\n8\r\n0.25\r\n\r\n"));
    EXPECT_TRUE(bytes.contains(testsupport::cp932(QStringLiteral("\r\n>誕生日\r\n"))));
    // Past the font at index 28, the thirteen remaining lines up to index 41 are written empty.
    const QByteArray tail =
        testsupport::cp932(QStringLiteral("先生|様\r\nIPAGothic\r\n")) + QByteArray("\r\n").repeated(13);
    EXPECT_TRUE(bytes.endsWith(tail));

    SettingsRecord back;
    // Passing 13 and IPAGothic plays the part of extraLineCount and hasFont, so extraLine 12 and
    // the chosen font both survive the read.
    applySettings(readSettingsFile(path), back, 13, {QStringLiteral("IPAGothic")});
    EXPECT_EQ(back, r);

    // Written again, the file is the same byte for byte.
    ASSERT_TRUE(writeSettingsFile(path, back).ok());
    EXPECT_EQ(dir.readBytes(QStringLiteral("tiv13.ini")), bytes);
}

TEST(Settings, NumbersAreReadAsTheirLeadingNumber)
{
    const struct
    {
        const char *line;
        const char *value;
    } cases[] = {{"10.5pt", "10.5"}, {"abc", "0"},  {"", "0"},    {"87.60", "87.6"}, {" 9", "9"},
                 {"-0", "0"},        {"1 2", "12"}, {"+3.", "3"}, {"0.1", "0.1"},    {"1.2.3", "1.2"}};
    for (const auto &c : cases)
        EXPECT_EQ(numberAsText(QString::fromUtf8(c.line)), QString::fromUtf8(c.value)) << c.line;

    testsupport::TempDir dir;
    QStringList lines = defaultLines();
    lines[0] = QStringLiteral("10.5pt");
    // With no leading digit, the width reads as 0 rather than being left at its default.
    lines[1] = QStringLiteral("幅");
    lines[25] = QStringLiteral("3mm");   // margins: a number when not empty
    lines[26] = QString();               // empty: kept
    lines[12] = QStringLiteral("#名前"); // any first character is dropped
    lines[13] = QStringLiteral(">");
    dir.writeLines(QStringLiteral("tiv13.ini"), lines);
    SettingsRecord r;
    applySettings(readSettingsFile(dir.path(QStringLiteral("tiv13.ini"))), r);
    EXPECT_EQ(r.baseFontSize, QStringLiteral("10.5"));
    EXPECT_EQ(r.labelWidth, QStringLiteral("0"));
    EXPECT_EQ(r.topMargin, QStringLiteral("3"));
    EXPECT_EQ(r.leftMargin, QStringLiteral("15"));
    EXPECT_EQ(r.itemNames[0], QStringLiteral("名前"));
    // A line holding only the prefix gives an empty name.
    EXPECT_EQ(r.itemNames[1], QString());
}

TEST(Settings, ValuesTheControlsCannotTakeAreNotApplied)
{
    const struct
    {
        const char *comboD, *autoSave, *dpop, *kind;
        int wantComboD;
        bool wantAutoSave, wantDpop;
        int wantKind;
    } cases[] = {
        {"13", "2", "-1", "5", 0, false, false, 0},     {"-1", "1", "0", "1", 0, true, false, 1},
        {"12", "0.6", "1.4", "0.4", 12, true, true, 0}, {"abc", "x", "", "", 0, false, false, 0},
        {"2.5", "1.5", "0.5", "1", 2, false, false, 1}, // halves round to even
    };
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("tiv13.ini"));
    for (const auto &c : cases) {
        QStringList lines = defaultLines();
        lines[9] = QString::fromUtf8(c.comboD);
        lines[22] = QString::fromUtf8(c.autoSave);
        lines[23] = QString::fromUtf8(c.dpop);
        lines[10] = QString::fromUtf8(c.kind);
        // This font is absent from the font list passed below, so every case keeps the default
        // font.
        lines[28] = QStringLiteral("未インストールの書体");
        dir.writeLines(QStringLiteral("tiv13.ini"), lines);
        SettingsRecord r;
        applySettings(readSettingsFile(path), r, 13, {QStringLiteral("IPAGothic")});
        EXPECT_EQ(r.extraLine, c.wantComboD) << c.comboD;
        EXPECT_EQ(r.autoSaveOff, c.wantAutoSave) << c.autoSave;
        EXPECT_EQ(r.noFrameLines, c.wantDpop) << c.dpop;
        EXPECT_EQ(r.sortKind, c.wantKind) << c.kind;
        EXPECT_EQ(r.fontName, QStringLiteral("ＭＳ ゴシック"));
    }
}

TEST(Settings, AShortFileLeavesTheLaterValuesAsTheyWere)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("tiv13.ini"));
    SettingsRecord custom;
    custom.topMargin = QStringLiteral("9");
    custom.honorifics = {QStringLiteral("先生")};
    custom.fontName = QStringLiteral("IPAGothic");
    custom.itemNames[4] = QStringLiteral("会員番号");
    QStringList lines = settingsLines(custom);

    // Twenty-four lines stop before the margins, so the item names come from the file while the
    // margins, honorifics and font keep the record's defaults.
    dir.writeLines(QStringLiteral("tiv13.ini"), lines.mid(0, 24));
    SettingsRecord r;
    applySettings(readSettingsFile(path), r);
    EXPECT_EQ(r.topMargin, QStringLiteral("0"));
    EXPECT_EQ(r.leftMargin, QStringLiteral("15"));
    EXPECT_EQ(r.honorifics, SettingsRecord().honorifics);
    EXPECT_EQ(r.fontName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(r.itemNames[4], QStringLiteral("会員番号"));

    dir.writeLines(QStringLiteral("tiv13.ini"), lines.mid(0, 15));
    SettingsRecord early;
    early.reservedLine9 = QStringLiteral("stale");
    applySettings(readSettingsFile(path), early);
    EXPECT_EQ(early.itemNames[2], QStringLiteral("データ 3"));
    EXPECT_EQ(early.itemNames[4], QStringLiteral("データ 5")); // line 17 was not there
    // The reserved line lies within the fifteen that were written, so the file's empty value
    // replaces stale.
    EXPECT_EQ(early.reservedLine9, QString());

    // An empty honorific list is written as an empty line and keeps the lists at the next start.
    custom.honorifics.clear();
    ASSERT_TRUE(writeSettingsFile(path, custom).ok());
    EXPECT_EQ(store::readTextLines(path)->at(27), QString());
    SettingsRecord again;
    applySettings(readSettingsFile(path), again);
    EXPECT_EQ(again.honorifics, SettingsRecord().honorifics);
}

TEST(Settings, LoadSettingsAppliesInTheStartUpOrder)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("tiv13.ini"));
    QStringList lines = defaultLines();
    lines[0] = QStringLiteral("11");
    lines[9] = QStringLiteral("3");
    lines[10] = QStringLiteral("1");
    lines[11] = QStringLiteral("6");
    lines[22] = QStringLiteral("1");
    lines[27] = QStringLiteral("先生|様");
    lines[28] = QStringLiteral("IPAGothic");
    dir.writeLines(QStringLiteral("tiv13.ini"), lines);

    RecordingControls controls;
    LoadSettings(path, controls, false);
    const QStringList &log = controls.log;
    ASSERT_FALSE(log.isEmpty());
    // The ComboD box is reset before any value from the file is set.
    EXPECT_EQ(log.first(), QStringLiteral("comboD=0"));
    EXPECT_EQ(log[1], QStringLiteral("text0=11"));
    EXPECT_TRUE(log.contains(QStringLiteral("comboD=3")));
    // Item names are set before the extra-line list is built from them, and the auto-save box is
    // ticked only after that.
    EXPECT_LT(log.indexOf(QStringLiteral("name9=データ10")), log.indexOf(QStringLiteral("buildExtraLineList")));
    EXPECT_LT(log.indexOf(QStringLiteral("buildExtraLineList")), log.indexOf(QStringLiteral("notice")));
    // The controls start unticked and index 22 holds 1, so the box flips exactly once.
    EXPECT_EQ(log.count(QStringLiteral("notice")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("honorifics=先生,様")));
    EXPECT_TRUE(log.contains(QStringLiteral("font=IPAGothic")));
    // The sort state comes after everything read from the file.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{QStringLiteral("sortKind=1"), QStringLiteral("sorted=6")}));

    // Started by a sibling program: the list stays unsorted.
    RecordingControls withArguments;
    LoadSettings(path, withArguments, true);
    // With arguments the sort kind is still selected, but the sorted view is never restored.
    EXPECT_EQ(withArguments.log.last(), QStringLiteral("sortKind=1"));

    // The stored value equals the box: no notice. An unreadable line 12 still sorts; a line 11
    // other than 0 or 1 selects nothing; a missing font is not chosen.
    lines[9] = QStringLiteral("13");
    lines[10] = QStringLiteral("7");
    lines[11] = QStringLiteral("並べ替え");
    lines[28] = QStringLiteral("未インストールの書体");
    dir.writeLines(QStringLiteral("tiv13.ini"), lines);
    RecordingControls ticked;
    // Starting ticked, the stored 1 matches the box, so nothing flips.
    ticked.autoSaveOff = true;
    LoadSettings(path, ticked, false);
    EXPECT_FALSE(ticked.log.contains(QStringLiteral("notice")));
    // An index of 13 is out of range for the 13 entries, so only the initial reset reaches the
    // box.
    EXPECT_EQ(ticked.log.filter(QStringLiteral("comboD=")), QStringList{QStringLiteral("comboD=0")});
    EXPECT_FALSE(ticked.log.filter(QStringLiteral("sortKind")).size());
    EXPECT_FALSE(ticked.log.filter(QStringLiteral("font=")).size());
    // The unreadable sort line still restores the sorted view, only without an item.
    EXPECT_EQ(ticked.log.last(), QStringLiteral("sorted=none"));

    // An empty line 12 leaves the list unsorted.
    lines[11] = QString();
    dir.writeLines(QStringLiteral("tiv13.ini"), lines);
    RecordingControls unsorted;
    LoadSettings(path, unsorted, false);
    // An empty line skips the restore entirely, unlike the unreadable text above, which restores
    // with no item.
    EXPECT_TRUE(unsorted.log.filter(QStringLiteral("sorted=")).isEmpty());
}

TEST(Settings, AFailedWriteAtExitIsReportedOnceAndLosesNothingElse)
{
    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;

    const store::WriteResult ok;
    // When both saves succeed, no prompt is shown.
    reportClosingSaveFailure(prompter, kCaption, ok, ok);
    EXPECT_TRUE(prompter.calls().empty());

    // The missing folder makes the write fail outright rather than report an unmappable character.
    const store::WriteResult failed = SaveSettings(dir.path(QStringLiteral("missing/tiv13.ini")), SettingsRecord());
    EXPECT_EQ(failed.status, store::WriteResult::Status::Failed);
    store::WriteResult groupsFailed;
    groupsFailed.status = store::WriteResult::Status::Failed;
    groupsFailed.error = QStringLiteral("ファイルに書き込めませんでした");
    // Both failures arrive in one warning: the first result is reported against tivex.ini and the
    // second against tiv13.ini.
    reportClosingSaveFailure(prompter, kCaption, groupsFailed, failed);
    ASSERT_EQ(prompter.calls().size(), 1u);
    const auto &call = prompter.calls().front();
    EXPECT_EQ(call.icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(call.title, kCaption);
    EXPECT_TRUE(call.text.contains(QStringLiteral("tivex.ini")));
    EXPECT_TRUE(call.text.contains(QStringLiteral("設定ファイル(tiv13.ini)を保存できませんでした。")));

    // A character the file cannot hold does not cost the other settings.
    SettingsRecord r;
    r.honorifics = {QStringLiteral("𠮷田様"), QStringLiteral("様")};
    r.columns = QStringLiteral("4");
    const QString path = dir.path(QStringLiteral("tiv13.ini"));
    // This character has no code page 932 form; the file is still written with '?' in its place,
    // and the result names the character.
    const store::WriteResult lossy = writeSettingsFile(path, r);
    EXPECT_EQ(lossy.status, store::WriteResult::Status::Unmappable);
    EXPECT_EQ(lossy.unmappable, QStringLiteral("𠮷"));
    SettingsRecord back;
    applySettings(readSettingsFile(path), back);
    EXPECT_EQ(back.columns, QStringLiteral("4"));
    EXPECT_EQ(back.honorifics, (QStringList{QStringLiteral("?田様"), QStringLiteral("様")}));
    // The exit message names the character that was lost.
    EXPECT_TRUE(closingSaveFailureText(ok, lossy).contains(QStringLiteral("𠮷")));
}

TEST(Settings, AutoSaveNoticeTexts)
{
    platform::testing::ScriptedPrompter prompter;
    // true gives the OFF text with a warning icon and false gives the ON text with an information
    // icon; each message is two lines split by CRLF.
    showAutoSaveNotice(prompter, kCaption, true);
    showAutoSaveNotice(prompter, kCaption, false);
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[0].icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(prompter.calls()[0].text,
              QStringLiteral(
                  "自動保存機能：OFF\r\n登録済みデータの内容を変更したり追記した際は、必ず[保存]をクリックして下さい"));
    EXPECT_EQ(prompter.calls()[1].icon, platform::Prompter::Icon::Information);
    EXPECT_EQ(prompter.calls()[1].text,
              QStringLiteral("自動保存機能：ON\r\n登録済みデータの内容を変更したり追記した際は、自動で保存されます"));
    EXPECT_EQ(prompter.calls()[1].title, kCaption);
}
