// What start-up leaves until after the window's first paint is done before anything needs it:
// an entry shown before the window has painted shows its names in their large fonts, and a side
// panel opening before then opens in the common size, centred over the list.
#include "tests/addressbook/listopswindow.h"

using namespace listopswindow;

namespace {

class StartUpTest : public ListOpsWindowTest
{
protected:
    void startWithoutShowing()
    {
        window = std::make_unique<MainWindow>(book);
        wiring = std::make_unique<ListWiring>(*window, actions);
        ASSERT_TRUE(window->startUp({}));
    }
};

TEST_F(StartUpTest, AnEntryShownBeforeTheFirstPaintHasItsNameFonts)
{
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"));
    startWithoutShowing();
    book.selectEntry(0);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("山田"));
    EXPECT_DOUBLE_EQ(window->fieldWidget(store::Name1)->font().pointSizeF(), 21.75);
    EXPECT_DOUBLE_EQ(window->fieldWidget(store::IndexMark)->font().pointSizeF(), 21.75);
    EXPECT_DOUBLE_EQ(window->fieldWidget(store::Name2)->font().pointSizeF(), 11.25);
}

TEST_F(StartUpTest, ASidePanelOpenedBeforeTheFirstPaintHasTheCommonSize)
{
    startWithoutShowing();
    window->show();
    // At once, before the window system has had a turn.
    release(QStringLiteral("CommandOp_16"));
    QWidget *sort = child(QStringLiteral("PictureGSubMenu_4"));
    ASSERT_NE(sort, nullptr);
    EXPECT_TRUE(sort->isVisible());
    expectSidePanelsArranged(sort);
}

} // namespace
