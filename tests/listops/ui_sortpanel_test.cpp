/*
 * Drives SortPanel in a fixture that fills its item list and looks up the key-kind radio buttons
 * by object name. The run button emits buildRequested, and the handler connected here calls
 * buildSortedView on a GroupView of a temporary folder. The tests check which kind buttons are
 * enabled as the item changes, the sorted order and label, the progress bar's width and visibility
 * after a run, and the clear request.
 */
#include "listops/ui/sortpanel.h"

#include "search_testdata.h"
#include "search_uievents.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace listops;
using namespace listopstest;

namespace {

// Fifteen items. Index 5 is the first data field, データ 1.
QStringList sortItems()
{
    QStringList items = {QStringLiteral("Index"), QStringLiteral("郵便番号"), QStringLiteral("住所"),
                         QStringLiteral("電話"), QStringLiteral("メールアドレス")};
    for (int i = 1; i <= 9; ++i)
        items << QStringLiteral("データ ") + QString::number(i);
    items << QStringLiteral("データ10");
    return items;
}

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Items are set before the lookups, so the combo holds the list before any test runs; the panel is
// not shown until openPanel().
struct SortPanelTest : ::testing::Test
{
    void SetUp() override
    {
        panel.setItems(sortItems());
        panel.resize(320, 240);
        combo = child<QComboBox>(panel, "ComboNarabi");
        number = child<QRadioButton>(panel, "OptionNarabi_0");
        text = child<QRadioButton>(panel, "OptionNarabi_1");
    }
    ui::SortPanel panel;
    QComboBox *combo = nullptr;
    QRadioButton *number = nullptr;
    QRadioButton *text = nullptr;
};

// Number is checked from the start, but both kind buttons are disabled for items 0 to 4 and
// enabled from item 5 on.
TEST_F(SortPanelTest, KeyKindButtonsFollowTheItemAboveFour)
{
    EXPECT_EQ(panel.objectName(), QStringLiteral("PictureGSubMenu_4"));
    EXPECT_EQ(child<QLabel>(panel, "LabelVVer_7")->text(), QStringLiteral("　並べ替え"));
    EXPECT_EQ(child<QLabel>(panel, "Label4_0")->text(), QStringLiteral("※件数が多いと動作が遅くなることがあります"));
    EXPECT_EQ(child<QPushButton>(panel, "CommandNarabi_1")->text(), QStringLiteral("並べ替え解除"));
    EXPECT_TRUE(number->isChecked());

    panel.openPanel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_FALSE(number->isEnabled());
    // From index 4, a Down key moves to 5 and enables the kind buttons; Up returns to 4 and
    // disables them again.
    combo->setCurrentIndex(4);
    key(combo, Qt::Key_Down); // to 5: the first data field
    EXPECT_EQ(combo->currentIndex(), 5);
    EXPECT_TRUE(number->isEnabled());
    EXPECT_TRUE(text->isEnabled());
    key(combo, Qt::Key_Up);
    EXPECT_FALSE(text->isEnabled());
    // Refilling the list keeps the position, and the buttons follow it.
    combo->setCurrentIndex(7);
    QStringList renamed = sortItems();
    renamed[7] = QStringLiteral("誕生日");
    // setItems keeps index 7, itemText() returns the new text, and the enabled state follows index
    // 7.
    panel.setItems(renamed);
    EXPECT_EQ(combo->currentIndex(), 7);
    EXPECT_EQ(panel.itemText(), QStringLiteral("誕生日"));
    EXPECT_TRUE(number->isEnabled());

    click(child<QToolButton>(panel, "CommandOp_34"), Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(SortPanelTest, RunBuildsTheViewThroughTheBarAndHidesThePanel)
{
    DataFolder data;
    data.addEntry(0, QStringLiteral("A"), false, {{store::Data1, QStringLiteral("100")}});
    data.addEntry(0, QStringLiteral("B"), false, {{store::Data1, QStringLiteral("9")}});
    GroupView view = data.view(0);
    SortOutcome outcome;
    std::vector<int> widths;
    // The width is taken right after the build returns, before anything resets the bar.
    QObject::connect(&panel, &ui::SortPanel::buildRequested, [&] {
        outcome = panel.buildSortedView(view);
        widths.push_back(panel.progressWidth());
    });
    panel.openPanel();
    combo->setCurrentIndex(5);
    // Text kind makes "100" sort before "9", so A comes first; a number key would have put B
    // first.
    click(text, Qt::LeftButton);
    click(child<QPushButton>(panel, "CommandNarabi_0"), Qt::LeftButton);
    ASSERT_TRUE(view.sortedOn());
    EXPECT_EQ(view.sorted->names, (QStringList{unchecked(QStringLiteral("A")), unchecked(QStringLiteral("B"))}));
    EXPECT_EQ(outcome.labelText, QStringLiteral("並べ替え：データ 1(文字列)"));
    EXPECT_FALSE(panel.isVisible());
    // After a run, the bar and its fill are no longer shown and the panel closes.
    EXPECT_FALSE(child<QFrame>(panel, "ShapeNBar_0")->isVisible());
    EXPECT_TRUE(child<QFrame>(panel, "ShapeNBar_1")->isHidden());
    ASSERT_EQ(widths.size(), 1u);
    // The fill ended in the last third of the bar.
    const int full = child<QFrame>(panel, "ShapeNBar_0")->width();
    // The final fill is at least two thirds of the bar, the point at which the filling phase
    // starts.
    EXPECT_GE(widths[0], full * 2 / 3);

    // An empty group turns the view on, empty, and leaves the panel open.
    GroupView empty = data.view(1);
    panel.openPanel();
    // Drops the first handler so that only the empty group's view is built.
    QObject::disconnect(&panel, &ui::SortPanel::buildRequested, nullptr, nullptr);
    QObject::connect(&panel, &ui::SortPanel::buildRequested, [&] { outcome = panel.buildSortedView(empty); });
    // An empty group turns its view on, empty. The panel stays open and the fill stays hidden.
    click(child<QPushButton>(panel, "CommandNarabi_0"), Qt::LeftButton);
    EXPECT_TRUE(outcome.empty);
    EXPECT_TRUE(empty.sortedOn());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(child<QFrame>(panel, "ShapeNBar_1")->isVisible());

    bool cleared = false;
    QObject::connect(&panel, &ui::SortPanel::clearRequested, [&] { cleared = true; });
    // The clear button only emits clearRequested; clearing the view is left to the receiver.
    click(child<QPushButton>(panel, "CommandNarabi_1"), Qt::LeftButton);
    EXPECT_TRUE(cleared);
    // labelInfoColor gives blue for true and RGB(0, 128, 128) for false.
    EXPECT_EQ(ui::labelInfoColor(true), QColor(0, 0, 255));
    EXPECT_EQ(ui::labelInfoColor(false), QColor(0, 128, 128));
}

} // namespace
