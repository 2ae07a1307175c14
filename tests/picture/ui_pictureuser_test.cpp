// The PictureUser box as the user meets it: drops, the context menu and what it shows.
#include "picture/pictureimage.h"
#include "picture/picturename.h"
#include "picture/ui/pictureuser.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "tests/picture/picturetestdata.h"
#include "tests/support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace picture;
using namespace picturetest;

namespace {

// The box takes this caption as the title of its prompts, and the unreadable-drop case expects it
// both as that title and at the start of the message text.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// A landscape to import: sky, a snow-capped mountain and a green field.
QImage landscape()
{
    // At 400×300 the image is wider than tall: the snow cap spans x 150–250 and y 80–124, and the
    // field covers y 220–300, so a centred 300×300 square (x 50–350) keeps the peak at its top
    // middle and the field along its bottom.
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 220);
    sky.setColorAt(0, QColor(0x3a, 0x7b, 0xd5));
    sky.setColorAt(1, QColor(0xb8, 0xdc, 0xf5));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x4a));
    p.drawEllipse(QPointF(300, 60), 26, 26);
    QPainterPath mountain;
    mountain.moveTo(70, 230);
    mountain.lineTo(180, 80);
    mountain.lineTo(220, 80);
    mountain.lineTo(330, 230);
    p.setBrush(QColor(0x35, 0x4f, 0x8a));
    p.drawPath(mountain);
    QPainterPath snow;
    snow.moveTo(150, 121);
    snow.lineTo(180, 80);
    snow.lineTo(220, 80);
    snow.lineTo(250, 121);
    snow.lineTo(225, 110);
    snow.lineTo(200, 124);
    snow.lineTo(175, 110);
    p.setBrush(Qt::white);
    p.drawPath(snow);
    p.fillRect(QRect(0, 220, 400, 80), QColor(0x4c, 0xa8, 0x4a));
    return image;
}

// Polls every 10 ms for up to 3000 ms, turning the event loop through qWait so the widget's queued
// work can run; it returns a final evaluation, so a condition that comes true right at the
// deadline still passes.
template <typename Condition> bool waitFor(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 3000)
        QTest::qWait(10);
    return condition();
}

class PictureUserTest : public ::testing::Test
{
protected:
    // The box's initializer reads dir and prompter, which works only because both members are
    // declared, and so constructed, before box.
    PictureUserTest() : box(dir.root(), prompter, kCaption)
    {
        QDir().mkpath(PictureFolderPath(dir.root()));
        // With this record path and group 3, the checks below expect the stored file at
        // Tiv_Data/Image/03 山田太郎 (see storedFile).
        recordPath = store::GroupFolderPath(dir.root(), 3) + QStringLiteral("/■  山田太郎");
        // Drops are stored for whatever entry this callback returns at the time of the drop.
        box.setCurrentEntry([this] { return PictureUser::CurrentEntry{recordPath, 3}; });
        // The pixel checks rely on this size: a 2-pixel border on each side leaves a 93×93 inside.
        box.resize(97, 97);
        // Qualified because PictureUser's own show(path, group) hides the base QWidget::show.
        box.QWidget::show();
        // Mouse presses and grab() need the window on screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // Writes the bytes into the temporary folder and gives their full path, for use as a drop or
    // as a scripted file answer.
    QString source(const QString &name, const QByteArray &bytes) const
    {
        dir.writeBytes(name, bytes);
        return dir.path(name);
    }
    QString storedFile() const { return dir.path(QStringLiteral("Tiv_Data/Image/03 山田太郎")); }

    // Sends the drag-enter and the drop with the same mime data; a failed ASSERT here only returns
    // from this helper, so the calling test goes on and fails at its own checks.
    void drop(const QString &path)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropEvent(QPointF(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &dropEvent);
        EXPECT_TRUE(dropEvent.isAccepted());
    }

    // A right press at (20, 20) on the target should pop up the box's menu named menuImage; the
    // menu may become visible only after the event loop turns, hence the wait.
    QMenu *openMenuOn(QWidget *target)
    {
        QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
        QMenu *menu = box.findChild<QMenu *>(QStringLiteral("menuImage"));
        EXPECT_TRUE(menu && waitFor([menu] { return menu->isVisible(); }));
        return menu;
    }
    // Actions are found by object name among the menu's children, so a renamed action gives null
    // here.
    QAction *action(QMenu *menu, const char *name) const
    {
        return menu->findChild<QAction *>(QString::fromLatin1(name));
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    PictureUser box;
    QString recordPath;
};

} // namespace

TEST_F(PictureUserTest, ADroppedFileIsStoredForTheEntryAndShownFromItsStoredFile)
{
    QLabel *image = box.findChild<QLabel *>(QStringLiteral("ImageUser"));
    ASSERT_TRUE(image);
    // No picture is shown before anything is dropped.
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(box.objectName(), QStringLiteral("PictureUser"));

    drop(source(QStringLiteral("風景.jpg"), encoded(landscape(), "JPG")));
    ASSERT_TRUE(waitFor([&] { return QFile::exists(storedFile()); }));
    // A stored file starting with "BM" is a Windows bitmap, even though the dropped source was a
    // JPEG.
    EXPECT_TRUE(dir.readBytes(QStringLiteral("Tiv_Data/Image/03 山田太郎")).startsWith("BM"));
    // The label may show up only after the event loop turns, so this waits rather than checking at
    // once.
    ASSERT_TRUE(waitFor([&] { return image->isVisible(); }));
    EXPECT_EQ(image->property("tag").toString(), storedFile());
    // The 97-pixel picture fills the 93-pixel inside of the box, inside its sunken border.
    EXPECT_EQ(image->size(), QSize(93, 93));
    // The label's origin at (2, 2) gives the 2-pixel border, and 97 − 2 × 2 = 93.
    EXPECT_EQ(image->mapTo(&box, QPoint(0, 0)), QPoint(2, 2));
    // A drop that succeeds asks the user nothing.
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PictureUserTest, AnUnreadableDropIsReportedAndStoresNothing)
{
    // The file starts with the 8-byte PNG signature, but the rest is 40 filler bytes, so it cannot
    // be read as an image.
    drop(source(QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x')));
    ASSERT_TRUE(waitFor([&] { return !prompter.calls().empty(); }));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Marbello[Wendaloomアプリ] では読み込めないファイルです"));
    EXPECT_EQ(prompter.last().title, kCaption);
    // A failed read neither creates the stored file nor shows a picture.
    EXPECT_FALSE(QFile::exists(storedFile()));
    EXPECT_FALSE(box.imageUser()->isVisible());
}

TEST_F(PictureUserTest, ContextMenuRemovesOnlyWhileAPictureIsShown)
{
    QMenu *menu = openMenuOn(&box);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Userイメージ"));
    EXPECT_EQ(action(menu, "mImage_0")->text(), QStringLiteral("読込"));
    EXPECT_EQ(action(menu, "mImage_1")->text(), QStringLiteral("削除"));
    EXPECT_TRUE(action(menu, "mImage_0")->isEnabled());
    // Delete is offered only while a picture is shown, and here there is none yet.
    EXPECT_FALSE(action(menu, "mImage_1")->isEnabled());
    menu->hide();

    // Writes a red bitmap straight into the stored file, then show() loads it without any drop.
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/03 山田太郎"), EncodeBitmap(filled(97, 97, Qt::red)));
    box.show(recordPath, 3);
    ASSERT_TRUE(box.imageUser()->isVisible());
    // A press on the picture itself opens the same menu.
    menu = openMenuOn(box.imageUser());
    ASSERT_TRUE(action(menu, "mImage_1")->isEnabled());
    action(menu, "mImage_1")->trigger();
    menu->hide();
    EXPECT_FALSE(QFile::exists(storedFile()));
    EXPECT_FALSE(box.imageUser()->isVisible());
    // Showing the entry again proves the deletion removed the file rather than only hiding the
    // label.
    box.show(recordPath, 3);
    EXPECT_FALSE(box.imageUser()->isVisible());

    // The menu key opens the same menu.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(48, 48), box.mapToGlobal(QPoint(48, 48)));
    QApplication::sendEvent(&box, &key);
    EXPECT_TRUE(waitFor([menu] { return menu->isVisible(); }));
    EXPECT_FALSE(action(menu, "mImage_1")->isEnabled());
    menu->hide();
}

TEST_F(PictureUserTest, ReadMenuImportsTheChosenFileWithoutStoringIt)
{
    // The scripted prompter answers the next file question with this 300×400 PNG.
    prompter.answerFile(source(QStringLiteral("tall.png"), encoded(framedSquare(300, 400), "PNG")));
    QMenu *menu = openMenuOn(&box);
    action(menu, "mImage_0")->trigger();
    menu->hide();
    ASSERT_TRUE(box.imageUser()->isVisible());
    // The chosen file is expected to show green at the label's pixel (48, 48).
    EXPECT_EQ(box.imageUser()->pixmap().toImage().pixelColor(48, 48), QColor(Qt::green));
    // Reading a file through the menu only shows it; nothing is written until save() is called for
    // the entry.
    EXPECT_FALSE(QFile::exists(storedFile()));
    box.save(recordPath, 3);
    EXPECT_TRUE(QFile::exists(storedFile()));
}

TEST_F(PictureUserTest, RendersThePictureInsideTheBorderAndAPlaceholderWithout)
{
    // Grabbed before any drop, so it shows the border and the empty inside for comparison.
    const QImage empty = box.grab().toImage();
    drop(source(QStringLiteral("風景.jpg"), encoded(landscape(), "JPG")));
    ASSERT_TRUE(waitFor([&] { return box.imageUser()->isVisible(); }));
    const QImage shown = box.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(97, 97));

    // The stored picture is the centred square of the landscape: the mountain's snow cap at
    // the top middle, the field along the bottom.
    const QImage stored(storedFile());
    // Traced through the square: shown y 33, less the 2-pixel border, is 31, and 31 × 300 / 93 ≈
    // 100 in source rows, inside the snow's 80–124; shown x 48 maps to 46 × 300 / 93 + 50 ≈ 198.
    const QColor snow = shown.pixelColor(48, 33);
    EXPECT_GT(snow.lightness(), 200) << snow.name().toStdString();
    const QColor field = shown.pixelColor(48, 90);
    EXPECT_GT(field.green(), field.red() + 40) << field.name().toStdString();
    // Shown (48, 48) less the 2-pixel border is (46, 46) in the 93×93 scaled stored picture.
    EXPECT_EQ(shown.pixelColor(48, 48),
              stored.scaled(93, 93, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(46, 46));
    // The border is the same with and without a picture; the inside is not.
    EXPECT_EQ(shown.pixelColor(0, 0), empty.pixelColor(0, 0));
    EXPECT_EQ(shown.pixelColor(96, 96), empty.pixelColor(96, 96));
    EXPECT_NE(shown.pixelColor(48, 90), empty.pixelColor(48, 90));

    // Saving the two grabs happens only when MARBELLO_SHOT_DIR is set and non-empty.
    const QString shots = qEnvironmentVariable("MARBELLO_SHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        EXPECT_TRUE(shown.save(shots + QStringLiteral("/picture-widget.png")));
        EXPECT_TRUE(empty.save(shots + QStringLiteral("/picture-widget-empty.png")));
    }
}
