// An import file whose reading fails part way (a failing disk, a network folder that goes away):
// the reader keeps the error instead of taking it for the end of the file, and the import stops
// there, stores the rows read before it and says so, in the window and on the command line.
#include "tests/tool/toolfixture.h"
#include "tool/commandline.h"
#include "tool/groupentries.h"
#include "tool/importer.h"
#include "tool/textsource.h"
#include "tool/toolmessages.h"

#include <QIODevice>

#include <cerrno>
#include <memory>

using namespace tooltest;
using namespace tool;

namespace {

// The bytes of a file whose reads fail from byte failAt on, in one pass over it: pass 0 is the
// first reading after the opening, every seek back to the start begins the next.
class FailingFile : public QIODevice
{
public:
    FailingFile(QByteArray bytes, int failingPass, qint64 failAt)
        : bytes_(std::move(bytes)), failingPass_(failingPass), failAt_(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    bool seek(qint64 position) override
    {
        if (position == 0)
            ++pass_;
        return QIODevice::seek(position);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 at = pos();
        qint64 end = qMin<qint64>(bytes_.size(), at + maxSize);
        if (pass_ == failingPass_) {
            if (at >= failAt_)
                return -1;
            end = qMin(end, failAt_);
        }
        std::copy(bytes_.constData() + at, bytes_.constData() + end, data);
        return end - at;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    int failingPass_;
    qint64 failAt_;
    int pass_ = 0;
};

QString on(const QString &name)
{
    return QString(store::kChecked) + store::kNameGap + name;
}

QString csvRow(const QString &name1)
{
    return QStringLiteral("100-0001,,,,") + name1 + QStringLiteral(",,,,,,,,,,,,,,,,,");
}

const QStringList kNames = {QStringLiteral("青木"), QStringLiteral("井上"), QStringLiteral("上田"),
                            QStringLiteral("江藤"), QStringLiteral("大野")};

// Five rows, CR LF; the offset where the row of kNames[n] begins.
QByteArray fiveRows(qint64 *rowStart = nullptr, int n = 0)
{
    QByteArray bytes;
    for (int i = 0; i < kNames.size(); ++i) {
        if (rowStart && i == n)
            *rowStart = bytes.size();
        bytes += cp932(csvRow(kNames[i]) + QStringLiteral("\r\n"));
    }
    return bytes;
}

class ReadFailureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = makeDataRoot(dir);
        folder = store::GroupFolderPath(root, 2);
        putRecord(root, 2, on(QStringLiteral("佐藤")), record(QStringLiteral("佐藤")));
        before = folderBytes(folder);
    }
    QString path() const { return dir.path(QStringLiteral("住所録.csv")); }
    ImportOutcome import(int failingPass, qint64 failAt, platform::Prompter &through)
    {
        return runFileImport(folder, entries, path(), std::make_unique<FailingFile>(fiveRows(), failingPass, failAt),
                             through, noProgress());
    }
    QStringList listed() const { return store::ListGroupFolder(folder); }

    testsupport::TempDir dir;
    QString root;
    QString folder;
    QMap<QString, QByteArray> before;
    GroupEntries entries;
    platform::testing::ScriptedPrompter prompter;
};

} // namespace

TEST(TextLineReaderFailure, AFailedReadIsKeptAndThePartLineBeforeItIsNoLine)
{
    qint64 third = 0;
    const QByteArray bytes = fiveRows(&third, 2);
    struct Case
    {
        const char *why;
        int failingPass; // 0: while opening, 1: the first reading of the lines
        qint64 failAt;
        int openError;
        int lines;
        int error;
    } cases[] = {
        {"no failure", 9, 0, 0, 5, 0},
        {"at the start of the file while opening", 0, 0, EIO, 0, 0},
        {"in the middle while opening", 0, third + 3, EIO, 0, 0},
        {"at a row's start", 1, third, 0, 2, EIO},
        {"in the middle of a row", 1, third + 7, 0, 2, EIO},
        {"between CR and LF", 1, third - 1, 0, 2, EIO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TextLineReader reader;
        ASSERT_EQ(reader.open(std::make_unique<FailingFile>(bytes, c.failingPass, c.failAt)), c.openError);
        if (c.openError)
            continue;
        QStringList lines;
        QString line;
        while (reader.next(line))
            lines << line;
        EXPECT_EQ(lines.size(), c.lines);
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], csvRow(kNames[i]));
        EXPECT_EQ(reader.error(), c.error);
        // Reading again from the start, the file reads whole (the failure was of that pass).
        ASSERT_TRUE(reader.rewind());
        EXPECT_EQ(reader.error(), 0);
        int again = 0;
        while (reader.next(line))
            ++again;
        EXPECT_EQ(again, 5);
        EXPECT_EQ(reader.error(), 0);
    }
}

TEST_F(ReadFailureTest, TheImportStopsWhereTheReadingFailedWithTheRowsBeforeItStored)
{
    struct Case
    {
        const char *why;
        int failingPass; // 1: while the rows are checked, 2: while they are written
        int row;         // the row of kNames within which the reading fails
        int stored;
    } cases[] = {
        {"while checking: nothing is written", 1, 1, 0},
        {"while writing: the rows before it stay", 2, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        QDir().mkpath(folder);
        putRecord(root, 2, on(QStringLiteral("佐藤")), record(QStringLiteral("佐藤")));
        prompter.clear();
        prompter.answer(Answer::Yes);
        qint64 rowStart = 0;
        fiveRows(&rowStart, c.row);
        const ImportOutcome outcome = import(c.failingPass, rowStart + 5, prompter);
        EXPECT_EQ(outcome.status, ImportOutcome::Status::Unreadable);
        EXPECT_FALSE(outcome.complete());
        EXPECT_EQ(outcome.stored, c.stored);
        ASSERT_EQ(prompter.calls().size(), 2u);
        EXPECT_EQ(prompter.last().icon, Icon::Warning);
        EXPECT_EQ(prompter.last().title, kImportTitle);
        EXPECT_EQ(prompter.last().text, QStringLiteral("ファイルを読み込めません\r\n") + path() +
                                            QStringLiteral("\r\n") + QString::number(c.stored) +
                                            QStringLiteral("件成功　0件失敗しました"));
        // The rows before the failure are stored whole; the older entry is as it was.
        QMap<QString, QByteArray> expected = before;
        for (int i = 0; i < c.stored; ++i)
            expected.insert(on(kNames[i]), crlfBytes(importedRecordLines(csvLineRow(csvRow(kNames[i])))));
        EXPECT_EQ(folderBytes(folder), expected);
        // The group's list in memory is the folder's.
        EXPECT_EQ(entries.count(), 1 + c.stored);
    }
}

TEST_F(ReadFailureTest, TheCommandLineWritesTheMessageToStandardErrorAndFails)
{
    qint64 fifth = 0;
    fiveRows(&fifth, 4);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CommandLinePrompter commandLine(OnMatch::Number, outStream, errStream);
    const ImportOutcome outcome = import(2, fifth, commandLine);
    // The command line's exit status is 1 for an import that is not complete.
    EXPECT_FALSE(outcome.complete());
    EXPECT_EQ(outcome.stored, 4);
    EXPECT_TRUE(err.contains(QStringLiteral("ファイルを読み込めません")));
    EXPECT_TRUE(err.contains(path()));
    EXPECT_TRUE(err.contains(QStringLiteral("4件成功　0件失敗しました"))) << err;
    EXPECT_FALSE(out.contains(QStringLiteral("件成功"))) << out;
    EXPECT_EQ(listed().size(), 5);
}
