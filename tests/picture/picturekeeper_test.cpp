// The record picture's operations on the data folder: show, store, remove, clear, import and
// drop, with the messages the user sees.
#include "picture/pictureimage.h"
#include "picture/picturekeeper.h"
#include "picture/picturename.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "tests/picture/picturetestdata.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace picture;
using namespace picturetest;
using platform::Prompter;

namespace {

// The caption handed to the keeper; the tests expect it both as the title of every warning and at
// the start of the unreadable-file text, so changing it changes those expected messages.
const QString kCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

// Each test gets a fresh temporary data folder, a scripted prompter that records every dialog and
// answers from its script, and a keeper built on both.
class PictureKeeperTest : public ::testing::Test
{
protected:
    // The keeper is built from dir and prompter, which works because members are constructed in
    // declaration order (dir, prompter, keeper), not in the order of this initialiser list.
    PictureKeeperTest() : keeper(dir.root(), prompter, kCaption)
    {
        // The picture folder is made up front so stores can succeed; tests that need it missing or
        // locked remove or lock it themselves.
        QDir().mkpath(PictureFolderPath(dir.root()));
        // Counting every change notification lets a test check that a refused import sends none
        // (changes stays 0).
        keeper.setChangedCallback([this] { ++changes; });
    }

    // Builds the path of an entry's record file in the group's folder; the keeper gets this path
    // together with the group number.
    QString record(int group, const QString &fileName) const
    {
        return store::GroupFolderPath(dir.root(), group) + QLatin1Char('/') + fileName;
    }
    QString source(const QString &name, const QByteArray &bytes) const
    {
        // Writing through the temp folder means a later case can overwrite a source of the same
        // name.
        dir.writeBytes(name, bytes);
        return dir.path(name);
    }
    // The relative path is written out here while imageFolder uses PictureFolderPath, so both must
    // name the same folder for the tests to agree.
    QString imageFile(const QString &name) const { return dir.path(QStringLiteral("Tiv_Data/Image/") + name); }
    QStringList imageFolder() const
    {
        // Hidden and system files are listed too, so a leftover temporary bitmap would still show
        // up as a failure.
        return QDir(PictureFolderPath(dir.root())).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Pixel 48,48 is the centre of a 97-pixel stored square (0 to 96).
    QColor colourOfFile(const QString &path) const { return QImage(path).pixelColor(48, 48); }
    void expectUnreadableMessage() const
    {
        // An ASSERT in a helper only leaves the helper, not the calling test, so the checks after
        // each call still run.
        ASSERT_EQ(prompter.calls().size(), 1u);
        const auto &call = prompter.last();
        EXPECT_EQ(call.kind, platform::testing::ScriptedPrompter::Call::Message);
        EXPECT_EQ(call.icon, Prompter::Icon::Warning);
        EXPECT_EQ(call.title, kCaption);
        // The text is the caption followed by the fixed wording, so it must track kCaption.
        EXPECT_EQ(call.text, QStringLiteral("Marbello[Wendaloomアプリ] では読み込めないファイルです"));
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    PictureKeeper keeper;
    // Reset by tests that need to count from a known point.
    int changes = 0;
};

// The two names differ only in the leading mark; the tests show both resolve to one stored file,
// e.g. "12 山田" in group 12.
const QString kYamadaMarked = QStringLiteral("■  山田");
const QString kYamadaUnmarked = QStringLiteral("□  山田");

} // namespace

TEST_F(PictureKeeperTest, ImportShowsTheSquareUnstoredAndLeavesNoTemporaryFile)
{
    // The source is a 400 × 300 framedSquare saved as JPEG, so only its green centre should
    // survive the square cut.
    ASSERT_TRUE(keeper.importFile(source(QStringLiteral("photo.jpg"), encoded(framedSquare(400, 300), "JPG"))));
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.image().size(), QSize(97, 97));
    const QColor centre = keeper.image().pixelColor(48, 48);
    // The thresholds leave room for JPEG loss instead of requiring exact green.
    EXPECT_LT(centre.red(), 30);
    EXPECT_GT(centre.green(), 220);
    // A 97-pixel square in a 93-pixel box fills it exactly with no offset.
    EXPECT_EQ(keeper.displayRect(93), QRect(0, 0, 93, 93));
    // The tag names the temporary bitmap the picture came through; it is gone again.
    EXPECT_TRUE(keeper.tag().startsWith(PictureFolderPath(dir.root()) + QLatin1Char('/')));
    // The tag still names the temporary bitmap after it has been deleted, so tag alone cannot be
    // used to reopen an import.
    EXPECT_FALSE(QFile::exists(keeper.tag()));
    EXPECT_TRUE(imageFolder().isEmpty()) << imageFolder().join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PictureKeeperTest, SaveStoresA97PixelBitmapUnderTheEntrysName)
{
    keeper.importFile(source(QStringLiteral("wide.png"), encoded(framedSquare(400, 300), "PNG")));
    // Group 3 and "■  山田太郎" give the stored name "03 山田太郎": the group in two digits, a space, and
    // the name without its mark.
    keeper.save(record(3, QStringLiteral("■  山田太郎")), 3);
    const QString stored = imageFile(QStringLiteral("03 山田太郎"));
    ASSERT_TRUE(QFile::exists(stored));
    // The stored file has no extension, so its kind is checked by the "BM" signature and by the
    // reader's content-based format.
    EXPECT_TRUE(dir.readBytes(QStringLiteral("Tiv_Data/Image/03 山田太郎")).startsWith("BM"));
    QImageReader reader(stored);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    EXPECT_EQ(reader.size(), QSize(97, 97));
    // PNG is lossless and the centred square is pure green, so the stored colour must match
    // exactly.
    EXPECT_EQ(colourOfFile(stored), QColor(Qt::green));
    EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("03 山田太郎")});
}

TEST_F(PictureKeeperTest, BothMarksOfAnEntryShareOnePicture)
{
    keeper.importFile(source(QStringLiteral("red.bmp"), encoded(filled(50, 50, Qt::red), "BMP")));
    keeper.save(record(12, kYamadaMarked), 12);
    keeper.clear();
    EXPECT_FALSE(keeper.isShown());

    // Shown through the unmarked name, the picture saved under the marked name is found.
    keeper.show(record(12, kYamadaUnmarked), 12);
    ASSERT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.tag(), imageFile(QStringLiteral("12 山田")));
    EXPECT_EQ(keeper.image().pixelColor(10, 10), QColor(Qt::red));
    // Another group's namesake has a picture of its own.
    keeper.show(record(2, kYamadaUnmarked), 2);
    EXPECT_FALSE(keeper.isShown());
    EXPECT_TRUE(keeper.tag().isEmpty());
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PictureKeeperTest, RemoveDeletesTheShownStoredPictureOnly)
{
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/12 山田"), EncodeBitmap(filled(97, 97, Qt::red)));
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/12 佐藤"), EncodeBitmap(filled(97, 97, Qt::blue)));
    keeper.show(record(12, kYamadaMarked), 12);
    ASSERT_TRUE(keeper.isShown());
    // Only the shown entry's file goes; the other name in the same group is kept.
    keeper.remove();
    EXPECT_FALSE(keeper.isShown());
    EXPECT_TRUE(keeper.tag().isEmpty());
    EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("12 佐藤")});
    keeper.show(record(12, kYamadaMarked), 12);
    EXPECT_FALSE(keeper.isShown());
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(PictureKeeperTest, RemoveAfterAnUnsavedImportDeletesNothing)
{
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/12 山田"), EncodeBitmap(filled(97, 97, Qt::red)));
    keeper.show(record(12, kYamadaMarked), 12);
    // After the import the tag names the temporary bitmap, so remove has no stored file to delete
    // and the older red picture survives.
    keeper.importFile(source(QStringLiteral("blue.bmp"), encoded(filled(60, 60, Qt::blue), "BMP")));
    keeper.remove();
    EXPECT_FALSE(keeper.isShown());
    EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("12 山田")});
    EXPECT_EQ(colourOfFile(imageFile(QStringLiteral("12 山田"))), QColor(Qt::red));
}

TEST_F(PictureKeeperTest, RemoveAfterTheImportWasStoredDeletesTheStoredPicture)
{
    // The editor stores the entry (and its picture) while the imported picture is still shown;
    // "削除" then must not leave the stored picture to come back at the next opening.
    keeper.importFile(source(QStringLiteral("blue.bmp"), encoded(filled(60, 60, Qt::blue), "BMP")));
    // Saving points the tag at the stored file, which is what lets remove delete it.
    keeper.save(record(12, kYamadaMarked), 12);
    EXPECT_EQ(keeper.tag(), imageFile(QStringLiteral("12 山田")));
    keeper.remove();
    EXPECT_TRUE(imageFolder().isEmpty());
}

TEST_F(PictureKeeperTest, SaveReplacesAnOlderPictureAndDoesNothingWithoutEntryOrPicture)
{
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/12 山田"), EncodeBitmap(filled(97, 97, Qt::red)));
    keeper.show(record(12, kYamadaMarked), 12);
    keeper.importFile(source(QStringLiteral("blue.bmp"), encoded(filled(60, 60, Qt::blue), "BMP")));
    // An empty record path stores nothing, so the older red picture stays.
    keeper.save(QString(), 12);
    EXPECT_EQ(colourOfFile(imageFile(QStringLiteral("12 山田"))), QColor(Qt::red));
    keeper.save(record(12, kYamadaMarked), 12);
    EXPECT_EQ(colourOfFile(imageFile(QStringLiteral("12 山田"))), QColor(Qt::blue));

    keeper.clear();
    // After clear there is no picture, so saving a new entry writes no file.
    keeper.save(record(5, QStringLiteral("■  鈴木")), 5);
    EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("12 山田")});
    // A new entry has no picture of its own to show.
    keeper.importFile(source(QStringLiteral("green.bmp"), encoded(filled(60, 60, Qt::green), "BMP")));
    // An empty record path leaves the imported picture shown instead of looking for a stored one.
    keeper.show(QString(), 12);
    EXPECT_TRUE(keeper.isShown());
}

TEST_F(PictureKeeperTest, ClearHidesThePictureAndTouchesNoFile)
{
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/07 田中"), EncodeBitmap(filled(97, 97, Qt::red)));
    keeper.show(record(7, QStringLiteral("■  田中")), 7);
    keeper.clear();
    EXPECT_FALSE(keeper.isShown());
    EXPECT_TRUE(keeper.tag().isEmpty());
    // Clear drops the image itself as well as the tag, while the file on disk stays.
    EXPECT_TRUE(keeper.image().isNull());
    EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("07 田中")});
}

TEST_F(PictureKeeperTest, AStoredPictureOfAnySizeIsShownByItsShorterSide)
{
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/07 田中"), encoded(filled(400, 300, Qt::red), "PNG"));
    keeper.show(record(7, QStringLiteral("□  田中")), 7);
    ASSERT_TRUE(keeper.isShown());
    // A stored file is shown at its natural size; only an import is cut to 97.
    EXPECT_EQ(keeper.image().size(), QSize(400, 300));
    // The shorter side 300 becomes 93, so the width is 400 × 93 / 300 = 124 and the 31 extra
    // pixels are split as an offset of -16.
    EXPECT_EQ(keeper.displayRect(93), QRect(-16, 0, 124, 93));

    // Transparent parts show (and would be stored) white, as in an imported picture.
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/07 田中"),
                   encoded(filled(30, 90, QColor(0, 0, 255, 0), QImage::Format_ARGB32), "PNG"));
    keeper.show(record(7, QStringLiteral("□  田中")), 7);
    ASSERT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.image().pixelColor(10, 10), QColor(Qt::white));
    // 30 × 90 becomes 93 × 279, centred by -(279 - 93) / 2 = -93.
    EXPECT_EQ(keeper.displayRect(93), QRect(0, -93, 93, 279));
}

TEST_F(PictureKeeperTest, UnreadableSourcesAreReportedAndChangeNothing)
{
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/12 山田"), EncodeBitmap(filled(97, 97, Qt::red)));
    const QByteArray png = encoded(noise(200, 150), "PNG");
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"no-signature.png", encoded(filled(40, 40, Qt::blue), "JPG")},
        {"huge.png", pngClaiming(20000, 20000)},
        {"huge-png-content.bmp", pngClaiming(20000, 20000)},
        {"huge.bmp", bmpClaiming(20000, 20000)},
        {"truncated.png", png.left(png.size() / 2)},
        {"words.jpg", QByteArray("hello")},
    };
    for (const auto &c : cases) {
        // Labels every failure with the case's file name.
        SCOPED_TRACE(c.name);
        prompter.clear();
        // Each case starts from the stored red picture shown, so a failed import can be checked
        // against it.
        keeper.show(record(12, kYamadaMarked), 12);
        const QString tagBefore = keeper.tag();
        changes = 0;
        EXPECT_FALSE(keeper.importFile(source(QString::fromUtf8(c.name), c.content)));
        expectUnreadableMessage();
        EXPECT_TRUE(keeper.isShown());
        EXPECT_EQ(keeper.tag(), tagBefore);
        EXPECT_EQ(keeper.image().pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(changes, 0);
        // A drop of the same file stores nothing either.
        prompter.clear();
        // Dropping the same file tied to the entry must neither store it nor overwrite the red
        // picture.
        keeper.dropFile(dir.path(QString::fromUtf8(c.name)), record(12, kYamadaMarked), 12);
        expectUnreadableMessage();
        EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("12 山田")});
        EXPECT_EQ(colourOfFile(imageFile(QStringLiteral("12 山田"))), QColor(Qt::red));
    }
}

TEST_F(PictureKeeperTest, AnUnreadableStoredPictureIsReportedAndLeavesTheBoxEmpty)
{
    // The "BM" start passes as a bitmap by signature but the rest cannot be decoded.
    dir.writeBytes(QStringLiteral("Tiv_Data/Image/12 山田"), QByteArray("BM this is not a bitmap"));
    keeper.show(record(12, kYamadaMarked), 12);
    // Unlike a missing file, a stored file that cannot be read is reported.
    expectUnreadableMessage();
    EXPECT_FALSE(keeper.isShown());
    EXPECT_TRUE(keeper.tag().isEmpty());
}

TEST_F(PictureKeeperTest, DropStoresAndShowsFromTheStoredFileWhenTiedToAnEntry)
{
    keeper.dropFile(source(QStringLiteral("tall.gif"), redGif()), record(12, kYamadaMarked), 12);
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.tag(), imageFile(QStringLiteral("12 山田")));
    // Read from the stored file itself, showing the drop was written at once.
    EXPECT_EQ(colourOfFile(keeper.tag()), QColor(Qt::red));

    // A new entry keeps the dropped picture shown until it is stored with the entry.
    keeper.dropFile(source(QStringLiteral("blue.bmp"), encoded(filled(60, 60, Qt::blue), "BMP")), QString(), 12);
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.image().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(imageFolder(), QStringList{QStringLiteral("12 山田")});
    keeper.save(record(12, QStringLiteral("■  佐藤")), 12);
    EXPECT_EQ(colourOfFile(imageFile(QStringLiteral("12 佐藤"))), QColor(Qt::blue));
}

TEST_F(PictureKeeperTest, ReadMenuOffersPicturesAndImportsTheChosenFile)
{
    const QString path = source(QStringLiteral("photo.png"), encoded(framedSquare(300, 400), "PNG"));
    prompter.answerFile(path);
    // Calls the file dialog through the prompter, which answers with the scripted path.
    keeper.chooseAndImport();
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().kind, platform::testing::ScriptedPrompter::Call::OpenFile);
    EXPECT_EQ(prompter.last().filter,
              QStringLiteral("ピクチャ (*.bmp;*.jpg;*.gif;*.png;*.ico)|*.bmp;*.jpg;*.gif;*.png;*.ico"));
    // The dialog's text is empty, so no file name is proposed.
    EXPECT_TRUE(prompter.last().text.isEmpty()); // no file name proposed
    ASSERT_TRUE(keeper.isShown());
    // The top row of the 300 × 400 source's centred square is green; red here would mean the top
    // overhang was not cut away.
    EXPECT_EQ(keeper.image().pixelColor(48, 0), QColor(Qt::green));

    prompter.clear();
    // An empty answer counts as cancel: the shown picture stays and no further prompt follows.
    prompter.answerFile(QString()); // cancelled
    keeper.chooseAndImport();
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST_F(PictureKeeperTest, APictureFolderThatCannotBeWrittenStillShowsTheImport)
{
    // A file stands where the picture folder belongs, so nothing can be written there.
    const QString folder = PictureFolderPath(dir.root());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file at the folder's path makes every write there fail.
    dir.writeBytes(QStringLiteral("Tiv_Data/Image"), QByteArray("in the way"));
    EXPECT_TRUE(keeper.importFile(source(QStringLiteral("red.bmp"), encoded(filled(50, 50, Qt::red), "BMP"))));
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.image().pixelColor(3, 3), QColor(Qt::red));
    // The automatic save at every keystroke stays silent; 保存 tells, once, with the reason.
    keeper.save(record(1, kYamadaMarked), 1);
    EXPECT_TRUE(prompter.calls().empty());
    // saveTelling returns false and raises one warning naming the picture file and the reason.
    EXPECT_FALSE(keeper.saveTelling(record(1, kYamadaMarked), 1));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, kCaption);
    EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルに書き込めませんでした\r\n") +
                                        keeper.pictureFileOf(record(1, kYamadaMarked), 1) +
                                        QStringLiteral("\r\n（保存先のフォルダがありません）"));
    // The picture is still shown, so a later save can store it.
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.image().pixelColor(3, 3), QColor(Qt::red));
    // Nothing was stored, so showing the entry finds no picture and raises no new prompt.
    keeper.show(record(1, kYamadaMarked), 1);
    EXPECT_FALSE(keeper.isShown());
    EXPECT_EQ(prompter.calls().size(), 1u);
    // The blocking file is left as it was.
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Image")), QByteArray("in the way"));
}

TEST_F(PictureKeeperTest, ADropTheFolderRefusesIsToldAndStaysShown)
{
    testsupport::UnwritableFolder locked(PictureFolderPath(dir.root()));
    // Skipped where the folder cannot be made to refuse writes, since the test would prove nothing
    // there.
    if (!locked.active())
        GTEST_SKIP() << "the picture folder cannot be made to refuse a write here";
    keeper.dropFile(source(QStringLiteral("blue.bmp"), encoded(filled(60, 60, Qt::blue), "BMP")),
                    record(4, kYamadaMarked), 4);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルに書き込めませんでした\r\n") +
                                        keeper.pictureFileOf(record(4, kYamadaMarked), 4) +
                                        QStringLiteral("\r\n（書き込みが許可されていません）"));
    EXPECT_TRUE(keeper.isShown());
    EXPECT_EQ(keeper.image().pixelColor(5, 5), QColor(Qt::blue));
    // The refused write leaves no file, though the drop stays on screen.
    EXPECT_TRUE(imageFolder().isEmpty());
}
