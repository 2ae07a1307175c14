/*
 * Builds the fixture in a fixed order. The AddressBook is tied to the scripted prompter and the
 * recording desktop, pointed at a temporary data root and exchange folder, and given its record
 * files before any window exists. open() then builds MainWindow and PrintWiring, starts the window
 * up, waits until it is exposed and shows the print menu, so a test arranges its data and queued
 * answers first. It then drives controls found by object name through child(), releaseItem() and
 * whenDialogShows(), and reads what reached the recording printers with printedTexts().
 */
#pragma once
// The real main window with its print menu over a small data folder of three entries (two
// marked), a scripted prompter, a recording desktop and recording printers.
#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/printwiring.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "print/testing/recordingprinter.h"
#include "print/ui/formprt.h"
#include "store/datafolder.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace printmenutest {

using namespace addressbook;
using addressbook::ui::MainWindow;
using platform::Prompter;
using Item = print::testing::RecordedItem;

class PrintMenuTest : public ::testing::Test
{
protected:
    // book takes prompter and desktop by reference; both are declared above it and so are built
    // before it and destroyed after it.
    PrintMenuTest() : book(prompter, desktop)
    {
        book.setDataRoot(dir.root());
        book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
        // The folder is made from exchangeFolder() as read back after the set, so it is the path
        // the book itself will use.
        QDir().mkpath(book.exchangeFolder());
        store::EnsureDataLayout(dir.root());
        // Each entry gets postal code 100-0001 and the given Name1 in group 0.
        add(QStringLiteral("■青木  一郎"), QStringLiteral("青木一郎"));
        add(QStringLiteral("□井上  二郎"), QStringLiteral("井上二郎"));
        add(QStringLiteral("■上田  三郎"), QStringLiteral("上田三郎"));
        // One printer named Office, which is also the current one.
        printers.names = {QStringLiteral("Office")};
        printers.current = QStringLiteral("Office");
    }
    void add(const QString &entry, const QString &name1)
    {
        store::AddressRecord r;
        r[store::PostalCode] = QStringLiteral("100-0001");
        r[store::Name1] = name1;
        // A failed write stops only add(); the constructor goes on with the next entry, and the
        // test is still marked failed.
        ASSERT_TRUE(store::WriteRecordFile(store::EntryPath(dir.root(), 0, entry), r).ok());
    }
    void open()
    {
        // wiring is declared after window, so it is destroyed first and never outlives the window
        // it was built over.
        window = std::make_unique<MainWindow>(book);
        wiring = std::make_unique<ui::PrintWiring>(*window, printers);
        ASSERT_TRUE(window->startUp({}));
        window->show();
        // The print menu is shown only after the window is exposed on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->showPrintMenu();
    }
    template <class T = QWidget> T *child(const QString &name) const
    {
        // On a miss the name is logged as a failure but null is still returned, so callers must
        // check it, as releaseItem does.
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Presses a button of the printer dialog when it comes up.
    void whenDialogShows(const char *button)
    {
        // A zero-delay timer fires on the next pass of an event loop, so the click lands once the
        // code that shows the dialog has handed control back to one. If no FormPrt or no button of
        // that name exists then, nothing happens and the timer does not fire again. Tying it to
        // the window drops it if the window goes first.
        QTimer::singleShot(0, window.get(), [this, button] {
            if (auto *f = window->findChild<print::ui::FormPrt *>())
                if (auto *b = f->findChild<QPushButton *>(QString::fromLatin1(button)))
                    b->click();
        });
    }
    void releaseItem(int i)
    {
        QWidget *b = child(QStringLiteral("CommandVApp_") + QString::number(i));
        ASSERT_NE(b, nullptr);
        // Press and release are sent as two separate events at the button's centre.
        QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
        QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    }
    QStringList printedTexts() const
    {
        QStringList r;
        // Only the job's text items are gathered, in the order they were recorded.
        for (const Item &it : printers.job.texts())
            r << it.text;
        return r;
    }

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    print::testing::RecordingPrinterSystem printers;
    AddressBook book;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ui::PrintWiring> wiring;
};

} // namespace printmenutest
