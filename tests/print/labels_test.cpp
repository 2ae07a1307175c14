/*
 * Checks how PrintLabels lays text out on a label sheet, with fakes for every outside part: a
 * ScriptedPrompter replays the typed label position and logs each prompt, a MemorySource supplies
 * the open record or the marked entries, and a RecordingChooser hands back a recording printer
 * whose items the tests read. Each case builds a fresh LabelRun, queues answers and changes
 * settings, calls print with a mode string, then compares the recorded text, millimetre positions,
 * sizes and pages. With default settings the sheet has two columns with left edges at 25.3 and
 * 112.9 and six rows 42.3 apart from y 25.3, and text rows inside a label are 42.3 / 8 = 5.2875
 * apart.
 */
#include "platform/testing/scriptedprompter.h"
#include "print/labels.h"
#include "print/textmeasure.h"
#include "tests/print/printfixture.h"

#include <gtest/gtest.h>

using namespace print;
using printtest::MemorySource;
using printtest::person;
using printtest::RecordingChooser;
using Item = print::testing::RecordedItem;

namespace {

// The dialog title and prompt text that the first prompt must carry exactly; the first test
// compares both.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");
const QString kPrompt =
    QStringLiteral("何枚目のラベルに印刷しますか？\r\n\r\n[0]を入力するとシートすべてを同じデータで印刷します");

// One print run's fakes and inputs; a fresh one per case keeps the prompter's queued answers, its
// call log and the recorded items from carrying over between cases.
struct LabelRun
{
    platform::testing::ScriptedPrompter prompter;
    MemorySource source;
    RecordingChooser chooser;
    SettingsRecord settings;
    // The font handed to the context; the width checks below measure with the same name, so their
    // expected positions match the layout's.
    QString font = QStringLiteral("ＭＳ ゴシック");

    // Builds a new PrintContext over the members on every call, so the settings, source and
    // answers set before the call are what PrintLabels sees; returns PrintLabels' result
    // unchanged.
    bool print(const QString &mode)
    {
        PrintContext c{prompter, kCaption, source, chooser, settings, font};
        return PrintLabels(c, mode);
    }
    // The recorded text items in print order, which the index-based checks below depend on.
    QVector<Item> texts() const { return chooser.printer.texts(); }
    // The text items whose text is exactly t.
    QVector<Item> named(const QString &t) const
    {
        QVector<Item> r;
        for (const Item &it : texts())
            if (it.text == t)
                r.push_back(it);
        return r;
    }
};

// Positions count across each row and then down, so position 4 is row 2, column 2: x = 112.9 and
// the label top is 25.3 + 42.3 = 67.6.
TEST(LabelLayout, PositionFourOfTheDefaultSheetStartsAtTheSecondRowSecondColumn)
{
    LabelRun run;
    run.source.editor = person(QStringLiteral("山田太郎"));
    run.source.editor[store::Name2] = QStringLiteral("花子");
    // Field 11 is the phone number, which becomes the eighth item, on row 6.
    run.settings.extraLine = 11;
    run.prompter.answerInput(QStringLiteral("4"));
    ASSERT_TRUE(run.print(QStringLiteral("0")));

    // A valid answer leads to exactly one prompt; a second entry would mean the answer was
    // rejected.
    ASSERT_EQ(run.prompter.calls().size(), 1u);
    EXPECT_EQ(run.prompter.calls()[0].title, kCaption);
    EXPECT_EQ(run.prompter.calls()[0].text, kPrompt);
    EXPECT_TRUE(run.chooser.printer.begun);
    EXPECT_TRUE(run.chooser.printer.ended);
    EXPECT_TRUE(run.chooser.printer.setup.paperMm.isEmpty()); // the sheet loaded in the printer

    const QVector<Item> t = run.texts();
    ASSERT_EQ(t.size(), 8);
    const QStringList expected = {QStringLiteral("〒100-0001"), QStringLiteral("東京都千代田区1-1"),
                                  QStringLiteral("2F"),         QStringLiteral("株式会社テスト"),
                                  QStringLiteral("山田太郎"),   QStringLiteral(" 様"),
                                  QStringLiteral("花子 様"),    QStringLiteral("03-1111-2222")};
    // Text row of each expected item; the name and the honorific share row 4, with the honorific
    // expected 0.5 mm lower. Example: the phone on row 6 is at 67.6 + 6 × 5.2875 = 99.325.
    const std::array<int, 8> rows = {0, 1, 2, 3, 4, 4, 5, 6};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t[i].text, expected[i]);
        const double y = 67.6 + rows[size_t(i)] * 5.2875 + (i == 5 ? 0.5 : 0);
        EXPECT_NEAR(t[i].y, y, 1e-9);
        // Only items that start at the label's left edge have their x checked: the honorific
        // follows the name and the second name is placed from its end.
        if (i < 5 || i == 7) {
            EXPECT_NEAR(t[i].x, 112.9, 1e-9);
        }
        EXPECT_EQ(t[i].page, 0);
    }
}

TEST(LabelLayout, SingleModeAnswersChooseOnePositionOrTheWholeSheet)
{
    struct Case
    {
        QString answer;
        int labels;
        double x, y;
    };
    // Each case gives the answer, the number of labels printed and the first postal code's
    // position; 2.5 becomes 2, row 1 column 2, and 12 is row 6 column 2 at y 25.3 + 5 × 42.3 =
    // 236.8.
    const std::vector<Case> cases = {
        {QStringLiteral("13"), 12, 25.3, 25.3}, // past the sheet: every label
        {QStringLiteral("0"), 12, 25.3, 25.3},
        {QStringLiteral("abc"), 12, 25.3, 25.3},   // no number: 0
        {QStringLiteral("１２"), 1, 112.9, 236.8}, // full-width digits: position 12 only
        {QStringLiteral("1"), 1, 25.3, 25.3},
        {QStringLiteral("2.5"), 1, 112.9, 25.3}, // halves to the even neighbour
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        LabelRun run;
        run.source.editor = person(QStringLiteral("山田太郎"));
        run.prompter.answerInput(c.answer);
        ASSERT_TRUE(run.print(QStringLiteral("0")));
        const QVector<Item> postal = run.named(QStringLiteral("〒100-0001"));
        ASSERT_EQ(postal.size(), c.labels);
        EXPECT_NEAR(postal.first().x, c.x, 1e-9);
        EXPECT_NEAR(postal.first().y, c.y, 1e-9);
        // The whole sheet goes across each row, then down, all on one page.
        if (c.labels == 12) {
            // On a whole sheet the second label is column 2 of row 1 and the twelfth is on the
            // last row, still on page 0.
            EXPECT_NEAR(postal[1].x, 112.9, 1e-9);
            EXPECT_NEAR(postal[11].y, 236.8, 1e-9);
            EXPECT_EQ(postal[11].page, 0);
        }
    }
}

// Both an empty answer and a cancel end the run with false before the chooser is asked, so no
// printer job begins.
TEST(LabelLayout, EmptyAnswerOrCancelPrintsNothingAndShowsNoDialog)
{
    for (bool cancel : {false, true}) {
        LabelRun run;
        if (cancel)
            run.prompter.cancelInput();
        else
            run.prompter.answerInput(QString());
        EXPECT_FALSE(run.print(QStringLiteral("0")));
        EXPECT_EQ(run.chooser.calls, 0);
        EXPECT_FALSE(run.chooser.printer.begun);
    }
}

// The rejected -3 produces a warning as the second prompt call and a repeat of the question as the
// third; the later answer 2 prints one label in column 2.
TEST(LabelLayout, NegativeAnswerIsAskedAgainWithAMessage)
{
    LabelRun run;
    run.source.editor = person(QStringLiteral("山田太郎"));
    run.prompter.answerInput(QStringLiteral("-3"));
    run.prompter.answerInput(QStringLiteral("2"));
    ASSERT_TRUE(run.print(QStringLiteral("0")));
    ASSERT_EQ(run.prompter.calls().size(), 3u);
    EXPECT_EQ(run.prompter.calls()[1].icon, platform::Prompter::Icon::Warning);
    EXPECT_EQ(run.prompter.calls()[1].text, QStringLiteral("ラベルの位置は0から12までの数で入力して下さい。"));
    const QVector<Item> postal = run.named(QStringLiteral("〒100-0001"));
    ASSERT_EQ(postal.size(), 1);
    EXPECT_NEAR(postal[0].x, 112.9, 1e-9);
}

// With zero columns the run still reports success but has no label position, so nothing is
// printed.
TEST(LabelLayout, ZeroColumnsPrintNothingInSingleMode)
{
    LabelRun run;
    run.settings.columns = QStringLiteral("0");
    run.prompter.answerInput(QStringLiteral("0"));
    ASSERT_TRUE(run.print(QStringLiteral("0")));
    EXPECT_TRUE(run.texts().isEmpty());
}

// Fifteen entries with indexes 3 and 9 unmarked leave thirteen to print: twelve fill positions 1
// to 12 on page 0 and the thirteenth starts page 1 at position 1, after exactly one NewPage item;
// the source's busy flag is cleared afterwards.
TEST(LabelLayout, ThirteenMarkedEntriesFillOneSheetAndStartASecond)
{
    LabelRun run;
    for (int i = 0; i < 15; ++i)
        run.source.add(QStringLiteral("人%1").arg(i, 2, 10, QLatin1Char('0')), i != 3 && i != 9,
                       person(QStringLiteral("人%1").arg(i, 2, 10, QLatin1Char('0'))));
    ASSERT_TRUE(run.print(QStringLiteral("1")));
    // The chooser is told the sheet holds 2 × 6 = 12 positions.
    EXPECT_EQ(run.chooser.lastRequest.labelPositions, 12);
    ASSERT_EQ(run.source.opened.size(), 13);
    EXPECT_FALSE(run.source.opened.contains(run.source.files[3]));
    const QVector<Item> postal = run.named(QStringLiteral("〒100-0001"));
    ASSERT_EQ(postal.size(), 13);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(postal[i].page, 0);
    EXPECT_EQ(postal[12].page, 1);
    EXPECT_NEAR(postal[12].x, 25.3, 1e-9);
    EXPECT_NEAR(postal[12].y, 25.3, 1e-9);
    int newPages = 0;
    for (const Item &it : run.chooser.printer.items)
        newPages += it.kind == Item::Kind::NewPage;
    EXPECT_EQ(newPages, 1);
    EXPECT_FALSE(run.source.busy);
}

// With the sorted view shown, B is opened before A; starting at position 5 puts B at row 3, column
// 1 and A beside it at position 6.
TEST(LabelLayout, RunTakesTheSortedViewWhenItIsShownAndMayStartLaterOnTheSheet)
{
    LabelRun run;
    run.source.add(QStringLiteral("A"), true, person(QStringLiteral("A")));
    run.source.add(QStringLiteral("B"), true, person(QStringLiteral("B")));
    run.source.sorted = {run.source.files[1], run.source.files[0]};
    run.source.sortedShown = true;
    run.chooser.startPosition = 5;
    ASSERT_TRUE(run.print(QStringLiteral("2")));
    EXPECT_EQ(run.source.opened, (QStringList{run.source.files[1], run.source.files[0]}));
    const QVector<Item> postal = run.named(QStringLiteral("〒100-0001"));
    ASSERT_EQ(postal.size(), 2);
    EXPECT_NEAR(postal[0].x, 25.3, 1e-9); // position 5: row 3, column 1
    EXPECT_NEAR(postal[0].y, 20.3 + 2 * 42.3 + 5, 1e-9);
    EXPECT_NEAR(postal[1].x, 112.9, 1e-9);
}

// A run with no marked entry succeeds and records nothing; when the chooser is cancelled the run
// returns false before any entry is opened.
TEST(LabelLayout, NoMarkedEntryPrintsNothingAndCancelOpensNothing)
{
    LabelRun run;
    run.source.add(QStringLiteral("A"), false, person(QStringLiteral("A")));
    ASSERT_TRUE(run.print(QStringLiteral("1")));
    EXPECT_TRUE(run.chooser.printer.items.isEmpty());

    LabelRun cancelled;
    cancelled.source.add(QStringLiteral("A"), true, person(QStringLiteral("A")));
    cancelled.chooser.cancel = true;
    EXPECT_FALSE(cancelled.print(QStringLiteral("1")));
    EXPECT_TRUE(cancelled.source.opened.isEmpty());
}

// The first name prints larger than the base size (9 gives 11, 12 gives 15) while the honorific
// and the postal code stay at the base size.
TEST(LabelLayout, FirstNamePrintsLargerThanTheBaseSizeAndTheHonorificAtTheBase)
{
    struct Case
    {
        QString base;
        double name;
        double honorific;
    };
    for (const Case &c : {Case{QStringLiteral("9"), 11, 9}, Case{QStringLiteral("12"), 15, 12}}) {
        LabelRun run;
        run.settings.baseFontSize = c.base;
        run.source.editor = person(QStringLiteral("山田"));
        run.prompter.answerInput(QStringLiteral("1"));
        ASSERT_TRUE(run.print(QStringLiteral("0")));
        EXPECT_DOUBLE_EQ(run.named(QStringLiteral("山田"))[0].size, c.name);
        EXPECT_DOUBLE_EQ(run.named(QStringLiteral(" 様"))[0].size, c.honorific);
        EXPECT_DOUBLE_EQ(run.named(QStringLiteral("〒100-0001"))[0].size, c.honorific);
    }
}

// The short second name is right-aligned so it ends where the honorific on row 4 ends, and sits on
// row 5 at 25.3 + 5 × 5.2875 = 51.7375.
TEST(LabelLayout, SecondNameEndsUnderTheHonorificOrStartsAtTheLeftEdge)
{
    const QString font = QStringLiteral("ＭＳ ゴシック");
    // Short: ends exactly where row 4 ends.
    {
        LabelRun run;
        run.source.editor = person(QStringLiteral("山田太郎"));
        run.source.editor[store::Name2] = QStringLiteral("花子");
        run.prompter.answerInput(QStringLiteral("1"));
        ASSERT_TRUE(run.print(QStringLiteral("0")));
        const Item name1 = run.named(QStringLiteral("山田太郎"))[0];
        const Item hon = run.named(QStringLiteral(" 様"))[0];
        const Item name2 = run.named(QStringLiteral("花子 様"))[0];
        const double rowEnd = hon.x + MeasureText(font, hon.size, hon.text).width();
        EXPECT_GT(name2.x, name1.x);
        EXPECT_NEAR(name2.x + MeasureText(font, name2.size, name2.text).width(), rowEnd, 1e-6);
        EXPECT_NEAR(name2.y, 25.3 + 5 * 5.2875, 1e-9);
        EXPECT_DOUBLE_EQ(name2.size, 9); // the size then current
    }
    // Longer than row 4: from the left edge.
    {
        LabelRun run;
        run.source.editor = person(QStringLiteral("林"));
        run.source.editor[store::Name2] = QStringLiteral("長谷川由紀子");
        run.prompter.answerInput(QStringLiteral("1"));
        ASSERT_TRUE(run.print(QStringLiteral("0")));
        EXPECT_NEAR(run.named(QStringLiteral("長谷川由紀子 様"))[0].x, 25.3, 1e-9);
    }
}

TEST(LabelLayout, WideAddressIsReducedAndTheRowsAfterItKeepTheReducedSize)
{
    const QString font = QStringLiteral("ＭＳ ゴシック");
    const QString wide = QStringLiteral("北海道札幌市中央区北一条西二丁目三番地四号五六七八九十ビル");
    LabelRun run;
    run.source.editor = person(QStringLiteral("山田"), wide);
    run.prompter.answerInput(QStringLiteral("1"));
    ASSERT_TRUE(run.print(QStringLiteral("0")));
    const double width = MeasureText(font, 9, wide).width();
    ASSERT_GT(width, 87.6 - 15);
    const double reduced = 9 * (87.6 - 15) / width;
    EXPECT_NEAR(run.named(wide)[0].size, reduced, 1e-9);
    EXPECT_NEAR(run.named(QStringLiteral("2F"))[0].size, reduced, 1e-9);
    EXPECT_NEAR(run.named(QStringLiteral("株式会社テスト"))[0].size, reduced, 1e-9);
    // The reduced text fits the usable width.
    EXPECT_LE(MeasureText(font, reduced, wide).width(), 87.6 - 15 + 1e-6);
    // The postal code and the extra line are never reduced.
    EXPECT_DOUBLE_EQ(run.named(QStringLiteral("〒100-0001"))[0].size, 9);
}

// Each case picks a field number for the extra line and the text it should print; that line is the
// last item, on row 6 at 25.3 + 6 × 5.2875 = 57.025, at the base size. Without an extra line the
// honorific is the last item.
TEST(LabelLayout, ExtraLinePrintsTheChosenFieldOnRowSix)
{
    struct Case
    {
        int k;
        QString text;
    };
    const std::vector<Case> cases = {{12, QStringLiteral("090-3333-4444")},
                                     {11, QStringLiteral("03-1111-2222")},
                                     {3, QStringLiteral("データ三")},
                                     {10, QStringLiteral("データ十")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.k);
        LabelRun run;
        run.settings.extraLine = c.k;
        run.source.editor = person(QStringLiteral("山田"));
        run.source.editor[store::Data3] = QStringLiteral("データ三");
        run.source.editor[store::Data10] = QStringLiteral("データ十");
        run.prompter.answerInput(QStringLiteral("1"));
        ASSERT_TRUE(run.print(QStringLiteral("0")));
        const QVector<Item> t = run.texts();
        EXPECT_EQ(t.last().text, c.text);
        EXPECT_NEAR(t.last().y, 25.3 + 6 * 5.2875, 1e-9);
        EXPECT_DOUBLE_EQ(t.last().size, 9);
    }
    LabelRun none;
    none.source.editor = person(QStringLiteral("山田"));
    none.prompter.answerInput(QStringLiteral("1"));
    ASSERT_TRUE(none.print(QStringLiteral("0")));
    EXPECT_EQ(none.texts().last().text, QStringLiteral(" 様"));
}

// With a label 15 mm wide the usable width is 15 − 15 = 0, and the long address is left at the
// base size 9 instead of being scaled; the name keeps 11.
TEST(LabelLayout, NarrowLabelPrintsAtTheBaseSize)
{
    LabelRun run;
    run.settings.labelWidth = QStringLiteral("15");
    run.source.editor = person(QStringLiteral("山田太郎"), QStringLiteral("とても長い住所の一行目です"));
    run.prompter.answerInput(QStringLiteral("1"));
    ASSERT_TRUE(run.print(QStringLiteral("0")));
    EXPECT_DOUBLE_EQ(run.named(QStringLiteral("とても長い住所の一行目です"))[0].size, 9);
    EXPECT_DOUBLE_EQ(run.named(QStringLiteral("山田太郎"))[0].size, 11);
}

} // namespace
