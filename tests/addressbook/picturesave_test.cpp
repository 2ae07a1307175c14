// The editor with the real record picture: a picture the Image folder will not take is told on
// 保存 (not at every automatic write), the entry is stored all the same, and the picture stays
// shown so that a later 保存 stores it.
#include "addressbook/addressbook.h"
#include "picture/picturekeeper.h"
#include "picture/picturename.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/picture/picturetestdata.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace addressbook;
using platform::Prompter;

namespace {

const QString kWindowCaption = QStringLiteral("Marbello[Wendaloomアプリ]");

class PictureSaveTest : public ::testing::Test
{
protected:
    PictureSaveTest() : book(prompter, desktop), keeper(dir.root(), prompter, kWindowCaption)
    {
        book.setDataRoot(dir.root());
        book.setRecordPicture(&keeper);
    }

    QString entryPath() const { return store::GroupFolderPath(dir.root(), 0) + QLatin1Char('/') + yamada; }
    QString pictureFile() const { return keeper.pictureFileOf(entryPath(), 0); }
    // Opens the stored entry 山田 and imports a red picture for it, not yet stored.
    void openWithImportedPicture()
    {
        ASSERT_TRUE(book.startUp());
        store::AddressRecord r;
        r[store::Name1] = QStringLiteral("山田");
        ASSERT_TRUE(store::WriteRecordFile(entryPath(), r).ok());
        book.RefreshCounts();
        book.selectEntry(0);
        dir.writeBytes(QStringLiteral("red.bmp"), picturetest::encoded(picturetest::filled(60, 60, Qt::red), "BMP"));
        ASSERT_TRUE(keeper.importFile(dir.path(QStringLiteral("red.bmp"))));
        prompter.clear();
    }
    // 保存 of the entry in the editor, answering Yes to replacing the stored 山田.
    void saveEntry()
    {
        prompter.answer(Prompter::Answer::Yes);
        book.SaveEntry();
    }

    const QString yamada = QString(store::kChecked) + store::kNameGap + QStringLiteral("山田");
    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    picture::PictureKeeper keeper;
};

} // namespace

TEST_F(PictureSaveTest, APictureTheFolderRefusesIsToldOnSaveAndStoredByALaterSave)
{
    openWithImportedPicture();
    {
        testsupport::UnwritableFolder locked(picture::PictureFolderPath(dir.root()));
        if (!locked.active())
            GTEST_SKIP() << "the picture folder cannot be made to refuse a write here";

        // The automatic writes at every keystroke store the entry and say nothing.
        book.setField(store::Address1, QStringLiteral("大阪"));
        book.setField(store::Address1, QStringLiteral("大阪市"));
        EXPECT_TRUE(prompter.calls().empty());
        EXPECT_EQ(store::ReadRecordFile(entryPath())[store::Address1], QStringLiteral("大阪市"));

        // 保存: the question, the notice, then one warning with the reason.
        saveEntry();
        ASSERT_EQ(prompter.calls().size(), 3u);
        EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.last().title, kWindowCaption);
        EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルに書き込めませんでした\r\n") + pictureFile() +
                                            QStringLiteral("\r\n（書き込みが許可されていません）"));
        // The entry is stored, and the editor still shows it with the picture.
        EXPECT_EQ(store::ReadRecordFile(entryPath())[store::Address1], QStringLiteral("大阪市"));
        EXPECT_EQ(book.currentRecordPath(), entryPath());
        EXPECT_TRUE(keeper.isShown());
        EXPECT_EQ(keeper.image().pixelColor(5, 5), QColor(Qt::red));
        EXPECT_FALSE(QFileInfo::exists(pictureFile()));
        EXPECT_TRUE(QDir(picture::PictureFolderPath(dir.root()))
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // The folder takes files again: the next 保存 stores the picture, silently.
    prompter.clear();
    saveEntry();
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Information);
    ASSERT_TRUE(QFileInfo(pictureFile()).isFile());
    EXPECT_EQ(QImage(pictureFile()).pixelColor(48, 48), QColor(Qt::red));
    EXPECT_EQ(keeper.tag(), pictureFile());
}
