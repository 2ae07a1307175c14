/*
 * Shared helpers for the tool's tests. They print QString and QStringList as text in gtest
 * failures, make a data root with the tool's layout, build a sample record and write it into a
 * group folder, and read every file of a folder with its bytes. They also build the CP932 CR LF
 * bytes that an import writes, and hand out one shared progress sink. The tests call makeDataRoot
 * first, since putRecord writes into the group folders it makes.
 */
#pragma once
// Small data folders for the tool's tests.
#include "platform/testing/scriptedprompter.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"
#include "tool/progress.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

// Readable failures: QString and QStringList print as text.
inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << s.toStdString();
}
// gtest looks up PrintTo to print values in failure messages; the quotes show empty and blank
// strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// The elements are joined with '|' so that their borders show.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << l.join(QLatin1Char('|')).toStdString();
}

namespace tooltest {

using testsupport::cp932;
using Icon = platform::Prompter::Icon;
using Buttons = platform::Prompter::Buttons;
using Answer = platform::Prompter::Answer;

// A data root with the tool's layout.
inline QString makeDataRoot(const testsupport::TempDir &dir, const QString &sub = QStringLiteral("data"))
{
    // The root ends with '/', the form the store calls receive throughout the tests.
    const QString root = dir.path(sub) + QLatin1Char('/');
    QDir().mkpath(root);
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; the test
    // goes on and its later checks show the effect.
    EXPECT_TRUE(store::EnsureDataLayout(root, store::Layout::Tool));
    return root;
}

// Postal code, address and phone are fixed; only the name and the two memos vary.
inline store::AddressRecord record(const QString &name1, const QString &memo1 = {}, const QString &memo2 = {})
{
    store::AddressRecord r;
    r[store::Name1] = name1;
    r[store::PostalCode] = QStringLiteral("100-0001");
    r[store::Address1] = QStringLiteral("東京都千代田区千代田1-1");
    r[store::Phone1] = QStringLiteral("03-1234-5678");
    r[store::Memo1] = memo1;
    r[store::Memo2] = memo2;
    return r;
}

inline void putRecord(const QString &root, int group, const QString &fileName, const store::AddressRecord &r)
{
    // In a void helper, ASSERT returns from the helper only; the calling test still fails and goes
    // on running.
    ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(root, group, fileName), r).ok());
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a comparison shows which file it was.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// Every entry of a folder (hidden ones too) with its bytes.
inline QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    QMap<QString, QByteArray> out;
    // Hidden files are listed too, so a leftover temporary file would show up as an extra key.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &n : names)
        out.insert(n, readAll(folder + QLatin1Char('/') + n));
    return out;
}

// The record file bytes an import writes, from its lines.
inline QByteArray crlfBytes(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += cp932(l) + "\r\n";
    return out;
}

inline tool::ProgressSink &noProgress()
{
    // One static sink is shared by every test.
    static tool::ProgressSink sink;
    return sink;
}

} // namespace tooltest
