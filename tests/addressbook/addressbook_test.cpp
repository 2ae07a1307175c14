/*
 * Tests the editor rules and AddressBook against a temporary data folder. A scripted prompter
 * supplies queued answers and records every message, a recording desktop captures the clipboard,
 * and PictureCalls logs each picture call with its path and group. Each BookTest builds a book
 * over a fresh root and collects the entryOpened and entryDeleted signals into history and
 * removed. Records are written straight through the store functions, so the book meets them as
 * files another program left. Most tests call start() and then RefreshCounts or SelectGroup, so
 * the book lists the files before selectEntry or OpenListEntry picks one.
 */
#include "addressbook/addressbook.h"
#include "addressbook/editorrules.h"
#include "picture/recordpicture.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace addressbook;
using platform::Prompter;
using store::AddressRecord;

namespace {

// Memos and the prompter's texts use CR LF as their line break, so the expected strings are built
// with it.
const QString kCrLf = QStringLiteral("\r\n");
// Entry file names begin with a checked or unchecked mark and the name gap. The ■ and □ counts of
// labelInfo follow these marks.
QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}
QString off(const QString &name)
{
    return QString(store::kUnchecked) + store::kNameGap + name;
}

// Only Name1 and Address1 are set; every other field keeps its default.
AddressRecord makeRecord(const QString &name1, const QString &address1 = QString())
{
    AddressRecord r;
    r[store::Name1] = name1;
    r[store::Address1] = address1;
    return r;
}

// Records each call as "what path group", so tests can check which file a picture follows and in
// which group it is kept. saveTelling always reports success.
struct PictureCalls : picture::RecordPicture
{
    void show(const QString &path, int group) override
    {
        calls << QStringLiteral("show ") + path + QLatin1Char(' ') + QString::number(group);
    }
    void save(const QString &path, int group) override
    {
        calls << QStringLiteral("save ") + path + QLatin1Char(' ') + QString::number(group);
    }
    bool saveTelling(const QString &path, int group) override
    {
        calls << QStringLiteral("saveTelling ") + path + QLatin1Char(' ') + QString::number(group);
        return true;
    }
    void remove() override { calls << QStringLiteral("remove"); }
    void clear() override { calls << QStringLiteral("clear"); }
    QStringList calls;
};

class BookTest : public ::testing::Test
{
protected:
    // book takes the prompter and desktop at construction. They are declared before it, so they
    // are built first and outlive it.
    BookTest() : book(prompter, desktop)
    {
        // The root must be set before startUp, which creates the folders under it.
        book.setDataRoot(dir.root());
        QObject::connect(&book, &AddressBook::entryOpened, [this](const QString &entry, int group) {
            history << entry + QLatin1Char('@') + QString::number(group);
        });
        QObject::connect(&book, &AddressBook::entryDeleted, [this](const QString &entry) { removed << entry; });
    }
    QString group(int n) const { return store::GroupFolderPath(dir.root(), n); }
    QString entryPath(const QString &entry, int n = 0) const { return group(n) + QLatin1Char('/') + entry; }
    // An ASSERT failing inside this helper returns only from the helper, and the test goes on with
    // the failure recorded.
    void store(const QString &entry, const AddressRecord &r, int n = 0)
    {
        ASSERT_TRUE(store::WriteRecordFile(entryPath(entry, n), r).ok());
    }
    AddressRecord read(const QString &entry, int n = 0) const { return store::ReadRecordFile(entryPath(entry, n)); }
    void start()
    {
        ASSERT_TRUE(book.startUp());
        // Messages from start-up are dropped, so each test counts only the prompts its own steps
        // cause.
        prompter.clear();
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book;
    QStringList history;
    QStringList removed;
};

} // namespace

// The wheel table shows that any nonzero delta moves one step of 30, against the delta's sign,
// held within 0..maximum. From 50, a delta of 1 gives 20. From 0, a delta of -120 gives 30, but
// only 12 when the maximum is 12. A delta of 0 leaves the value where it was.
TEST(EditorRules, WheelFocusAndTexts)
{
    struct Wheel
    {
        int value, maximum, delta, expected;
    } wheels[] = {
        {0, 100, -120, 30}, {0, 12, -120, 12}, {0, 100, 120, 0}, {50, 100, 1, 20}, {90, 100, -5, 100}, {40, 100, 0, 40},
    };
    for (const Wheel &w : wheels)
        EXPECT_EQ(wheelScrollValue(w.value, w.maximum, w.delta), w.expected) << w.value << ' ' << w.delta;
    EXPECT_EQ(focusScrollValue(30.0, 20, 78.0, 93), 20);  // visible: no move
    EXPECT_EQ(focusScrollValue(10.4, 20, 78.0, 93), 10);  // above the view
    EXPECT_EQ(focusScrollValue(140.6, 20, 78.0, 93), 93); // below: at most the maximum
    EXPECT_EQ(focusScrollValue(98.5, 0, 78.0, 93), 93);
    EXPECT_EQ(focusScrollValue(90.5, 0, 78.0, 93), 91);

    // Enter's path through the editor.
    QList<int> path;
    // The size guard turns a cycle in nextOnEnter into a failed comparison instead of an endless
    // loop.
    for (int f = store::IndexMark; f != FocusNone && path.size() < 30; f = nextOnEnter(f))
        path << f;
    // Each name field is followed by a focus stop for its honorific, and the path ends after
    // Memo1, so nextOnEnter(Memo1) is FocusNone.
    EXPECT_EQ(path, (QList<int>{store::IndexMark, store::Name1, FocusHonorific1, store::Name2, FocusHonorific2,
                                store::PostalCode, store::Address1, store::Address2, store::Company, store::Phone1,
                                store::Phone2, store::Mail, store::Url, store::Memo1}));
    EXPECT_EQ(nextOnEnter(store::Data1), store::Data2);
    // The Data fields form a chain of their own that wraps back to the index mark, while Memo2
    // ends focus movement.
    EXPECT_EQ(nextOnEnter(store::Data10), store::IndexMark);
    EXPECT_EQ(nextOnEnter(store::Memo2), FocusNone);

    EXPECT_EQ(versionLabelText(23, 0), QStringLiteral("Ver. 23.00     "));
    EXPECT_EQ(versionLabelText(), QStringLiteral("Ver. 23.00     "));
    // The unchecked count is derived from the two arguments: 12 in all, 3 checked, so 9 unchecked.
    EXPECT_EQ(countsText(12, 3), QStringLiteral("12件(■3件 □9件)"));
    // Only a single argument matching "vapp5" exactly, with case, counts; an extra argument or no
    // argument does not.
    EXPECT_TRUE(isVapp5Argument({QStringLiteral("vapp5")}));
    EXPECT_FALSE(isVapp5Argument({QStringLiteral("vapp5"), QStringLiteral("x")}));
    EXPECT_FALSE(isVapp5Argument({QStringLiteral("VAPP5")}));
    EXPECT_FALSE(isVapp5Argument({}));
}

TEST_F(BookTest, StartUpOnEmptyHomeAndShutDown)
{
    // On an empty root, start-up creates all 60 group folders (0 and 59 checked as the ends) and
    // the settings file without any message.
    ASSERT_TRUE(book.startUp());
    EXPECT_TRUE(prompter.calls().empty());
    for (int n : {0, 59})
        EXPECT_TRUE(QFileInfo(group(n)).isDir()) << n;
    EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("Tiv_Data/tivex.ini"))));
    EXPECT_EQ(book.groups().names.size(), 60);
    EXPECT_EQ(book.currentGroup(), 0);
    EXPECT_EQ(book.groupFolder(), group(0));
    EXPECT_TRUE(book.fileG().isEmpty());
    EXPECT_EQ(book.labelInfo(), QStringLiteral("0件(■0件 □0件)"));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());

    // The selected group is remembered across a shut-down.
    book.SelectGroup(7);
    bool settingsSaved = false;
    QObject::connect(&book, &AddressBook::shutDownFinished, [&] { settingsSaved = true; });
    book.shutDown();
    EXPECT_TRUE(settingsSaved);
    EXPECT_TRUE(dir.readBytes(QStringLiteral("Tiv_Data/tivex.ini")).startsWith("7\r\n"));
    AddressBook again(prompter, desktop);
    again.setDataRoot(dir.root());
    ASSERT_TRUE(again.startUp());
    EXPECT_EQ(again.currentGroup(), 7);
}

TEST_F(BookTest, StartUpFailsWithOneMessageWhenTheDataFolderCannotBeMade)
{
    // A plain file named Tiv_Data stands where the data folder must go, so start-up fails with
    // exactly one critical message.
    dir.writeBytes(QStringLiteral("Tiv_Data"), "a file in the way");
    EXPECT_FALSE(book.startUp());
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Critical);
    EXPECT_EQ(prompter.last().title, kCaption);
}

TEST_F(BookTest, GroupSwitchListsAndCounts)
{
    start();
    store(on(QStringLiteral("山田")), makeRecord(QStringLiteral("山田")), 2);
    store(off(QStringLiteral("佐藤")), makeRecord(QStringLiteral("佐藤")), 2);
    store(off(QStringLiteral("阿部")), makeRecord(QStringLiteral("阿部")), 2);
    // A file carrying neither mark is still listed, and counted among the unchecked: 4 in all, 1
    // checked, 3 not.
    dir.writeBytes(QStringLiteral("Tiv_Data/Gro2/memo.txt"), "x"); // neither mark: counted as not checked
    store(on(QStringLiteral("田中")), makeRecord(QStringLiteral("田中")), 0);
    book.SelectGroup(0);
    book.selectEntry(0);
    ASSERT_EQ(book.field(store::Name1), QStringLiteral("田中"));

    int hides = 0;
    QObject::connect(&book, &AddressBook::sidePanelsHideRequested, [&] { ++hides; });
    book.SelectGroup(2);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(book.currentGroup(), 2);
    EXPECT_EQ(book.fileG(), (QStringList{QStringLiteral("memo.txt"), on(QStringLiteral("山田")),
                                         off(QStringLiteral("佐藤")), off(QStringLiteral("阿部"))}));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("4件(■1件 □3件)"));
    // Switching groups drops the list selection but not the entry the editor is tied to.
    EXPECT_EQ(book.selectedIndex(), -1);
    // The editor still shows, and is still tied to, the entry of the other group.
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("田中"));
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("田中"))));

    // An empty group.
    book.SelectGroup(5);
    EXPECT_TRUE(book.fileG().isEmpty());
    EXPECT_EQ(book.labelInfo(), QStringLiteral("0件(■0件 □0件)"));

    // The sorted view is sorted again on a switch.
    int resorts = 0;
    // Connected before setSortedView, so the single request counted covers both that call and the
    // switch.
    QObject::connect(&book, &AddressBook::resortRequested, [&] { ++resorts; });
    book.setSortedView(true);
    book.SelectGroup(2);
    EXPECT_EQ(resorts, 1);
}

TEST_F(BookTest, OpeningAnEntryLoadsItAndRecordsHistory)
{
    start();
    PictureCalls picture;
    book.setRecordPicture(&picture);
    AddressRecord r = makeRecord(QStringLiteral("山田太郎"), QStringLiteral("東京都"));
    r.honorific1 = QStringLiteral("殿");
    r[store::Memo1] = QStringLiteral("一行目") + kCrLf + QStringLiteral("二行目");
    store(on(QStringLiteral("山田太郎")), r);
    store(off(QStringLiteral("佐藤")), makeRecord(QStringLiteral("佐藤")));
    // RefreshCounts re-reads the list; OpenListEntry and selectEntry work on what it read.
    book.RefreshCounts();

    // Opening by name loads the record, ties the editor to its file, emits entryOpened as
    // "name@group" and shows the picture of that group.
    book.OpenListEntry(on(QStringLiteral("山田太郎")));
    EXPECT_EQ(book.editor(), r);
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("山田太郎"))));
    EXPECT_FALSE(book.writeSuspended());
    EXPECT_EQ(history, QStringList{on(QStringLiteral("山田太郎")) + QStringLiteral("@0")});
    EXPECT_EQ(picture.calls,
              QStringList{QStringLiteral("show ") + entryPath(on(QStringLiteral("山田太郎"))) + QStringLiteral(" 0")});

    // A file removed from outside: nothing changes.
    QFile::remove(entryPath(off(QStringLiteral("佐藤"))));
    // The name is still in the list but the file is gone: the editor, its tie and history all stay
    // as they were.
    book.OpenListEntry(off(QStringLiteral("佐藤")));
    EXPECT_EQ(book.editor(), r);
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("山田太郎"))));
    EXPECT_EQ(history.size(), 1);

    // While busy an entry is loaded but not recorded.
    store(off(QStringLiteral("佐藤")), makeRecord(QStringLiteral("佐藤")));
    {
        // While the BusyScope lives, an opened entry is loaded but entryOpened does not reach
        // history; busy() is false once the scope ends.
        AddressBook::BusyScope hourglass(book);
        book.OpenListEntry(off(QStringLiteral("佐藤")));
    }
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("佐藤"));
    EXPECT_EQ(history.size(), 1);
    EXPECT_FALSE(book.busy());
}

TEST_F(BookTest, IndexMarkHoldsOneCharacterAsItsBoxShows)
{
    start();
    AddressRecord r = makeRecord(QStringLiteral("山田"), QStringLiteral("東京都"));
    r[store::IndexMark] = QStringLiteral("やま");
    store(on(QStringLiteral("山田")), r);
    book.RefreshCounts();
    book.selectEntry(0);
    // The index mark keeps only its first character on loading, and the next automatic write
    // stores that one character back to the file.
    EXPECT_EQ(book.field(store::IndexMark), QStringLiteral("や"));
    book.setField(store::Address1, QStringLiteral("大阪府"));
    EXPECT_EQ(read(on(QStringLiteral("山田")))[store::IndexMark], QStringLiteral("や"));
    book.setField(store::IndexMark, QStringLiteral("AB"));
    EXPECT_EQ(book.field(store::IndexMark), QStringLiteral("A"));
    // Automatic writing is turned off so that 𠮷, which code page 932 cannot hold, raises no
    // question here.
    book.setAutoSave(false);
    // A character outside the basic plane is two UTF-16 units, and the index mark keeps both of
    // them as one character.
    book.setField(store::IndexMark, QStringLiteral("𠮷x")); // one character outside the basic plane
    EXPECT_EQ(book.field(store::IndexMark), QStringLiteral("𠮷"));
}

TEST_F(BookTest, AutoSaveAndTheDetachedState)
{
    start();
    PictureCalls picture;
    book.setRecordPicture(&picture);
    const QString yamada = on(QStringLiteral("山田"));
    store(yamada, makeRecord(QStringLiteral("山田"), QStringLiteral("東京都")));
    book.RefreshCounts();
    book.selectEntry(0);

    // With auto-save on, every setField writes the tied file and saves the picture for it in the
    // entry's group.
    book.setField(store::Address1, QStringLiteral("大阪府"));
    EXPECT_EQ(read(yamada)[store::Address1], QStringLiteral("大阪府"));
    EXPECT_TRUE(picture.calls.contains(QStringLiteral("save ") + entryPath(yamada) + QStringLiteral(" 0")));
    book.setHonorific(0, QStringLiteral("御中"));
    EXPECT_EQ(read(yamada).honorific1, QStringLiteral("御中"));
    // Line breaks never reach a single-line field.
    book.setField(store::Address2, QStringLiteral("北区") + kCrLf + QStringLiteral("1-2\r"));
    EXPECT_EQ(book.field(store::Address2), QStringLiteral("北区1-2"));
    EXPECT_EQ(read(yamada)[store::Address2], QStringLiteral("北区1-2"));

    // Auto-save off: nothing written.
    book.setAutoSave(false);
    book.setField(store::Address1, QStringLiteral("京都府"));
    EXPECT_EQ(read(yamada)[store::Address1], QStringLiteral("大阪府"));
    book.setAutoSave(true);

    // Editing Name1 detaches: nothing is written, the old file stays.
    book.setField(store::Name1, QStringLiteral("山田花子"));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_TRUE(book.writeSuspended());
    book.setField(store::Address1, QStringLiteral("福岡県"));
    EXPECT_EQ(read(yamada)[store::Address1], QStringLiteral("大阪府"));
    EXPECT_EQ(QDir(group(0)).entryList(QDir::Files).size(), 1);

    // "保存" stores the new name (the shorter old name is no match for it) and leaves the old file.
    book.SaveEntry();
    EXPECT_EQ(prompter.messageTexts(),
              (std::vector<QString>{on(QStringLiteral("山田花子")) + QStringLiteral("として登録します")}));
    EXPECT_EQ(read(on(QStringLiteral("山田花子")))[store::Address1], QStringLiteral("福岡県"));
    EXPECT_EQ(read(yamada)[store::Address1], QStringLiteral("大阪府"));

    // A new, empty editor never writes: no name.
    book.clearEntry();
    // A cleared editor has no Name1 and so no file to write; the count stays at the two files 山田
    // and 山田花子.
    EXPECT_TRUE(picture.calls.endsWith(QStringLiteral("clear")));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_FALSE(book.writeSuspended());
    book.setField(store::Address1, QStringLiteral("札幌"));
    EXPECT_EQ(QDir(group(0)).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(book.honorific(0), QStringLiteral("御中")); // honorifics survive a clear
}

TEST_F(BookTest, SaveEntryAnswerPaths)
{
    start();
    AddressRecord stored = makeRecord(QStringLiteral("山田"), QStringLiteral("東京都"));
    stored[store::Phone1] = QStringLiteral("03-1234-5678");
    stored[store::Memo1] = QStringLiteral("古いメモ");
    store(on(QStringLiteral("山田")), stored);
    book.RefreshCounts();
    // The overwrite question is the name, the question, a rule, the existing entry's file name, a
    // blank line and a summary of the stored record, each separated by CR LF.
    const QString question = QStringLiteral("山田") + kCrLf +
                             QStringLiteral("は既に登録されています。上書き保存しますか？") + kCrLf +
                             QStringLiteral("--------------------") + kCrLf + on(QStringLiteral("山田")) + kCrLf +
                             kCrLf + store::RecordSummary(stored);

    // A new entry of the same name: Yes, then merge Yes.
    book.clearEntry();
    book.setField(store::Name1, QStringLiteral("山田"));
    book.setField(store::Address1, QStringLiteral("大阪府"));
    // Answers are used in order: Yes to overwrite, then Yes to merge. The information message
    // makes the third call.
    prompter.answer(Prompter::Answer::Yes);
    prompter.answer(Prompter::Answer::Yes);
    book.SaveEntry();
    ASSERT_EQ(prompter.calls().size(), 3u);
    EXPECT_EQ(prompter.calls()[0].text, question);
    EXPECT_EQ(prompter.calls()[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter.calls()[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(prompter.calls()[0].title, kCaption);
    EXPECT_EQ(prompter.calls()[1].text, QStringLiteral("データ合成しますか？") + kCrLf +
                                            QStringLiteral("(空白の項目を以前のデータから読み込む)"));
    EXPECT_EQ(prompter.calls()[2].text, on(QStringLiteral("山田")) + QStringLiteral("として登録します"));
    EXPECT_EQ(prompter.calls()[2].icon, Prompter::Icon::Information);
    // The merge fills only the editor's empty fields from the old file: Address1 comes from the
    // editor, while Phone1 and Memo1 come from the stored record.
    AddressRecord merged = read(on(QStringLiteral("山田")));
    EXPECT_EQ(merged[store::Address1], QStringLiteral("大阪府"));
    EXPECT_EQ(merged[store::Phone1], QStringLiteral("03-1234-5678"));
    EXPECT_EQ(merged[store::Memo1], QStringLiteral("古いメモ"));
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("山田"))));
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("山田")));
    // The saved entry is selected under the busy state, so entryOpened leaves no trace in history.
    EXPECT_TRUE(history.isEmpty()); // selected under the hourglass
    EXPECT_FALSE(book.busy());

    // The opened entry saved again: Yes overwrites in place without the merge question.
    prompter.clear();
    book.setAutoSave(false);
    book.setField(store::Address1, QStringLiteral("京都府"));
    prompter.answer(Prompter::Answer::Yes);
    book.SaveEntry();
    // Saving the entry the editor is tied to asks only the overwrite question and then informs:
    // two calls, with no merge question.
    EXPECT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(read(on(QStringLiteral("山田")))[store::Address1], QStringLiteral("京都府"));

    // No: a numbered copy, the original untouched.
    prompter.clear();
    book.setField(store::Address1, QStringLiteral("奈良県"));
    prompter.answer(Prompter::Answer::No);
    book.SaveEntry();
    // No stores a copy under the name followed by three blanks and a number. Both files carry the
    // checked mark, so the label shows 2 checked, and the copy becomes the selected entry.
    EXPECT_EQ(prompter.messageTexts().back(), on(QStringLiteral("山田   1")) + QStringLiteral("として登録します"));
    EXPECT_EQ(read(on(QStringLiteral("山田   1")))[store::Address1], QStringLiteral("奈良県"));
    EXPECT_EQ(read(on(QStringLiteral("山田")))[store::Address1], QStringLiteral("京都府"));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("2件(■2件 □0件)"));
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("山田   1")));
}

TEST_F(BookTest, SaveEntryNameRules)
{
    start();
    book.clearEntry();
    // An empty Name1 stops the save with a warning, and no file is created.
    book.SaveEntry();
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().text, QStringLiteral("氏名１が入力されていません"));
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(QDir(group(0)).entryList(QDir::Files).size(), 0);

    book.setField(store::Name1, QStringLiteral("A/B"));
    book.SaveEntry();
    // The slash in a name is made full-width along with the letters, in both the field and the
    // file name, so it cannot split the path.
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("Ａ／Ｂ"));
    EXPECT_EQ(read(on(QStringLiteral("Ａ／Ｂ")))[store::Name1], QStringLiteral("Ａ／Ｂ"));
}

TEST_F(BookTest, WriteFailuresKeepTheEditorAndTellOnce)
{
    start();
    store(on(QStringLiteral("山田")), makeRecord(QStringLiteral("山田"), QStringLiteral("東京都")));
    book.RefreshCounts();
    book.selectEntry(0);
    const QByteArray before = dir.readBytes(QStringLiteral("Tiv_Data/Gro0/") + on(QStringLiteral("山田")));

    // A character code page 932 cannot hold: No goes back, nothing is written.
    const QString yoshi = QStringLiteral("𠮷田町");
    // The answer is queued before the edit whose automatic write asks. No keeps the text in the
    // editor and leaves the file byte for byte as it was.
    prompter.answer(Prompter::Answer::No);
    book.setField(store::Address1, yoshi);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Question);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("𠮷")));
    EXPECT_EQ(book.field(store::Address1), yoshi);
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Gro0/") + on(QStringLiteral("山田"))), before);
    // Yes stores "?" in its place, and the editor shows what was stored.
    prompter.answer(Prompter::Answer::Yes);
    book.setField(store::Address2, QStringLiteral("1-2"));
    EXPECT_EQ(read(on(QStringLiteral("山田")))[store::Address1], QStringLiteral("?田町"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("?田町"));

    // A folder that refuses the write: one message for a run of automatic writes, the text
    // stays and the editor stays tied.
    prompter.clear();
    {
        // When the folder cannot be made to refuse writes here, active() is false and these checks
        // are skipped.
        testsupport::UnwritableFolder locked(group(0));
        if (locked.active()) {
            // Two automatic writes fail, but only one warning is shown, and the editor stays tied
            // to the same path.
            book.setField(store::Address1, QStringLiteral("大阪"));
            book.setField(store::Address1, QStringLiteral("大阪市"));
            ASSERT_EQ(prompter.calls().size(), 1u);
            EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
            EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("ファイルに書き込めませんでした")));
            EXPECT_EQ(book.field(store::Address1), QStringLiteral("大阪市"));
            EXPECT_EQ(book.currentRecordPath(), group(0) + QLatin1Char('/') + on(QStringLiteral("山田")));
        }
    }

    // The group folder vanished: nothing is written back, one message for a run of automatic
    // writes, the text stays and the editor lets go of the file.
    prompter.clear();
    // With the folder gone, the write neither recreates it nor the file. The editor unties with
    // the vanished-file message, shown once for both edits.
    QDir(group(0)).removeRecursively();
    book.setField(store::Address1, QStringLiteral("大阪府"));
    book.setField(store::Address1, QStringLiteral("大阪府北区"));
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().text, tiedFileVanishedText(on(QStringLiteral("山田"))));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("大阪府北区"));
    EXPECT_FALSE(QFileInfo::exists(group(0)));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    // The folder is made again so the long-name save below fails only on the length of the name.
    QDir().mkpath(group(0));

    // A name too long for the file system: SaveEntry tells, the editor stays detached with all its text.
    prompter.clear();
    const QString longName = QString(90, QChar(0x5C71)); // 90 × 山 = 270 bytes
    book.setField(store::Name1, longName);
    book.setField(store::Memo1, QStringLiteral("大事なメモ"));
    book.RefreshCounts();
    book.SaveEntry();
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("ファイル名が長すぎます")));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_TRUE(book.writeSuspended());
    EXPECT_EQ(book.field(store::Memo1), QStringLiteral("大事なメモ"));
    // Hidden files are listed too, so a temporary file left by the safe writer (its name starts
    // with a dot) would show here.
    EXPECT_TRUE(QDir(group(0)).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no half-written file
}

TEST_F(BookTest, DeleteInTheMiddleAtTheEndAndTheOnlyEntry)
{
    start();
    PictureCalls picture;
    book.setRecordPicture(&picture);
    for (const QString &n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        store(on(n), makeRecord(n));
    book.RefreshCounts();

    // DeleteEntry with nothing selected only asks for a selection.
    book.DeleteEntry();
    EXPECT_EQ(prompter.last().text, QStringLiteral("削除するデータを選択して下さい"));

    book.selectEntry(1);
    history.clear();
    prompter.answer(Prompter::Answer::No);
    book.DeleteEntry();
    EXPECT_EQ(prompter.last().text, on(QStringLiteral("B")) + QStringLiteral(" を削除しますか？"));
    EXPECT_EQ(book.fileG().size(), 3);

    // Yes removes the file, emits entryDeleted and removes the picture. The entry now at the same
    // index (C) is selected and loaded without a history record.
    prompter.answer(Prompter::Answer::Yes);
    book.DeleteEntry();
    EXPECT_FALSE(QFileInfo::exists(entryPath(on(QStringLiteral("B")))));
    EXPECT_EQ(removed, QStringList{on(QStringLiteral("B"))});
    EXPECT_TRUE(picture.calls.contains(QStringLiteral("remove")));
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("C"))); // the entry now at the same place
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("C"));
    EXPECT_TRUE(history.isEmpty());
    EXPECT_EQ(book.labelInfo(), QStringLiteral("2件(■2件 □0件)"));

    prompter.answer(Prompter::Answer::Yes);
    // Deleting the last entry selects the one before it.
    book.DeleteEntry(); // the last: the one before it
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("A")));
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("A"));

    int listFocus = 0;
    QObject::connect(&book, &AddressBook::focusListRequested, [&] { ++listFocus; });
    prompter.answer(Prompter::Answer::Yes);
    // Deleting the only entry leaves no selection and requests list focus once, while the editor
    // keeps its texts.
    book.DeleteEntry(); // the only one: nothing selected, the editor unchanged
    EXPECT_TRUE(book.fileG().isEmpty());
    EXPECT_EQ(book.selectedIndex(), -1);
    EXPECT_EQ(listFocus, 1);
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("A"));
    EXPECT_EQ(book.labelInfo(), QStringLiteral("0件(■0件 □0件)"));
    // Every queued answer was used, so no prompt came that the test did not expect.
    EXPECT_TRUE(prompter.exhausted());
}

TEST_F(BookTest, DeleteInTheSortedViewKeepsPicturesAndRecordsHistory)
{
    start();
    PictureCalls picture;
    book.setRecordPicture(&picture);
    for (const QString &n : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
        store(on(n), makeRecord(n));
    book.RefreshCounts();
    // The sorted view takes the display order C, A, B and, in the same order, the keys c, a, b;
    // index 1 is therefore A.
    book.setSortedView(true, {on(QStringLiteral("C")), on(QStringLiteral("A")), on(QStringLiteral("B"))},
                       {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")});
    book.selectEntry(1);
    history.clear();
    prompter.answer(Prompter::Answer::Yes);
    book.DeleteEntry();
    // A is taken out of both lists at the same place, so the names and their keys stay in step.
    EXPECT_EQ(book.listNarabi(), (QStringList{on(QStringLiteral("C")), on(QStringLiteral("B"))}));
    EXPECT_EQ(book.listTmp(), (QStringList{QStringLiteral("c"), QStringLiteral("b")}));
    EXPECT_FALSE(picture.calls.contains(QStringLiteral("remove")));
    EXPECT_EQ(book.selectedEntry(), on(QStringLiteral("B")));
    // Unlike the unfiltered list, here the picture is kept and the newly selected entry is
    // recorded as opened.
    EXPECT_EQ(history, QStringList{on(QStringLiteral("B")) + QStringLiteral("@0")});
}

TEST_F(BookTest, ClipboardAndMemoCopies)
{
    start();
    AddressRecord r;
    // Each field holds its own index, so the clipboard check also checks the field order; Memo2 is
    // then set empty.
    for (int i = 0; i < store::RecordFieldCount; ++i)
        r[i] = QStringLiteral("f") + QString::number(i);
    r[store::Name1] = QStringLiteral("山田");
    r[store::IndexMark] = QStringLiteral("や");
    r[store::Memo1] = QStringLiteral("メモ1");
    r[store::Memo2] = QString();
    store(on(QStringLiteral("山田")), r);
    book.RefreshCounts();
    book.selectEntry(0);

    // The clipboard holds every field in index order, each followed by CR LF, the empty Memo2
    // included.
    book.CopyEntryToClipboard();
    QString expected;
    for (int i = 0; i < store::RecordFieldCount; ++i)
        expected += r[i] + kCrLf;
    EXPECT_EQ(desktop.clipboard, expected);

    // Bottom copies Memo1 alone into an empty Memo2; otherwise it appends Memo1 after a blank
    // line.
    book.CopyMemoToMemo2(AddressBook::MemoCopy::Bottom); // empty Memo2: an exact copy
    EXPECT_EQ(book.field(store::Memo2), QStringLiteral("メモ1"));
    book.CopyMemoToMemo2(AddressBook::MemoCopy::Bottom);
    EXPECT_EQ(book.field(store::Memo2), QStringLiteral("メモ1\r\n\r\nメモ1"));
    book.setField(store::Memo2, QString());
    // Top puts Memo1 and a blank line in front of what Memo2 held, even when Memo2 was empty.
    book.CopyMemoToMemo2(AddressBook::MemoCopy::Top); // empty Memo2: two line breaks at the end
    EXPECT_EQ(book.field(store::Memo2), QStringLiteral("メモ1\r\n\r\n"));
    book.setField(store::Memo2, QStringLiteral("古い"));
    book.CopyMemoToMemo2(AddressBook::MemoCopy::Top);
    EXPECT_EQ(book.field(store::Memo2), QStringLiteral("メモ1\r\n\r\n古い"));
    // An ordinary edit: written at once.
    EXPECT_EQ(read(on(QStringLiteral("山田")))[store::Memo2], QStringLiteral("メモ1\r\n\r\n古い"));
}

TEST_F(BookTest, SaveEntrySettlesUnmappableCharactersBeforeNaming)
{
    start();
    book.clearEntry();
    // Both Name1 and Address1 hold characters code page 932 cannot hold; SaveEntry asks about them
    // before it forms any file name.
    book.setField(store::Name1, QStringLiteral("𠮷田"));
    book.setField(store::Address1, QStringLiteral("東京😀"));
    prompter.answer(Prompter::Answer::No);
    book.SaveEntry();
    ASSERT_EQ(prompter.calls().size(), 1u);
    // One question lists the characters of both fields. No leaves Name1 as typed and writes
    // nothing.
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("　😀𠮷\r\n"))) << prompter.last().text.toStdString();
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("𠮷田"));
    EXPECT_TRUE(QDir(group(0)).entryList(QDir::Files).isEmpty());

    prompter.answer(Prompter::Answer::Yes);
    book.SaveEntry();
    // The name's replacement comes out as the full-width "？", like the slash earlier, while
    // Address1 keeps the ASCII "?".
    EXPECT_EQ(prompter.last().text, on(QStringLiteral("？田")) + QStringLiteral("として登録します"));
    EXPECT_EQ(read(on(QStringLiteral("？田")))[store::Name1], QStringLiteral("？田"));
    EXPECT_EQ(read(on(QStringLiteral("？田")))[store::Address1], QStringLiteral("東京?"));
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("東京?"));
}

TEST_F(BookTest, SaveEntryAsksAboutAnEntryAddedSinceTheLastReRead)
{
    start();
    book.clearEntry();
    book.setField(store::Name1, QStringLiteral("山田"));
    book.setField(store::Address1, QStringLiteral("新しい住所"));
    // Another program stores an entry of the same name while the list is not yet re-read.
    store(on(QStringLiteral("山田")), makeRecord(QStringLiteral("山田"), QStringLiteral("他の住所")));
    ASSERT_TRUE(book.fileG().isEmpty());
    prompter.answer(Prompter::Answer::No);
    // SaveEntry still finds the name on disk and asks. No writes the numbered copy and leaves the
    // other program's file untouched.
    book.SaveEntry();
    EXPECT_TRUE(
        prompter.calls()[0].text.startsWith(QStringLiteral("山田") + kCrLf + QStringLiteral("は既に登録されています")));
    EXPECT_EQ(read(on(QStringLiteral("山田")))[store::Address1], QStringLiteral("他の住所"));
    EXPECT_EQ(read(on(QStringLiteral("山田   1")))[store::Address1], QStringLiteral("新しい住所"));
}

TEST_F(BookTest, TheTieFollowsItsOwnFileOnlyAndThePictureItsGroup)
{
    start();
    PictureCalls picture;
    book.setRecordPicture(&picture);
    store(on(QStringLiteral("A")), makeRecord(QStringLiteral("A")), 3);
    store(on(QStringLiteral("B")), makeRecord(QStringLiteral("B")), 3);
    book.SelectGroup(3);
    book.selectEntry(0);
    ASSERT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("A")), 3));
    EXPECT_EQ(book.currentRecordGroup(), 3);
    book.SelectGroup(5);
    // The tie keeps the group of its file, so listing group 5 does not move it.
    EXPECT_EQ(book.currentRecordGroup(), 3); // the list shows another group; the entry stays in its own

    // What happens to another entry's file leaves the tie alone.
    book.recordFileRenamed(entryPath(on(QStringLiteral("B")), 3), entryPath(off(QStringLiteral("B")), 3));
    book.recordFileReplaced(entryPath(on(QStringLiteral("B")), 3));
    book.recordFileReplaced(entryPath(on(QStringLiteral("A")), 5));
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("A")), 3));

    // Its own file renamed: the tie and the automatic writes follow, the picture stays in group 3.
    ASSERT_TRUE(QFile::rename(entryPath(on(QStringLiteral("A")), 3), entryPath(off(QStringLiteral("A")), 3)));
    book.recordFileRenamed(entryPath(on(QStringLiteral("A")), 3), entryPath(off(QStringLiteral("A")), 3));
    picture.calls.clear();
    book.setField(store::Address1, QStringLiteral("札幌"));
    EXPECT_EQ(read(off(QStringLiteral("A")), 3)[store::Address1], QStringLiteral("札幌"));
    EXPECT_FALSE(QFileInfo::exists(entryPath(on(QStringLiteral("A")), 3)));
    EXPECT_EQ(picture.calls,
              QStringList({QStringLiteral("save ") + entryPath(off(QStringLiteral("A")), 3) + QStringLiteral(" 3")}));

    // Its own file replaced: untied, the texts stay, nothing more is written.
    book.recordFileReplaced(entryPath(off(QStringLiteral("A")), 3));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());
    EXPECT_TRUE(book.writeSuspended());
    EXPECT_EQ(book.currentRecordGroup(), -1);
    book.setField(store::Address1, QStringLiteral("函館"));
    EXPECT_EQ(read(off(QStringLiteral("A")), 3)[store::Address1], QStringLiteral("札幌"));
    EXPECT_EQ(book.field(store::Name1), QStringLiteral("A"));
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(BookTest, AnEntryThatCannotBeReadIsToldAndNeverWrittenOver)
{
    start();
    store(on(QStringLiteral("佐藤")), makeRecord(QStringLiteral("佐藤"), QStringLiteral("札幌市")));
    // An entry whose file is there but fails to read (here a link to a file whose reading fails
    // with EIO; a file without read permission does the same for a user).
    const QString entry = on(QStringLiteral("山田"));
    // Linux only: /proc/self/mem exists, but reading it from the start fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), entryPath(entry)));
    book.RefreshCounts();
    book.OpenListEntry(entry);
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().text, tiedFileUnreadableText(entry));
    EXPECT_TRUE(book.currentRecordPath().isEmpty());

    // Typing the entry anew writes nothing over it.
    book.setField(store::Name1, QStringLiteral("山田"));
    book.setField(store::Address1, QStringLiteral("東京都"));
    EXPECT_TRUE(QFileInfo(entryPath(entry)).isSymLink());
    EXPECT_EQ(prompter.calls().size(), 1u);

    // A readable entry opens as before, quietly.
    prompter.clear();
    book.OpenListEntry(on(QStringLiteral("佐藤")));
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_EQ(book.field(store::Address1), QStringLiteral("札幌市"));
    EXPECT_EQ(book.currentRecordPath(), entryPath(on(QStringLiteral("佐藤"))));
}

TEST_F(BookTest, ADeleteTheFolderRefusesKeepsTheEntryAndSaysSo)
{
    start();
    PictureCalls picture;
    book.setRecordPicture(&picture);
    store(on(QStringLiteral("山田")), makeRecord(QStringLiteral("山田")));
    book.RefreshCounts();
    book.selectEntry(0);
    picture.calls.clear();
    // Skipped where the folder cannot be made to refuse a delete.
    testsupport::UnwritableFolder locked(group(0));
    if (!locked.active())
        GTEST_SKIP() << "the folder cannot be made to refuse a delete here";
    prompter.answer(Prompter::Answer::Yes);
    book.DeleteEntry();
    // The confirmation and the warning make two calls. The file, its list entry and its picture
    // all stay, and entryDeleted is not emitted.
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().text, on(QStringLiteral("山田")) + QStringLiteral(" を削除できませんでした。") + kCrLf +
                                        QStringLiteral("ファイルが書き込み禁止のフォルダにある可能性があります。"));
    EXPECT_TRUE(QFileInfo::exists(entryPath(on(QStringLiteral("山田")))));
    EXPECT_EQ(book.fileG(), QStringList{on(QStringLiteral("山田"))});
    EXPECT_FALSE(picture.calls.contains(QStringLiteral("remove")));
    EXPECT_TRUE(removed.isEmpty()) << "the history keeps the entry";
}
