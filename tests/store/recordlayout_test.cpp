/*
 * Tests the helpers that share the record layout against the full readers. It covers the line
 * splitter for text, for raw bytes and inside the CP932 line decoder, and the single-field reader
 * recordFieldOfText. It also covers importedRecordLines, and the quick ExportRecordLines reader
 * against readRecordForExport, including how failures are reported. It checks the errno wording
 * table for writes and file operations too. Each check holds a narrower or faster path to the
 * result that the general path gives.
 */
#include "store/cp932.h"
#include "store/errorreasons.h"
#include "store/record.h"
#include "store/recordlayout.h"
#include "store/textfile.h"
#include "store/textlines.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace store;
using testsupport::cp932;

namespace {

// Runs the byte splitter and keeps each line as Latin-1 text, so it compares directly with
// splitLines on the same characters; returning true goes on to the next line.
QStringList linesOfBytes(const QByteArray &bytes)
{
    QStringList out;
    forEachLine(QByteArrayView(bytes), [&out](QByteArrayView line) {
        out << QString::fromLatin1(line);
        return true;
    });
    return out;
}

// Every field from PostalCode to IndexMark holds its number and a comma, so every field line
// carries the #$%& escape; Memo1 spans two lines and Memo2 one.
AddressRecord sample()
{
    AddressRecord r;
    for (int i = PostalCode; i <= IndexMark; ++i)
        r[i] = QStringLiteral("f%1,x").arg(i);
    r[Memo1] = QStringLiteral("m1\r\nm2");
    r[Memo2] = QStringLiteral("n1");
    return r;
}

} // namespace

TEST(TextLines, OneSplitterForTextAndBytes)
{
    // Rule the cases show: CRLF and a lone CR each end a line, a lone LF stays inside the line, a
    // final line end adds no empty line, and empty text gives no lines.
    struct Case
    {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {QStringLiteral("a")}},
        {"a\r\n", {QStringLiteral("a")}},
        {"a\r\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\rb\r\r\n", {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {"a\nb\r\n\r\nc", {QStringLiteral("a\nb"), QString(), QStringLiteral("c")}},
        {"\r\n\r\n", {QString(), QString()}},
        {"\n", {QStringLiteral("\n")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(splitLines(text), c.lines);
        EXPECT_EQ(linesOfBytes(QByteArray(c.text)), c.lines);
        // The full reader's decoding splits by the same rule in its own pass.
        QVarLengthArray<char16_t, 8192> decoded;
        QVarLengthArray<QStringView, 64> views;
        // Decodes the bytes into the buffer and fills views with one entry per line, by the same
        // rule.
        decodeCp932Lines(QByteArrayView(c.text), decoded, views);
        QStringList fused;
        for (const QStringView v : views)
            fused << v.toString();
        EXPECT_EQ(fused, c.lines);
        // For i equal to the line count, lineAt must give an empty line, as c.lines.value(i) does.
        for (qsizetype i = 0; i <= c.lines.size(); ++i)
            EXPECT_EQ(lineAt(QStringView(text), i).toString(), c.lines.value(i)) << i;
    }
    // take stops the run.
    int seen = 0;
    // The callback returns false on its second call, so the third line is never visited and seen
    // stays 2.
    forEachLine(QStringView(u"a\r\nb\r\nc"), [&seen](QStringView) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
}

TEST(RecordLayout, PartialReadAgreesWithTheFullReader)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("r"));
    ASSERT_TRUE(WriteRecordFile(path, sample()).ok());
    const QString text = decodeCp932(dir.readBytes(QStringLiteral("r")));
    const AddressRecord full = ReadRecordFile(path);
    // For each field up to IndexMark, reading just that field from the decoded text gives what the
    // full read gives, comma unescaped.
    for (int f = PostalCode; f <= IndexMark; ++f)
        EXPECT_EQ(recordFieldOfText(text, f), full[f]) << f;
    // The single-field reader does not serve memos: it gives an empty string even though Memo1
    // holds text.
    EXPECT_EQ(recordFieldOfText(text, Memo1), QString());

    // The older layout: the first twelve lines only; the later fields read empty.
    QStringList old;
    // Twelve escaped field lines and one memo line, with no header line.
    for (int i = 0; i < 12; ++i)
        old << QStringLiteral("o%1#$%&y").arg(i);
    old << QStringLiteral("memo");
    dir.writeLines(QStringLiteral("old"), old);
    const QString oldText = decodeCp932(dir.readBytes(QStringLiteral("old")));
    const AddressRecord oldFull = ReadRecordFile(dir.path(QStringLiteral("old")));
    for (int f = PostalCode; f <= IndexMark; ++f)
        EXPECT_EQ(recordFieldOfText(oldText, f), oldFull[f]) << f;
}

TEST(RecordLayout, ImportedLayoutReadsBack)
{
    std::array<QString, Memo1 + 1> cells;
    for (int i = PostalCode; i <= IndexMark; ++i)
        cells[size_t(i)] = QStringLiteral("c%1").arg(i);
    cells[Memo1] = QStringLiteral("a\rb");
    // Cells run up to Memo1; the output is the field lines with the header at kHeaderLine, Memo1's
    // lines and kTextEnd, with no marker for Memo2 and no honorific lines.
    const QStringList lines = importedRecordLines(cells);
    ASSERT_EQ(lines.size(), 21 + 1 + 2 + 1); // fields and header, two memo lines, [TextEnd]
    EXPECT_EQ(lines[kHeaderLine], kRecordHeader);
    EXPECT_EQ(lines.last(), kTextEnd);
    const AddressRecord r = parseRecordLines(lines);
    for (int i = PostalCode; i <= IndexMark; ++i)
        EXPECT_EQ(r[i], cells[size_t(i)]) << i;
    // The lone CR in the imported memo becomes a line break and reads back as CRLF.
    EXPECT_EQ(r[Memo1], QStringLiteral("a\r\nb"));
}

TEST(RecordLayout, ExportLinesAndFullExportReadAgree)
{
    testsupport::TempDir dir;
    const QString path = dir.path(QStringLiteral("r"));
    ASSERT_TRUE(WriteRecordFile(path, sample()).ok());
    ExportRecordLines lines;
    ASSERT_TRUE(lines.read(path));
    const RecordForExport read = readRecordForExport(path);
    ASSERT_TRUE(read.ok());
    for (int f = PostalCode; f <= IndexMark; ++f) {
        // fieldLine gives the raw line with its escape still in place, so it matches the full read
        // only after withoutCommaEscapes.
        EXPECT_EQ(withoutCommaEscapes(lines.fieldLine(f)), read.record[f]) << f;
        EXPECT_EQ(read.record[f], QStringLiteral("f%1x").arg(f)) << f; // the escape is dropped
    }
    QString memo1, memo2;
    lines.memos(memo1, memo2);
    EXPECT_EQ(memo1, QStringLiteral("m1\r\nm2"));
    EXPECT_EQ(memo2, QStringLiteral("n1"));
    EXPECT_EQ(read.record[Memo1], memo1);
    EXPECT_EQ(read.record[Memo2], memo2);

    // What the quick reading leaves to the full one, and how that ends.
    QByteArray binary;
    // Fourteen lines, each holding a NUL byte, unlike the one-line short file.
    for (int i = 0; i < 14; ++i)
        binary += QByteArray("a\0b\r\n", 5);
    dir.writeBytes(QStringLiteral("binary"), binary);
    dir.writeLines(QStringLiteral("short"), {QStringLiteral("x")});
    struct Case
    {
        const char *file;
        RecordForExport::Status status;
        int error;
    } cases[] = {
        {"missing", RecordForExport::Status::Unreadable, ENOENT},
        {"binary", RecordForExport::Status::NotRecord, 0},
        {"short", RecordForExport::Status::Short, 0},
    };
    // The quick reader returns false for each failing file, and the full reader says why. A
    // missing file gives Unreadable with its errno; binary content gives NotRecord and a one-line
    // file gives Short, both with error 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(lines.read(dir.path(QString::fromLatin1(c.file))));
        const RecordForExport failed = readRecordForExport(dir.path(QString::fromLatin1(c.file)));
        EXPECT_EQ(failed.status, c.status);
        EXPECT_EQ(failed.error, c.error);
    }
}

TEST(ErrorReasons, OneTableWithTheWordingOfEachUse)
{
    struct Case
    {
        int err;
        const char16_t *write;
        const char16_t *operation;
    } cases[] = {
        {ENOENT, u"保存先のフォルダがありません", u"ファイルが見つかりません"},
        {EACCES, u"書き込みが許可されていません", u"アクセスが許可されていません"},
        {EROFS, u"書き込みが許可されていません", u"書き込みが許可されていません"},
        {ENOSPC, u"ディスクの空き容量が足りません", u"ディスクの空き容量が足りません"},
        {EISDIR, nullptr, u"同じ名前のフォルダがあります"},
    };
    // Each errno has one wording for writes and another for file operations; for EISDIR the write
    // wording is only checked to be non-empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.err);
        if (c.write)
            EXPECT_EQ(errorReason(c.err, ErrorUse::Write), QString::fromUtf16(c.write));
        else
            EXPECT_FALSE(errorReason(c.err, ErrorUse::Write).isEmpty());
        EXPECT_EQ(errorReason(c.err, ErrorUse::FileOperation), QString::fromUtf16(c.operation));
    }
    // An errno with no wording of its own gives a generic text that includes the number.
    EXPECT_EQ(errorReason(EXDEV, ErrorUse::FileOperation),
              QStringLiteral("ファイルを操作できませんでした（エラー %1）").arg(EXDEV));
    // writeErrorText ends with the write reason in full-width parentheses.
    EXPECT_TRUE(
        writeErrorText(QStringLiteral("/x"), ENOENT).endsWith(QStringLiteral("（保存先のフォルダがありません）")));
}
