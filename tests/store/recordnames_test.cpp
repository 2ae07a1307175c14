/*
 * Tests how entry files in a group folder are named, renamed and listed; every entry name starts
 * with kChecked or kUnchecked and then kNameGap. MakeSafeName widens characters that cannot stand
 * in a name. NewRecordFileName and CreateRecordFile number a name already taken under either mark,
 * and SetCheckMark moves an entry between the two marks. ListGroupFolder and ListGroupFolderNative
 * list regular, non-hidden files in listOrderLess order. GroupOfEntryPath reads the group number
 * from a path, and fittedNamePart cuts names to a byte limit.
 */
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace store;

namespace {
// Entry name under the checked mark; off below builds the unchecked one.
QString on(const QString &name)
{
    return QString(kChecked) + kNameGap + name;
}
QString off(const QString &name)
{
    return QString(kUnchecked) + kNameGap + name;
}
} // namespace

TEST(RecordNames, MakeSafeName)
{
    struct Row
    {
        QString in, out;
    } rows[] = {
        {QStringLiteral("A/B"), QStringLiteral("Ａ／Ｂ")},
        {QStringLiteral("C:\\x"), QStringLiteral("Ｃ：￥ｘ")},
        {QStringLiteral("abc def"), QStringLiteral("abc def")},
        {QStringLiteral("ｶﾞ a;b"), QStringLiteral("ガ　ａ；ｂ")},
        {QStringLiteral("山田\"太郎\""), QStringLiteral("山田＂太郎＂")},
    };
    // Once a name holds a character that must change, every ASCII and half-width character in it
    // is widened, so "A/B" gives full-width A, slash and B and ｶﾞ becomes one ガ. A name with
    // nothing to change, like "abc def", stays as it is.
    for (const Row &r : rows)
        EXPECT_EQ(MakeSafeName(r.in), r.out) << r.in.toStdString();
}

TEST(RecordNames, NewRecordFileName)
{
    struct Row
    {
        const char *what;
        QString name1;
        QStringList files;
        QString expected;
    } rows[] = {
        {"no match", QStringLiteral("山田"), {on(QStringLiteral("田中"))}, on(QStringLiteral("山田"))},
        {"longer name matches",
         QStringLiteral("山田"),
         {on(QStringLiteral("山田太郎"))},
         on(QStringLiteral("山田   1"))},
        {"numbered after the last match",
         QStringLiteral("田中"),
         {on(QStringLiteral("田中")), on(QStringLiteral("田中   1"))},
         on(QStringLiteral("田中   2"))},
        {"digits at the end of the name",
         QStringLiteral("ABC"),
         {on(QStringLiteral("ABC2019"))},
         on(QStringLiteral("ABC2020"))},
        {"name of digits", QStringLiteral("12"), {on(QStringLiteral("12"))}, on(QStringLiteral("12  13"))},
        {"a number taken under the other mark is skipped",
         QStringLiteral("山田"),
         {on(QStringLiteral("山田   2")), off(QStringLiteral("山田")), off(QStringLiteral("山田   1"))},
         on(QStringLiteral("山田   3"))},
        {"five digits", QStringLiteral("X"), {on(QStringLiteral("X9999"))}, on(QStringLiteral("X10000"))},
    };
    // A name is taken when an existing entry starts with it under either mark, so 山田太郎 blocks 山田.
    // A number goes after the highest one used, right-aligned in four characters: "   1", "  13".
    // A name ending in digits is incremented instead, and X9999 grows to X10000. The result takes
    // the checked mark.
    for (const Row &r : rows)
        EXPECT_EQ(NewRecordFileName(r.name1, r.files), r.expected) << r.what;
    // When the third argument is the entry's current name, that name comes back unchanged even
    // though the list holds it.
    EXPECT_EQ(NewRecordFileName(QStringLiteral("山田"), {off(QStringLiteral("山田"))}, off(QStringLiteral("山田"))),
              off(QStringLiteral("山田")));
    // Keeps names that are the given name under either mark, with or without a number after it, in
    // their given order; 中田 does not match.
    EXPECT_EQ(matchingFileNames(QStringLiteral("田中"), {on(QStringLiteral("田中")), on(QStringLiteral("中田")),
                                                         off(QStringLiteral("田中   1"))}),
              (QStringList{on(QStringLiteral("田中")), off(QStringLiteral("田中   1"))}));
}

TEST(RecordNames, SetCheckMarkRenamesUnlessTheTwinExists)
{
    testsupport::TempDir dir;
    dir.writeBytes(off(QStringLiteral("A")), "a");
    dir.writeBytes(off(QStringLiteral("B")), "b");
    dir.writeBytes(on(QStringLiteral("B")), "B");
    dir.writeBytes(QStringLiteral("xC"), "c");
    const QString folder = dir.path(QString()).chopped(1);
    // The content moves to the checked name, and the unchecked name no longer exists.
    EXPECT_EQ(SetCheckMark(folder, off(QStringLiteral("A")), kChecked), MarkResult::Renamed);
    EXPECT_EQ(dir.readBytes(on(QStringLiteral("A"))), QByteArray("a"));
    EXPECT_FALSE(QFileInfo::exists(dir.path(off(QStringLiteral("A")))));
    // The name under the target mark already exists, so nothing is renamed and both files keep
    // their content.
    EXPECT_EQ(SetCheckMark(folder, off(QStringLiteral("B")), kChecked), MarkResult::Clash);
    EXPECT_EQ(dir.readBytes(on(QStringLiteral("B"))), QByteArray("B"));
    EXPECT_EQ(dir.readBytes(off(QStringLiteral("B"))), QByteArray("b"));
    // A name with no mark, or one that already carries the asked mark, is left alone.
    EXPECT_EQ(SetCheckMark(folder, QStringLiteral("xC"), kChecked), MarkResult::Unchanged);
    EXPECT_EQ(SetCheckMark(folder, on(QStringLiteral("A")), kChecked), MarkResult::Unchanged);
}

TEST(RecordNames, ListOrderPutsCheckedFirst)
{
    testsupport::TempDir dir;
    for (const QString &n :
         {off(QStringLiteral("あ")), on(QStringLiteral("い")), on(QStringLiteral("あ")), QStringLiteral("zz")})
        dir.writeBytes(n, "x");
    QDir().mkdir(dir.path(QStringLiteral("sub")));
    // The subfolder is left out; the unmarked name sorts first, then the checked entries, then the
    // unchecked ones.
    EXPECT_EQ(ListGroupFolder(dir.path(QString()).chopped(1)),
              (QStringList{QStringLiteral("zz"), on(QStringLiteral("あ")), on(QStringLiteral("い")),
                           off(QStringLiteral("あ"))}));
    // Joins root, Tiv_Data, Gro plus the group number, and the file name.
    EXPECT_EQ(EntryPath(QStringLiteral("/h/"), 3, on(QStringLiteral("あ"))),
              QStringLiteral("/h/Tiv_Data/Gro3/") + on(QStringLiteral("あ")));
}

TEST(RecordNames, NativeListingOfAnOpenFolderTakesWhatTheListTakes)
{
    testsupport::TempDir dir;
    for (const QString &n :
         {off(QStringLiteral("あ")), on(QStringLiteral("い")), QStringLiteral("zz"), QStringLiteral(".hidden")})
        dir.writeBytes(QStringLiteral("g/") + n, "x");
    QDir().mkdir(dir.path(QStringLiteral("g/sub")));
    const QString folder = dir.path(QStringLiteral("g"));
    // The native listing takes an open folder descriptor and returns raw names. Decoded and sorted
    // with listOrderLess, they must equal ListGroupFolder, which leaves out .hidden and the
    // subfolder, giving three names.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    auto listed = [fd] {
        QStringList names;
        for (const QByteArray &n : ListGroupFolderNative(fd))
            names.append(QFile::decodeName(n));
        std::sort(names.begin(), names.end(), listOrderLess);
        return names;
    };
    EXPECT_EQ(listed(), ListGroupFolder(folder));
    EXPECT_EQ(listed().size(), 3);
    // The folder stays open and lists the same again.
    EXPECT_EQ(listed(), ListGroupFolder(folder));
    ::close(fd);
    // An invalid descriptor gives an empty list.
    EXPECT_TRUE(ListGroupFolderNative(-1).empty());
}

TEST(RecordNames, GroupListingDecodesAndOrdersEveryKindOfNameAsQtDoes)
{
    // The listing decodes plain UTF-8 names itself and sorts by number keys: each name must
    // come out as QFile::decodeName gives it, in listOrderLess order.
    testsupport::TempDir dir;
    QDir().mkpath(dir.path(QStringLiteral("g")));
    const QByteArray folder = QFile::encodeName(dir.path(QStringLiteral("g")));
    const QByteArray names[] = {
        QFile::encodeName(on(QStringLiteral("佐藤太郎12"))),
        QFile::encodeName(on(QStringLiteral("佐藤太郎123"))),
        QFile::encodeName(on(QStringLiteral("佐藤太郎1"))),
        QFile::encodeName(off(QStringLiteral("佐藤太郎12"))),
        QFile::encodeName(on(QStringLiteral("佐藤"))),
        QFile::encodeName(on(QStringLiteral("佐藤太郎12a"))),
        QFile::encodeName(on(QStringLiteral("𠮷野家"))),     // a surrogate pair: before U+E000 and above
        QFile::encodeName(on(QStringLiteral("ｱｲｳ"))),        // half-width kana, U+FF71
        QFile::encodeName(on(QStringLiteral("\uE000私用"))), // private use
        QByteArray("abc"),
        QByteArray("ab"),
        QByteArray("abcdefghij"),
        QByteArray("abcdefghi"),
        QByteArray("B"),
        QByteArray("\xEF\xBB\xBF"
                   "bom"),              // a byte order mark
        QByteArray("bad\xFF\xFEname"),  // not UTF-8
        QByteArray("cut\xE4\xBD"),      // a sequence cut short
        QByteArray("over\xC0\xAFlong"), // an overlong slash
        QByteArray("non\xEF\xBF\xBE"
                   "char"),                  // U+FFFE
        QByteArray("sur\xED\xA0\x80rogate"), // an encoded surrogate
    };
    for (const QByteArray &n : names) {
        // O_EXCL makes creation fail if a name already exists, so every name above must differ as
        // bytes.
        const int fd = ::open(QByteArray(folder + '/' + n).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << n.toStdString();
        ::close(fd);
    }
    QStringList expected;
    for (const QByteArray &n : names)
        expected.append(QFile::decodeName(n));
    // The expected list uses Qt's decoding and the shared order, so names that are not valid UTF-8
    // must come out just as Qt decodes them.
    std::sort(expected.begin(), expected.end(), listOrderLess);
    EXPECT_EQ(ListGroupFolder(QFile::decodeName(folder)), expected);
}

TEST(RecordNames, GroupOfEntryPathReadsTheGroupFolder)
{
    const QString root = QStringLiteral("/h/");
    const struct
    {
        QString path;
        int group;
    } cases[] = {
        {EntryPath(root, 0, on(QStringLiteral("山田"))), 0},
        {EntryPath(root, 12, on(QStringLiteral("山田"))), 12},
        {EntryPath(root, 59, off(QStringLiteral("a/b"))), -1}, // a name never holds a "/"
        {EntryPath(root, 59, off(QStringLiteral("ab"))), 59},
        {QStringLiteral("/h/Tiv_Data/Gro60/") + on(QStringLiteral("A")), -1},
        {QStringLiteral("/h/Tiv_Data/Gro03/") + on(QStringLiteral("A")), -1},
        {QStringLiteral("/h/Tiv_Data/Gro3/"), -1},
        {QStringLiteral("/x/Tiv_Data/Gro3/") + on(QStringLiteral("A")), -1},
        {QStringLiteral("/h/Tiv_Data/Grox/") + on(QStringLiteral("A")), -1},
        {QString(), -1},
    };
    // Only root/Tiv_Data/GroN/name yields N, where N has no leading zero, lies between 0 and 59,
    // and the name holds no further slash; every other path, including an empty one, gives -1.
    for (const auto &c : cases)
        EXPECT_EQ(GroupOfEntryPath(root, c.path), c.group) << c.path.toStdString();
}

TEST(RecordNames, ANewEntryTakesTheNextFreeNameWhenItsNameWasTaken)
{
    testsupport::TempDir dir;
    const QString folder = dir.path(QString());
    dir.writeBytes(QStringLiteral("■  山田"), "theirs");
    dir.writeBytes(QStringLiteral("□  山田   1"), "declined");
    QString written;
    // The caller listed the folder before the other entries appeared.
    ASSERT_EQ(CreateRecordFile(folder, QStringLiteral("山田"), QStringLiteral("■  山田"), "mine", &written), 0);
    EXPECT_EQ(written, QStringLiteral("■  山田   2"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("■  山田")), QByteArray("theirs"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("□  山田   1")), QByteArray("declined"));
    EXPECT_EQ(dir.readBytes(QStringLiteral("■  山田   2")), QByteArray("mine"));
    // Asking again for the name just written moves on to 3.
    ASSERT_EQ(CreateRecordFile(folder, QStringLiteral("山田"), QStringLiteral("■  山田   2"), "again", &written), 0);
    EXPECT_EQ(written, QStringLiteral("■  山田   3"));
}

TEST(RecordNames, LongNamesAreCutAtACharacterBoundary)
{
    struct Case
    {
        const char *why;
        QString name;
        QString fitted;
    } cases[] = {
        {"short stays", QStringLiteral("山田"), QStringLiteral("山田")},
        {"ASCII", QString(300, QLatin1Char('a')), QString(kMaxNamePartBytes, QLatin1Char('a'))},
        {"three-byte kana", QString(100, QChar(u'あ')), QString(kMaxNamePartBytes / 3, QChar(u'あ'))},
        {"a surrogate pair is never split", QStringLiteral("a") + QString(78, QChar(u'あ')) + QStringLiteral("😀😀😀"),
         QStringLiteral("a") + QString(78, QChar(u'あ')) + QStringLiteral("😀")},
        {"a base and its combining mark stay together", QString(79, QChar(u'あ')) + QStringLiteral("か\u3099"),
         QString(79, QChar(u'あ'))},
    };
    // The cut falls on a whole character, keeps a surrogate pair whole and drops a base with its
    // combining mark rather than split them. With these inputs, "a" plus 78 あ take 235 bytes and
    // one emoji brings that to 239, but a second emoji would not fit. Likewise 79 あ take 237
    // bytes, and adding か with its mark would need 243, so both are dropped.
    for (const Case &c : cases) {
        const QString fitted = fittedNamePart(c.name);
        EXPECT_EQ(fitted, c.fitted) << c.why;
        EXPECT_LE(QFile::encodeName(fitted).size(), kMaxNamePartBytes) << c.why;
    }
}
