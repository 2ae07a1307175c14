#include "addressbook/layout.h"

#include <gtest/gtest.h>

using namespace addressbook::layout;

namespace {
constexpr double kTol = 0.01; // mm
LayoutInput window(double w, double h, double outerTwips = 12000)
{
    LayoutInput in;
    in.innerWidth = w;
    in.innerHeight = h;
    in.outerWidthTwips = outerTwips;
    return in;
}
} // namespace

TEST(Layout, TwipsAndMillimetres)
{
    EXPECT_NEAR(twipsToMm(1440), 25.4, 1e-9);
    EXPECT_NEAR(twipsToMm(9751), 171.997, 0.001);
    EXPECT_NEAR(mmToTwips(25.4), 1440, 1e-9);
    EXPECT_NEAR(mmToPixels(25.4, 96), 96, 1e-9);
}

TEST(Layout, ASmallWindowScrollsTheEditorBody)
{
    const LayoutResult r = Relayout(window(150, 100));
    EXPECT_NEAR(r.titleBandWidth, 150, kTol);
    EXPECT_NEAR(r.searchBandWidth, 150, kTol);
    EXPECT_NEAR(r.statusStripTop, 91.27, kTol); // 100 - 495 twips
    ASSERT_TRUE(r.recordListHeight);
    EXPECT_NEAR(*r.recordListHeight, 57.40, kTol); // down to the strip
    ASSERT_TRUE(r.picture2Height);
    EXPECT_NEAR(*r.picture2Height, 42.85, kTol); // down to the bottom margin
    EXPECT_FALSE(r.bodyFits);
    EXPECT_TRUE(r.scrollBarVisible);
    EXPECT_EQ(r.scrollValue, 0);
    EXPECT_EQ(r.scrollMax, 129); // 172.0 - 42.85
    EXPECT_EQ(r.scrollSmallStep, 5);
    EXPECT_EQ(r.scrollLargeStep, 10);
    EXPECT_NEAR(r.picture1Height, 172.0, kTol);
    EXPECT_NEAR(r.dataRowTops[0], 107.95, kTol); // design tops
    EXPECT_NEAR(r.dataRowTops[9], 165.10, kTol);
    EXPECT_NEAR(r.memo1Height, 27.78, kTol);
    EXPECT_NEAR(r.memo2Top, 78.32, kTol);
    ASSERT_TRUE(r.picture2Width);
    EXPECT_NEAR(*r.picture2Width, 79.89, kTol); // less margin and scroll bar
    EXPECT_NEAR(r.scrollBarLeft, 143.39, kTol);
    EXPECT_NEAR(r.scrollBarHeight, 42.85, kTol);
    ASSERT_TRUE(r.stretchedFieldWidth);
    EXPECT_NEAR(*r.stretchedFieldWidth, 58.72, kTol);
}

TEST(Layout, ATallWindowSpreadsTheRowsAndGrowsTheMemos)
{
    const LayoutResult r = Relayout(window(200, 260));
    EXPECT_TRUE(r.bodyFits);
    EXPECT_FALSE(r.scrollBarVisible);
    EXPECT_NEAR(r.picture1Height, 202.85, kTol);
    // The data rows keep their design distance from the bottom.
    EXPECT_NEAR(r.dataRowTops[9], 195.95, kTol);
    EXPECT_NEAR(r.dataRowTops[0], 138.80, kTol);
    for (int i = 1; i < 10; ++i)
        EXPECT_NEAR(r.dataRowTops[i] - r.dataRowTops[i - 1], twipsToMm(360), 1e-9);
    // Both memos grow alike; the design gap stays between them and before the first data row.
    EXPECT_NEAR(r.memo1Height, 43.21, kTol);
    EXPECT_NEAR(r.memo2Height, r.memo1Height, 1e-9);
    EXPECT_NEAR(r.memo2Top, 93.74, kTol);
    const double gap = twipsToMm(4440 - 2760 - 1575);
    EXPECT_NEAR(twipsToMm(2760) + r.memo1Height + gap, r.memo2Top, 1e-9);
    EXPECT_NEAR(r.memo2Top + r.memo2Height + gap, r.dataRowTops[0], 1e-9);
    ASSERT_TRUE(r.picture2Width);
    EXPECT_NEAR(*r.picture2Width, 134.38, kTol); // no scroll bar to leave room for

    // Shrinking again restores the design positions and the scroll bar at 0.
    const LayoutResult back = Relayout(window(200, 120));
    EXPECT_FALSE(back.bodyFits);
    EXPECT_TRUE(back.scrollBarVisible);
    EXPECT_EQ(back.scrollValue, 0);
    EXPECT_NEAR(back.memo2Top, twipsToMm(4440), 1e-9);
    EXPECT_NEAR(back.memo1Height, twipsToMm(1575), 1e-9);
    EXPECT_NEAR(back.dataRowTops[3], twipsToMm(6120 + 3 * 360), 1e-9);

    // Exactly the design height still scrolls (the body must be taller than the frame's inside).
    const double exact = twipsToMm(9751) + twipsToMm(3120) + twipsToMm(120);
    EXPECT_FALSE(Relayout(window(200, exact)).bodyFits);
    EXPECT_EQ(Relayout(window(200, exact)).scrollMax, 0);
}

TEST(Layout, StepsThatCannotRunAreSkippedOneByOne)
{
    LayoutInput in = window(0, 0, 0);
    in.currentPicture2Height = 80;
    const LayoutResult r = Relayout(in);
    EXPECT_FALSE(r.recordListHeight);
    EXPECT_FALSE(r.picture2Height);
    EXPECT_FALSE(r.picture2Width);
    EXPECT_FALSE(r.stretchedFieldWidth);
    // The later steps still run, with the frame height the control kept.
    EXPECT_NEAR(r.editorFrameHeight, 80, 1e-9);
    EXPECT_EQ(r.scrollMax, 92);
    EXPECT_NEAR(r.statusStripTop, -twipsToMm(495), 1e-9);
}

TEST(Layout, FullPanelsAndTheCloseButtonRule)
{
    LayoutInput in = window(190, 140, 11190);
    in.panels.settingsFrameWidth = 120;
    in.panels.settingsFrameHeight = 80;
    in.panels.settingsBandHeight = 18;
    in.panels.printFrameWidth = 200; // wider than the window: centred all the same
    in.panels.printFrameHeight = 100;
    in.panels.printBandHeight = 18;
    const LayoutResult r = Relayout(in);
    EXPECT_NEAR(r.settingsPanel.width, 190, 1e-9);
    EXPECT_NEAR(r.settingsPanel.height, 140, 1e-9);
    EXPECT_NEAR(r.printPanel.width, 190, 1e-9);
    EXPECT_NEAR(r.settingsFrameLeft, 35, 1e-9);
    EXPECT_NEAR(r.settingsFrameTop, 39, 1e-9); // (140 - 18 - 80) / 2 + 18
    EXPECT_NEAR(r.printFrameLeft, -5, 1e-9);
    EXPECT_NEAR(r.printFrameTop, 29, 1e-9);
    EXPECT_NEAR(r.selectPanelWidth, 190, 1e-9);
    EXPECT_TRUE(r.moveCloseButtons);
    EXPECT_NEAR(r.settingsCloseLeft, 190 - 12.7 - 3.4, 1e-9);
    EXPECT_NEAR(r.printCloseLeft, 190 - 12.7 - 3.4, 1e-9);
    EXPECT_NEAR(r.selectCloseLeft, 190 - 12.7 - 3.4, 1e-9);

    in.outerWidthTwips = 11189;
    EXPECT_FALSE(Relayout(in).moveCloseButtons);
}
