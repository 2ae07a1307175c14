// What start-up leaves until after the window's first paint is done before anything needs it:
// an entry shown before the window has painted shows its names in their large fonts, and a side
// panel opening before then opens in the common size, centred over the list; the toolbar's
// pictures drawn ahead on a second thread are those the buttons would draw; and where no second
// thread can be had, start-up does that work itself.
#include "addressbook/listingprefetch.h"
#include "addressbook/ui/icons.h"
#include "addressbook/ui/imagebutton.h"
#include "platform/fontwarmup.h"
#include "store/datafolder.h"
#include "tests/addressbook/listopswindow.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// The largest difference of one colour channel between two pictures of one size.
int largestChannelDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// What a button of that name, place and size shows when it draws its picture itself: a twin
// beside it, under the same parent, so it has the same palette, font and background.
QImage drawnByItself(const platform::ReleaseButton &like, bool down = false)
{
    std::unique_ptr<platform::ReleaseButton> b(
        addressbook::ui::makeImageButton(like.objectName(), like.toolTip(), like.parentWidget()));
    b->setGeometry(like.geometry());
    b->setDown(down);
    b->show();
    return b->grab().toImage();
}

// The toolbar's pictures are drawn ahead on a second thread; what the buttons then show is what
// they would draw themselves (compositing the picture afterwards may round a channel by a step
// or two). A button pressed or of another size draws its picture itself.
TEST_F(StartUpTest, ButtonPicturesDrawnAheadAreThoseTheButtonsWouldDraw)
{
    startWithoutShowing();
    window->show();
    int compared = 0;
    for (auto *b : window->findChildren<platform::ReleaseButton *>(QRegularExpression(QStringLiteral("^CommandOp_")))) {
        if (!b->isVisible() || !addressbook::icons::hasCommandOpIcon(b->objectName().mid(10).toInt()))
            continue;
        ++compared;
        const QImage shown = b->grab().toImage();
        const QImage own = drawnByItself(*b);
        ASSERT_EQ(shown.size(), own.size()) << b->objectName().toStdString();
        EXPECT_LE(largestChannelDifference(shown, own), 2) << b->objectName().toStdString();
        b->setDown(true);
        EXPECT_EQ(largestChannelDifference(b->grab().toImage(), drawnByItself(*b, true)), 0)
            << b->objectName().toStdString();
        b->setDown(false);
        b->resize(b->size() + QSize(6, 4));
        EXPECT_EQ(largestChannelDifference(b->grab().toImage(), drawnByItself(*b)), 0) << b->objectName().toStdString();
    }
    EXPECT_GE(compared, 15);
}

// Runs work in a child process whose address space leaves no room for another thread's stack, and
// gives its exit status: 0 when work answered true, 1 when false, 2 when it threw, 77 when a thread
// could still be started there (nothing is then shown), 128 + the signal when it was ended by one.
int inAChildWithoutThreads(const std::function<bool()> &work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (4 << 20);
        const rlimit limit{room, room};
        bool started = ::setrlimit(RLIMIT_AS, &limit) != 0;
        try {
            std::thread([] {}).join();
            started = true;
        } catch (const std::system_error &) {
        }
        if (started)
            ::_exit(77);
        int answer = 2;
        try {
            answer = work() ? 0 : 1;
        } catch (...) {
        }
        ::_exit(answer);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Where no second thread can be started, start-up goes on without one: the font configuration is
// left to Qt, the entry names are read when they are asked for, and the buttons draw their own
// pictures.
TEST_F(StartUpTest, WithoutASecondThreadStartUpDoesTheWorkItself)
{
    for (int i = 0; i < 5; ++i)
        storeEntry(on(QStringLiteral("山田%1").arg(i)), QString());
    const QString root = dir.path(QStringLiteral("data")) + QLatin1Char('/');
    auto *button = addressbook::ui::makeImageButton(QStringLiteral("CommandOp_3"), QString());
    button->resize(48, 48);
    const QImage own = button->grab().toImage();
    const int status = inAChildWithoutThreads([&] {
        platform::FontConfigWarmUp fontConfig;
        fontConfig.wait();
        addressbook::ListingPrefetch listing;
        listing.start(root);
        if (listing.list(store::GroupFolderPath(root, 0)).size() != 5)
            return false;
        addressbook::ui::PreparedGlyphs prepared({button});
        return largestChannelDifference(button->grab().toImage(), own) == 0;
    });
    delete button;
    if (status == 77)
        GTEST_SKIP() << "a thread could still be started under the address-space limit";
    EXPECT_EQ(status, 0);
}

} // namespace
