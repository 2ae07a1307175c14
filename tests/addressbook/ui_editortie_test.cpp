// The editor writes only into the entry it is tied to, on the real main window: after a group
// switch, a delete, a bulk delete or copy, mark changes and a file removed by another program,
// typing into the editor is checked against the record files and pictures on disk. And the
// window's smaller rules: the sorted view after a group switch, field item names code page 932
// cannot hold, the drop-down heights, the side panels' size and place, the hover tint over a
// panel, and the honorific boxes.
#include "addressbook/editorrules.h"
#include "addressbook/ui/hoverhighlight.h"
#include "addressbook/ui/icons.h"
#include "picture/picturename.h"
#include "picture/ui/pictureuser.h"
#include "store/cp932.h"
#include "store/record.h"
#include "tests/addressbook/listopswindow.h"

#include <QAbstractItemView>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

using namespace listopswindow;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, so comparisons against stored bytes fail
    // instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void hoverOver(QWidget *w)
{
    const QPoint pos = w->rect().center();
    // A buttonless move at the widget's centre. The global position is mapped from the local one,
    // and the event is delivered synchronously by sendEvent.
    QMouseEvent me(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &me);
}

class EditorTieTest : public ListOpsWindowTest
{
protected:
    QString picturePath(const QString &entry, int group = 0) const
    {
        // The group defaults to 0, like the other helpers here.
        return picture::PictureFileName(book.dataRoot(), group, entry);
    }
    // A stored picture of one colour; its bytes.
    QByteArray storePicture(const QString &entry, int group, const QColor &colour)
    {
        // A 97×97 image of one colour, saved as BMP; the saved bytes are returned so later checks
        // can tell whether the file was rewritten.
        QImage image(97, 97, QImage::Format_RGB32);
        image.fill(colour);
        // QImage::save does not create folders, so the picture folder is made first.
        QDir().mkpath(picture::PictureFolderPath(book.dataRoot()));
        EXPECT_TRUE(image.save(picturePath(entry, group), "BMP"));
        return fileBytes(picturePath(entry, group));
    }
    QStringList pictures() const { return store::ListGroupFolder(picture::PictureFolderPath(book.dataRoot())); }
    QStringList entries(int group = 0) const
    {
        return store::ListGroupFolder(store::GroupFolderPath(book.dataRoot(), group));
    }
    store::AddressRecord stored(const QString &entry, int group = 0) const
    {
        return store::ReadRecordFile(entryPath(entry, group));
    }
    // Reads the book's field, not the widget, so it shows what the book will write.
    QString shown(int field) const { return book.field(field); }
    void typeInto(int field, const QString &text)
    {
        QWidget *w = window->fieldWidget(field);
        // Focus is set first so the typed keys reach this field.
        w->setFocus();
        typeText(w, text);
    }
    void openEntry(const QString &entry)
    {
        // The row is looked up in the book's shown list and clicked in whichever list is visible
        // for the current sort state. The assertion then checks that the book is tied to that
        // entry's file in the current group.
        const int row = int(book.shownList().indexOf(entry));
        ASSERT_GE(row, 0) << entry.toStdString();
        clickRow(book.sortedView() ? window->sortedList() : window->fileList(), row);
        ASSERT_EQ(book.currentRecordPath(), entryPath(entry, book.currentGroup()));
    }
    // The group box moved by the keyboard, as the user does.
    void switchGroup(int to)
    {
        auto *groups = child<QComboBox>(QStringLiteral("ComboG"));
        groups->setFocus();
        // Steps one key at a time until the book reports the target group, moving the box down or
        // up as needed.
        while (book.currentGroup() < to)
            QTest::keyClick(groups, Qt::Key_Down);
        while (book.currentGroup() > to)
            QTest::keyClick(groups, Qt::Key_Up);
    }
    picture::PictureKeeper &keeper() const
    {
        // Relies on the picture widget being a PictureUser.
        return static_cast<picture::PictureUser *>(window->pictureWidget())->keeper();
    }
    // Closes the window and empties group 0 and the pictures, for the next case of a table.
    void startAfresh()
    {
        // Tears down in order: the window is closed, then the wiring is dropped before the window
        // it refers to. The book's record picture is cleared after the window is gone. Group 0 and
        // the picture folder are then removed and the layout rebuilt, and the editor and the
        // prompter's record are emptied, so the next table case starts clean with the same book.
        window->close();
        wiring.reset();
        window.reset();
        book.setRecordPicture(nullptr);
        QDir(store::GroupFolderPath(book.dataRoot(), 0)).removeRecursively();
        QDir(picture::PictureFolderPath(book.dataRoot())).removeRecursively();
        store::EnsureDataLayout(book.dataRoot());
        book.clearEntry();
        prompter.clear();
    }
    QStringList settingsLines() const
    {
        // The settings file sits in the exchange folder, is decoded from code page 932 and split
        // on CRLF. A missing file gives an empty list.
        QFile f(book.exchangeFolder() + QStringLiteral("/tiv13.ini"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return store::decodeCp932(f.readAll()).split(QStringLiteral("\r\n"));
    }
};

} // namespace

// ---- the editor's tie ---------------------------------------------------------------------

TEST_F(EditorTieTest, AfterAGroupSwitchEditsAndThePictureStayWithTheOpenEntry)
{
    // The same entry name exists in groups 0 and 1, with different addresses and differently
    // coloured pictures.
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"), 0);
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("大阪"), 1);
    const QByteArray red = storePicture(on(QStringLiteral("山田")), 0, Qt::red);
    const QByteArray blue = storePicture(on(QStringLiteral("山田")), 1, Qt::blue);
    open();
    openEntry(on(QStringLiteral("山田")));
    ASSERT_TRUE(keeper().isShown());

    // The other group holds a namesake with its own picture.
    switchGroup(1);
    // After the switch the editor still shows the entry opened in group 0.
    EXPECT_EQ(shown(store::Name1), QStringLiteral("山田"));
    typeInto(store::Address1, QStringLiteral("都"));
    EXPECT_TRUE(shown(store::Address1).contains(QStringLiteral("都")));
    // The typed text lands in the group-0 file, while the group-1 namesake and both pictures stay
    // untouched.
    EXPECT_EQ(stored(on(QStringLiteral("山田")), 0)[store::Address1], shown(store::Address1));
    EXPECT_EQ(stored(on(QStringLiteral("山田")), 1)[store::Address1], QStringLiteral("大阪"));
    EXPECT_EQ(fileBytes(picturePath(on(QStringLiteral("山田")), 0)), red);
    EXPECT_EQ(fileBytes(picturePath(on(QStringLiteral("山田")), 1)), blue);

    // A picture dropped on the box now belongs to the open entry too, in its own group.
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString source = dir.path(QStringLiteral("green.png"));
    ASSERT_TRUE(green.save(source, "PNG"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(source)});
    QWidget *box = window->pictureWidget();
    // The drop carries a file URL and is sent straight to the picture box.
    QDropEvent drop(QPointF(box->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    // The check polls until the group-0 picture changes, since the write need not happen during
    // sendEvent.
    QTRY_VERIFY(fileBytes(picturePath(on(QStringLiteral("山田")), 0)) != red);
    // The centre pixel of the stored picture is green, so the dropped image replaced the group-0
    // picture; the group-1 picture keeps its bytes.
    EXPECT_EQ(QImage(picturePath(on(QStringLiteral("山田")), 0)).pixelColor(48, 48), QColor(Qt::green));
    EXPECT_EQ(fileBytes(picturePath(on(QStringLiteral("山田")), 1)), blue);

    // A group without a namesake gets no stray picture.
    switchGroup(2);
    // Group 2 is empty, yet the typing still goes to the group-0 file and nothing is created in
    // group 2.
    typeInto(store::Address2, QStringLiteral("x"));
    EXPECT_EQ(stored(on(QStringLiteral("山田")), 0)[store::Address2], QStringLiteral("x"));
    EXPECT_TRUE(entries(2).isEmpty());
    // Exactly the two pictures remain, one for each group that holds the entry.
    EXPECT_EQ(pictures(), QStringList({QStringLiteral("00 山田"), QStringLiteral("01 山田")}));
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(EditorTieTest, AfterDeletingTheOnlyEntryTypingWritesNothingAndSaveStoresANewEntry)
{
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"));
    storePicture(on(QStringLiteral("山田")), 0, Qt::red);
    open();
    openEntry(on(QStringLiteral("山田")));
    // The Yes is queued before the delete button, which asks its question.
    prompter.answer(Prompter::Answer::Yes);
    release(QStringLiteral("CommandOp_20"));
    ASSERT_TRUE(entries().isEmpty());
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(shown(store::Name1), QStringLiteral("山田")); // the editor keeps its texts

    // Typing after the delete creates neither a record file nor a picture.
    typeInto(store::Address1, QStringLiteral("大阪"));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(prompter.calls().size(), 1u); // the delete question only

    // "保存" stores what is shown as a new entry.
    release(QStringLiteral("CommandOp_10"));
    // The save prompt is the entry name followed by a fixed suffix.
    EXPECT_EQ(prompter.last().text, on(QStringLiteral("山田")) + QStringLiteral("として登録します"));
    ASSERT_EQ(entries(), QStringList({on(QStringLiteral("山田"))}));
    EXPECT_EQ(stored(on(QStringLiteral("山田")))[store::Address1], shown(store::Address1));
    EXPECT_TRUE(shown(store::Address1).contains(QStringLiteral("大阪")));
    // After the save the editor is tied to the new file.
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("山田"))));
}

TEST_F(EditorTieTest, AfterABulkDeleteThatTookTheOpenEntryTypingWritesNothing)
{
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"));
    storeEntry(off(QStringLiteral("田中")), QStringLiteral("京都"));
    storePicture(on(QStringLiteral("山田")), 0, Qt::red);
    open();
    openEntry(on(QStringLiteral("山田")));
    // Bulk delete panel with option 0: the open entry is among those removed, while 田中 stays.
    trigger(window->groupMenu(), QStringLiteral("mGro_2"));
    choose(QStringLiteral("OptionGDel_0"));
    prompter.answer(Prompter::Answer::Yes);
    click(QStringLiteral("CommandGDel"));
    ASSERT_EQ(entries(), QStringList({off(QStringLiteral("田中"))}));
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(shown(store::Name1), QStringLiteral("山田"));

    typeInto(store::Address1, QStringLiteral("大阪"));
    typeInto(store::Memo1, QStringLiteral("メモ"));
    EXPECT_EQ(entries(), QStringList({off(QStringLiteral("田中"))}));
    EXPECT_EQ(stored(off(QStringLiteral("田中")))[store::Address1], QStringLiteral("京都"));
    EXPECT_TRUE(pictures().isEmpty());
    // The tie is cleared, so the typing above had no file to reach.
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_EQ(prompter.messageTexts().back(), QStringLiteral("一括削除が完了しました"));
}

TEST_F(EditorTieTest, MarkRunsThatRenameTheOpenEntryTakeTheEditorAlong)
{
    struct Case
    {
        const char *what;
        bool checkedBefore;
        std::function<void()> run;
        bool editorCleared; // the check menu's runs empty the editor first
    };
    // Each case starts with 山田 marked or unmarked, and its run flips the mark, which renames the
    // file.
    const Case cases[] = {
        {"conditional check", true,
         [this] {
             trigger(window->checkMenu(), QStringLiteral("mCheck_3"));
             child<QComboBox>(QStringLiteral("ComboSearchCheck"))->setCurrentIndex(3);
             auto *keyword = child<QLineEdit>(QStringLiteral("TextSearchCheck"));
             keyword->setFocus();
             typeText(keyword, QStringLiteral("京都"));
             click(QStringLiteral("CommandSearchCheck"));
         },
         false},
        {"check all", false, [this] { trigger(window->checkMenu(), QStringLiteral("mCheck_1")); }, true},
        {"invert", true, [this] { trigger(window->checkMenu(), QStringLiteral("mCheck_2")); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.checkedBefore ? on(QStringLiteral("山田")) : off(QStringLiteral("山田"));
        const QString after = c.checkedBefore ? off(QStringLiteral("山田")) : on(QStringLiteral("山田"));
        storeEntry(before, QStringLiteral("東京"));
        storeEntry(on(QStringLiteral("田中")), QStringLiteral("京都"));
        const QByteArray red = storePicture(before, 0, Qt::red);
        open();
        openEntry(before);
        c.run();
        // On failure, the group's file names are printed for diagnosis.
        ASSERT_TRUE(QFileInfo::exists(entryPath(after))) << entries().join(QLatin1Char('|')).toStdString();
        // The book's tie follows the file to its new name.
        EXPECT_EQ(book.currentRecordPath(), entryPath(after));

        typeInto(store::Address1, QStringLiteral("大阪"));
        EXPECT_FALSE(QFileInfo::exists(entryPath(before)));
        EXPECT_EQ(stored(after)[store::Name1], QStringLiteral("山田"));
        // In the cases that empty the editor, the file keeps its old address after the typing.
        // Otherwise it holds what the editor shows.
        EXPECT_EQ(stored(after)[store::Address1], c.editorCleared ? QStringLiteral("東京") : shown(store::Address1));
        // The picture is renamed with the entry and keeps its bytes.
        EXPECT_EQ(fileBytes(picturePath(after)), red);
        EXPECT_EQ(pictures().size(), 1);
        EXPECT_TRUE(prompter.calls().empty()); // a rename of this program's own is no surprise

        // Resets group 0, the pictures and the prompter so the next case starts from the same
        // state.
        startAfresh();
    }
}

TEST_F(EditorTieTest, ABulkCopyOverTheOpenEntryUntiesTheEditor)
{
    // Namesakes with different marks: the one in group 1 is opened, then group 0 becomes current
    // before the copy.
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"), 1);
    storeEntry(off(QStringLiteral("山田")), QStringLiteral("大阪"), 0);
    open();
    switchGroup(1);
    openEntry(on(QStringLiteral("山田")));
    switchGroup(0);
    trigger(window->groupMenu(), QStringLiteral("mGro_1"));
    // Copy target is group 1, with copy option 1.
    child<QComboBox>(QStringLiteral("ComboGCopy"))->setCurrentIndex(1);
    choose(QStringLiteral("OptionGCopy_1"));
    prompter.answer(Prompter::Answer::Yes);
    click(QStringLiteral("CommandGCopy"));
    // Afterwards group 1 holds only the copied entry, and the editor is no longer tied.
    ASSERT_EQ(entries(1), QStringList({off(QStringLiteral("山田"))}));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());

    typeInto(store::Address1, QStringLiteral("x"));
    EXPECT_EQ(entries(1), QStringList({off(QStringLiteral("山田"))}));
    EXPECT_EQ(stored(off(QStringLiteral("山田")), 1)[store::Address1], QStringLiteral("大阪"));
    // The typed x reaches neither copy; both keep the address 大阪.
    EXPECT_EQ(stored(off(QStringLiteral("山田")), 0)[store::Address1], QStringLiteral("大阪"));
}

TEST_F(EditorTieTest, AFileGoneOutsideIsNotWrittenBackAndTheUserIsToldOnce)
{
    struct Case
    {
        const char *what;
        bool renamed;
    };
    // Two cases: the file is deleted, or renamed to its other mark.
    for (const Case &c : {Case{"removed", false}, Case{"renamed", true}}) {
        SCOPED_TRACE(c.what);
        storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"));
        open();
        openEntry(on(QStringLiteral("山田")));
        // Another program takes the file away.
        if (c.renamed)
            ASSERT_TRUE(QFile::rename(entryPath(on(QStringLiteral("山田"))), entryPath(off(QStringLiteral("山田")))));
        else
            ASSERT_TRUE(QFile::remove(entryPath(on(QStringLiteral("山田")))));

        typeInto(store::Address1, QStringLiteral("大阪"));
        typeInto(store::Phone1, QStringLiteral("03"));
        // Two edits after the loss give exactly one prompt, a warning with the program's title and
        // the text for a vanished tied file.
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter.last().title, QStringLiteral("Marbello[Wendaloomアプリ]"));
        EXPECT_EQ(prompter.last().text, tiedFileVanishedText(on(QStringLiteral("山田"))));
        // In the renamed case the moved file still holds its old address.
        EXPECT_EQ(entries(), c.renamed ? QStringList({off(QStringLiteral("山田"))}) : QStringList());
        if (c.renamed)
            EXPECT_EQ(stored(off(QStringLiteral("山田")))[store::Address1], QStringLiteral("東京"));
        EXPECT_EQ(shown(store::Name1), QStringLiteral("山田"));

        // "保存" stores what is shown, asking about the namesake as usual.
        if (c.renamed)
            prompter.answer(Prompter::Answer::No);
        release(QStringLiteral("CommandOp_10"));
        const QString saved = c.renamed ? on(QStringLiteral("山田   1")) : on(QStringLiteral("山田"));
        ASSERT_TRUE(QFileInfo::exists(entryPath(saved)));
        EXPECT_EQ(stored(saved)[store::Phone1], shown(store::Phone1));
        EXPECT_TRUE(shown(store::Phone1).contains(QStringLiteral("03")));

        startAfresh();
    }
}

TEST_F(EditorTieTest, AnEntryWrittenOverByAnotherProgramIsNotOverwritten)
{
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"));
    open();
    openEntry(on(QStringLiteral("山田")));
    typeInto(store::Address2, QStringLiteral("一丁目")); // the editor's own writes go on
    ASSERT_TRUE(prompter.calls().empty());
    ASSERT_EQ(stored(on(QStringLiteral("山田")))[store::Address2], shown(store::Address2));

    // The import/export tool writes the entry anew, as when told to overwrite it.
    store::AddressRecord imported;
    imported[store::Name1] = QStringLiteral("山田");
    imported[store::Address1] = QStringLiteral("札幌");
    // The entry is rewritten from outside with only Name1 and Address1 set.
    ASSERT_TRUE(store::WriteRecordFile(entryPath(on(QStringLiteral("山田"))), imported).ok());

    // The next edit notices the replaced file and gives one warning. The file keeps the imported
    // contents with no Phone1, the tie is cleared, and the editor still shows its own address.
    typeInto(store::Phone1, QStringLiteral("011"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().text, tiedFileReplacedText(on(QStringLiteral("山田"))));
    EXPECT_EQ(stored(on(QStringLiteral("山田")))[store::Address1], QStringLiteral("札幌"));
    EXPECT_EQ(stored(on(QStringLiteral("山田")))[store::Phone1], QString());
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_EQ(shown(store::Address1), QStringLiteral("東京"));
}

// ---- the window's smaller rules -------------------------------------------------------------

TEST_F(EditorTieTest, ASortedGroupSwitchEmptiesTheEditorAndSortsByTheItemChosenNow)
{
    auto storeWithPostal = [&](const QString &entry, const QString &postal, const QString &address, int group) {
        store::AddressRecord r;
        // Name1 is the entry name from its fourth character on.
        r[store::Name1] = entry.mid(3);
        r[store::PostalCode] = postal;
        r[store::Address1] = address;
        ASSERT_TRUE(store::WriteRecordFile(entryPath(entry, group), r).ok());
    };
    // Group 0: A (200, b) and B (100, a). Group 1: C (2, a) and D (1, b).
    storeWithPostal(on(QStringLiteral("A")), QStringLiteral("200"), QStringLiteral("b"), 0);
    storeWithPostal(off(QStringLiteral("B")), QStringLiteral("100"), QStringLiteral("a"), 0);
    storeWithPostal(on(QStringLiteral("C")), QStringLiteral("2"), QStringLiteral("a"), 1);
    storeWithPostal(on(QStringLiteral("D")), QStringLiteral("1"), QStringLiteral("b"), 1);
    open();
    sortBy(2); // 住所
    openEntry(off(QStringLiteral("B")));
    // The panel now shows 郵便番号, without a new run.
    child<QComboBox>(QStringLiteral("ComboNarabi"))->setCurrentIndex(1);

    switchGroup(1);
    // Group 1 is now sorted by postal code: D (1) comes before C (2), where sorting by address
    // would give C first.
    EXPECT_EQ(book.listNarabi(), QStringList({on(QStringLiteral("D")), on(QStringLiteral("C"))}));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelNarabi"))->text(), QStringLiteral("並べ替え：郵便番号"));
    // The sorted switch empties the editor, unties it and hides the picture.
    EXPECT_EQ(shown(store::Name1), QString());
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_FALSE(keeper().isShown());

    // So does a refresh: back to 住所 in the panel, then 最新の情報に更新.
    child<QComboBox>(QStringLiteral("ComboNarabi"))->setCurrentIndex(2);
    // The refresh re-sorts by the panel's current item, 住所, giving C (a) then D (b).
    trigger(window->groupMenu(), QStringLiteral("mGro_3"));
    EXPECT_EQ(book.listNarabi(), QStringList({on(QStringLiteral("C")), on(QStringLiteral("D"))}));
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelNarabi"))->text(), QStringLiteral("並べ替え：住所"));
    child<QComboBox>(QStringLiteral("ComboNarabi"))->setCurrentIndex(1);

    // A switch to an empty group leaves the open entry where it is, still tied to its file.
    openEntry(on(QStringLiteral("C")));
    // Group 2 holds no entries, so the editor and its tie stay on C in group 1.
    switchGroup(2);
    EXPECT_EQ(shown(store::Name1), QStringLiteral("C"));
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("C")), 1));

    window->close();
    const QStringList lines = settingsLines();
    // At least twelve lines are needed so that index 11 exists.
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[11], QStringLiteral("1"));
}

TEST_F(EditorTieTest, AFieldItemNameIsSettledWhenItIsRenamed)
{
    open();
    auto *label = child<QLabel>(QStringLiteral("Label1_13"));
    // No goes back to the input with what was typed; the second answer is kept.
    prompter.answerInput(QStringLiteral("誕生日😀"));
    prompter.answer(Prompter::Answer::No);
    prompter.answerInput(QStringLiteral("誕生日"));
    QTest::mouseDClick(label, Qt::LeftButton);
    // Three calls: the first input, the question about the character code page 932 cannot hold,
    // and the second input.
    ASSERT_EQ(prompter.calls().size(), 3u);
    EXPECT_EQ(prompter.calls()[1].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.calls()[1].text, unmappableQuestionText(QStringLiteral("😀")));
    EXPECT_EQ(prompter.calls()[2].text, kRenamePrompt);
    EXPECT_EQ(label->text(), QStringLiteral("誕生日"));

    // Yes keeps the name with "?" in place of what code page 932 cannot hold.
    prompter.answerInput(QStringLiteral("𠮷田"));
    prompter.answer(Prompter::Answer::Yes);
    QTest::mouseDClick(child<QLabel>(QStringLiteral("Label1_14")), Qt::LeftButton);
    // The 𠮷 became '?', and the same name appears as item 6 of the sort box.
    EXPECT_EQ(child<QLabel>(QStringLiteral("Label1_14"))->text(), QStringLiteral("?田"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("ComboNarabi"))->itemText(6), QStringLiteral("?田"));

    // Nothing is left to warn about at exit.
    const size_t asked = prompter.calls().size();
    window->close();
    EXPECT_EQ(prompter.calls().size(), asked);
    const QStringList lines = settingsLines();
    ASSERT_GE(lines.size(), 14);
    EXPECT_EQ(lines[12], QStringLiteral(">誕生日"));
    EXPECT_EQ(lines[13], QStringLiteral(">?田"));
}

TEST_F(EditorTieTest, TheGroupAndHistoryListsDropDown385PixelsTall)
{
    // Thirty entries, 名00 to 名29, zero-padded so they list in number order.
    for (int i = 0; i < 30; ++i)
        storeEntry(on(QStringLiteral("名%1").arg(i, 2, 10, QLatin1Char('0'))), QStringLiteral("a"));
    open();
    // Clicking every row fills the history box with thirty lines.
    for (int row = 0; row < 30; ++row)
        clickRow(window->fileList(), row);
    for (const char *name : {"ComboG", "ComboRireki"}) {
        SCOPED_TRACE(name);
        auto *box = child<QComboBox>(QString::fromLatin1(name));
        ASSERT_GE(box->count(), 30);
        box->showPopup();
        QWidget *list = box->view()->window();
        ASSERT_TRUE(list->isVisible());
        // 385 pixels are given as 385 × 15 = 5775 twips and converted by the window.
        EXPECT_EQ(list->height(), window->twips(385 * 15));
        EXPECT_EQ(list->width(), box->width());
        // The popup sits directly under the box, aligned to its left edge.
        EXPECT_EQ(list->geometry().topLeft(), box->mapToGlobal(QPoint(0, box->height())));
        box->hidePopup();
    }
    // A short list takes only the room its entries need.
    auto *history = child<QComboBox>(QStringLiteral("ComboRireki"));
    history->clear();
    history->addItem(QStringLiteral("x"));
    history->showPopup();
    // A one-line list is shorter than the cap but still has height.
    EXPECT_LT(history->view()->window()->height(), window->twips(385 * 15));
    EXPECT_GT(history->view()->window()->height(), 0);
    history->hidePopup();
}

TEST_F(EditorTieTest, TheSidePanelsAreOneSizeCentredOverTheList)
{
    open();
    QWidget *first = child(QStringLiteral("PictureGSubMenu_1"));
    ASSERT_NE(first, nullptr);
    expectSidePanelsArranged(first);
}

TEST_F(EditorTieTest, AMoveOverASidePanelsBodyHidesTheTint)
{
    open();
    // mGroA_2 shows side panel 5, the honorific panel.
    trigger(window->groupMenu(), QStringLiteral("mGroA_2"));
    ASSERT_TRUE(panelShown(5));
    ui::HoverHighlight *hover = window->hoverHighlight();
    for (const char *inside : {"TextKEISYOUop", "OptionKEISYOUop_0", "CommandKEISYOUop_1"}) {
        SCOPED_TRACE(inside);
        // Each pass first hovers a main button to bring the tint back, then moves onto a control
        // inside the panel, which must clear it.
        hoverOver(child(QStringLiteral("CommandOp_35")));
        ASSERT_NE(hover->shown(), nullptr);
        EXPECT_TRUE(hover->shown()->isVisible());
        hoverOver(child(QString::fromLatin1(inside)));
        EXPECT_EQ(hover->shown(), nullptr);
    }
    // A label of the panel, and the panel's body itself.
    QWidget *panel = child(QStringLiteral("PictureGSubMenu_5"));
    // The same check for every label in the panel.
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        hoverOver(child(QStringLiteral("CommandOp_10")));
        ASSERT_NE(hover->shown(), nullptr);
        hoverOver(label);
        EXPECT_EQ(hover->shown(), nullptr) << label->text().toStdString();
    }
}

TEST_F(EditorTieTest, AnHonorificBoxTakesExactlyWhatIsTyped)
{
    storeEntry(on(QStringLiteral("山田")), QStringLiteral("東京"));
    open();
    openEntry(on(QStringLiteral("山田")));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        QComboBox *box = window->honorificBox(k);
        box->setFocus();
        // Selecting all first makes the typed 御 replace the box text wholly.
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), QStringLiteral("御"));
        // Return stores the text in the book and the record file, and moves focus to Name2 for box
        // 0 or to the postal code for box 1.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->currentText(), QStringLiteral("御"));
        EXPECT_EQ(book.honorific(k), QStringLiteral("御"));
        const store::AddressRecord r = stored(on(QStringLiteral("山田")));
        EXPECT_EQ(k == 0 ? r.honorific1 : r.honorific2, QStringLiteral("御"));
        EXPECT_EQ(QApplication::focusWidget(), window->fieldWidget(k == 0 ? store::Name2 : store::PostalCode));
    }
}
