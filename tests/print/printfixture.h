/*
 * Supplies the fakes that print layout tests drive. person builds a complete address record.
 * MemorySource answers the print job's list and entry queries from its own fields and records what
 * the job did to it. RecordingChooser either hands back its RecordingPrinter or cancels. A test
 * fills MemorySource through add and picks the listing with sorted and sortedShown. Afterwards it
 * reads opened, refreshes and busy, along with the chooser's calls and lastRequest, to check what
 * was asked and in what order.
 */
#pragma once
// A print job's surroundings for layout tests: entries kept in memory, a printer dialog that
// answers from the test, and a recording printer.
#include "print/printjob.h"
#include "print/testing/recordingprinter.h"
#include "store/recordnames.h"

#include <QMap>

namespace printtest {

// Every field a label prints gets a value, but only name1 and address1 vary, so two records differ
// only where a test asks them to.
inline store::AddressRecord person(const QString &name1, const QString &address1 = QStringLiteral("東京都千代田区1-1"))
{
    store::AddressRecord r;
    r[store::PostalCode] = QStringLiteral("100-0001");
    r[store::Address1] = address1;
    r[store::Address2] = QStringLiteral("2F");
    r[store::Company] = QStringLiteral("株式会社テスト");
    r[store::Name1] = name1;
    r[store::Phone1] = QStringLiteral("03-1111-2222");
    r[store::Phone2] = QStringLiteral("090-3333-4444");
    return r;
}

class MemorySource : public print::PrintSource
{
public:
    QStringList files;
    QStringList sorted;
    bool sortedShown = false;
    QMap<QString, store::AddressRecord> records;
    store::AddressRecord editor;
    QString group = QStringLiteral("友人");
    QStringList opened; // entries opened, in order
    int refreshes = 0;
    bool busy = false;

    // Adds an entry "■name" (marked) or "□name" with its record.
    void add(const QString &name, bool marked, const store::AddressRecord &r)
    {
        // The stored key carries the mark prefix, so files and records share one key; adding the
        // same name and mark twice lists it twice while the map keeps only the later record.
        const QString entry = QString(marked ? store::kChecked : store::kUnchecked) + name;
        files.push_back(entry);
        records.insert(entry, r);
    }

    void refresh() override { ++refreshes; }
    QStringList fileList() const override { return files; }
    // The sorted list is returned only while sortedShown is set; otherwise the listing is the
    // insertion order kept in files.
    QStringList shownList() const override { return sortedShown ? sorted : files; }
    QStringList sortedList() const override { return sorted; }
    store::AddressRecord openEntry(const QString &entry) override
    {
        opened.push_back(entry);
        // editorRecord returns whatever was opened last, and an entry not in records yields an
        // empty record because QMap::value falls back to a default.
        editor = records.value(entry);
        return editor;
    }
    store::AddressRecord readEntry(const QString &entry) const override { return records.value(entry); }
    store::AddressRecord editorRecord() const override { return editor; }
    QString groupName() const override { return group; }
    void setBusy(bool b) override { busy = b; }
};

class RecordingChooser : public print::PrinterChooser
{
public:
    print::testing::RecordingPrinter printer;
    bool cancel = false;
    int startPosition = 1;
    int calls = 0;
    print::PrintRequest lastRequest;

    print::PrinterChoice ChoosePrinter(const print::PrintRequest &request) override
    {
        ++calls;
        lastRequest = request;
        // A cancel returns a default-built choice rather than one pointing at printer, after still
        // counting the call and keeping the request.
        if (cancel)
            return {};
        print::PrinterChoice c;
        // The choice points at this object's own printer, so the chooser must outlive any job
        // printing through it.
        c.printer = &printer;
        c.startPosition = startPosition;
        return c;
    }
};

} // namespace printtest
