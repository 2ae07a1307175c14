// tivr and kolvo on one group at once: while the real kolvo imports a few hundred rows into the
// group, the real main window opens entries, types into them (auto-save at every keystroke and
// on leaving), and saves new entries with 保存. Afterwards every imported row and every saved
// entry is there with its exact bytes, nothing else is, and after 最新の情報に更新 the list shows
// the folder.
#include "store/cp932.h"
#include "store/record.h"
#include "store/textfile.h"
#include "tests/addressbook/listopswindow.h"
#include "tool/csvlayout.h"
#include "tool/groupentries.h"
#include "tool/importer.h"
#include "tool/progress.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <iostream>

using namespace listopswindow;

namespace {

constexpr int kRows = 400;
constexpr int kEdited = 6;

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray recordBytes(const store::AddressRecord &r)
{
    return store::encodeCp932(store::joinedLines(store::recordLines(r))).bytes;
}

class ConcurrentTest : public ListOpsWindowTest
{
protected:
    void openEntry(const QString &entry)
    {
        EntryListView *view = window->fileList();
        const int row = int(book.shownList().indexOf(entry));
        ASSERT_GE(row, 0) << entry.toStdString();
        view->scrollTo(view->model()->index(row, 0));
        clickRow(view, row);
        ASSERT_EQ(book.currentRecordPath(), entryPath(entry)) << entry.toStdString();
    }
    void typeInto(const QString &field, const QString &text)
    {
        auto *edit = child<QLineEdit>(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents(); // the focused field selects all its text
        edit->selectAll();
        typeText(edit, text);
    }
};

} // namespace

TEST_F(ConcurrentTest, AnImportWhileTheUserEditsAndSavesLosesNothing)
{
    // Entries the user edits: they list before every imported row ("山" < "渡").
    QStringList originals;
    for (int i = 0; i < kEdited; ++i) {
        const QString entry = on(QStringLiteral("山田%1").arg(i));
        storeEntry(entry, QStringLiteral("東京都%1").arg(i));
        originals << entry;
    }
    QString csv = tool::csvHeaderLine() + QLatin1String("\r\n");
    for (int i = 0; i < kRows; ++i) {
        store::AddressRecord r;
        r[store::Name1] = QStringLiteral("渡辺%1").arg(i, 3, 10, QLatin1Char('0'));
        r[store::Address1] = QStringLiteral("京都府京都市%1番地").arg(i);
        r[store::Memo1] = QStringLiteral("一行目\r\n二行目%1").arg(i);
        csv += tool::csvRecordLine(r) + QLatin1String("\r\n");
    }
    const QString csvPath = dir.path(QStringLiteral("rows.csv"));
    ASSERT_TRUE(store::writeTextFile(csvPath, csv).ok());
    open();

    QProcess kolvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path(QStringLiteral("config")));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    kolvo.setProcessEnvironment(env);
    kolvo.start(QStringLiteral(KOLVO_PATH),
                {QStringLiteral("--data-root"), book.dataRoot(), QStringLiteral("import"), QStringLiteral("0"), csvPath,
                 QStringLiteral("--on-match"), QStringLiteral("number")});
    ASSERT_TRUE(kolvo.waitForStarted());

    QMap<QString, QByteArray> saved; // entry → the bytes its last save wrote
    int whileImporting = 0;
    int round = 0;
    for (; round < 60 && (round < 2 * kEdited || kolvo.state() != QProcess::NotRunning); ++round) {
        const bool running = kolvo.state() != QProcess::NotRunning;
        // Open an entry (leaving the one before) and type a new address into it.
        const QString entry = originals[round % kEdited];
        openEntry(entry);
        typeInto(QStringLiteral("Text1_1"), QStringLiteral("大阪府%1").arg(round));
        saved[entry] = recordBytes(book.editor());
        // Every third round a new entry through クリア and 保存.
        if (round % 3 == 2) {
            release(QStringLiteral("CommandOp_8"));
            auto *name1 = child<QLineEdit>(QStringLiteral("Text1_4"));
            typeText(name1, QStringLiteral("鈴木%1").arg(round));
            typeInto(QStringLiteral("Text1_6"), QStringLiteral("03-0000-%1").arg(round, 4, 10, QLatin1Char('0')));
            release(QStringLiteral("CommandOp_10"));
            const QString added = on(QStringLiteral("鈴木%1").arg(round));
            ASSERT_TRUE(QFile::exists(entryPath(added))) << added.toStdString();
            saved[added] = recordBytes(book.editor());
        }
        if (running)
            ++whileImporting;
        QApplication::processEvents();
    }
    if (kolvo.state() != QProcess::NotRunning) {
        ASSERT_TRUE(kolvo.waitForFinished(120000));
    }
    ASSERT_EQ(kolvo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kolvo.exitCode(), 0) << kolvo.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(kolvo.readAllStandardOutput()),
              QStringLiteral("%1件成功　0件失敗しました\n").arg(kRows));
    std::cout << round << " rounds of edits, " << whileImporting << " of them while kolvo ran" << std::endl;
    EXPECT_GT(whileImporting, 0) << "the edits did not overlap the import";
    // Leave the last entry, as the user moves on.
    openEntry(originals[0]);

    // Every imported row with the bytes the same import gives into an empty group.
    const QString folder = store::GroupFolderPath(book.dataRoot(), 0);
    const QString reference = store::GroupFolderPath(book.dataRoot(), 5);
    {
        platform::testing::ScriptedPrompter quiet;
        quiet.answer(Prompter::Answer::Yes);
        tool::ProgressSink none;
        tool::GroupEntries entries;
        ASSERT_TRUE(tool::runFileImport(reference, entries, csvPath, quiet, none).complete());
    }
    const QStringList imported = store::ListGroupFolder(reference);
    ASSERT_EQ(imported.size(), kRows);
    for (const QString &name : imported)
        EXPECT_EQ(bytesOf(folder + QLatin1Char('/') + name), bytesOf(reference + QLatin1Char('/') + name))
            << name.toStdString();
    // Every entry the user saved, with what was saved last.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(bytesOf(entryPath(it.key())), it.value()) << it.key().toStdString();
    // Nothing else: no temporary file, no stray copy.
    QStringList expected = imported + saved.keys();
    std::sort(expected.begin(), expected.end(), store::listOrderLess);
    EXPECT_EQ(store::ListGroupFolder(folder), expected);

    // After a refresh the list shows the folder.
    trigger(window->groupMenu(), QStringLiteral("mGro_3"));
    EXPECT_EQ(book.fileG(), expected);
    EntryListView *view = window->fileList();
    ASSERT_EQ(view->model()->rowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ(view->model()->index(row, 0).data().toString(), expected[row]) << row;
    EXPECT_EQ(child<QLabel>(QStringLiteral("LabelInfo"))->text(),
              QStringLiteral("%1件(■%1件 □0件)").arg(expected.size()));
}
