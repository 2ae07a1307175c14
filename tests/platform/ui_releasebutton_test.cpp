// The one image button of both programs: it acts on the release of an acting mouse button over
// it, never on a press or a release outside it; a press of another button is left to the widget
// behind; dropped files and text are offered only when it takes drops.
#include "platform/releasebutton.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The parent sees the mouse events the button leaves to it.
class Behind : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

struct Release
{
    const char *what;
    Qt::MouseButtons acting;
    Qt::MouseButton pressed;
    bool releasedInside;
    bool acts;
    bool pressReachesBehind;
};

} // namespace

TEST(ReleaseButton, ActsOnTheReleaseOfAnActingButtonOverIt)
{
    const Release cases[] = {
        {"tivr, left", Qt::AllButtons, Qt::LeftButton, true, true, false},
        {"tivr, right", Qt::AllButtons, Qt::RightButton, true, true, false},
        {"tivr, middle", Qt::AllButtons, Qt::MiddleButton, true, true, false},
        {"tivr, released outside", Qt::AllButtons, Qt::RightButton, false, false, false},
        {"kolvo, left", Qt::LeftButton, Qt::LeftButton, true, true, false},
        {"kolvo, right: left to the window", Qt::LeftButton, Qt::RightButton, true, false, true},
        {"kolvo, released outside", Qt::LeftButton, Qt::LeftButton, false, false, false},
    };
    for (const Release &c : cases) {
        SCOPED_TRACE(c.what);
        Behind behind;
        behind.resize(200, 100);
        auto *button = new platform::ReleaseButton(&behind);
        button->setGeometry(10, 10, 60, 40);
        button->setActingButtons(c.acting);
        std::vector<Qt::MouseButton> acted;
        QObject::connect(button, &platform::ReleaseButton::activated, [&](Qt::MouseButton b) { acted.push_back(b); });
        int clicked = 0;
        QObject::connect(button, &QToolButton::clicked, [&] { ++clicked; });

        QTest::mousePress(button, c.pressed, {}, QPoint(30, 20));
        EXPECT_TRUE(acted.empty()) << "acted on the press";
        EXPECT_EQ(button->isDown(), !c.pressReachesBehind);
        EXPECT_EQ(behind.presses, c.pressReachesBehind ? 1 : 0);
        QTest::mouseRelease(button, c.pressed, {}, c.releasedInside ? QPoint(30, 20) : QPoint(100, 20));
        EXPECT_FALSE(button->isDown());
        if (c.acts) {
            ASSERT_EQ(acted.size(), 1u);
            EXPECT_EQ(acted.front(), c.pressed);
        } else {
            EXPECT_TRUE(acted.empty());
        }
        // Only the release acts: Qt's click signal stays for the keyboard.
        EXPECT_EQ(clicked, 0);
    }
}

TEST(ReleaseButton, OffersDropsOnlyWhenItTakesThem)
{
    platform::ReleaseButton button;
    EXPECT_FALSE(button.acceptDrops());
    button.setTakesDrops(true);
    EXPECT_TRUE(button.acceptDrops());
    const QMimeData *got = nullptr;
    QObject::connect(&button, &platform::ReleaseButton::dropped, [&](const QMimeData *d) { got = d; });

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.csv"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject &>(button).event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    static_cast<QObject &>(button).event(&drop);
    EXPECT_EQ(got, &file);

    QMimeData nothing;
    QDragEnterEvent empty(QPoint(5, 5), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
    empty.setAccepted(false);
    static_cast<QObject &>(button).event(&empty);
    EXPECT_FALSE(empty.isAccepted());
}
