/*
 * Turns two of the window's command buttons into mail actions. Each press builds a fresh
 * links::MailEnvironment from the book and the program folder, then hands it to the links mail
 * routine. The environment's callbacks capture the book by reference, so they read the current
 * group, folder and editor record when the mail code calls them, not when the button was pressed.
 */
#include "addressbook/ui/mailwiring.h"

#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "links/mail.h"
#include "platform/folders.h"

namespace addressbook::ui {

namespace {

links::MailEnvironment environment(AddressBook &book, const QString &programFolder)
{
    links::MailEnvironment env{book.prompter(), book.desktop(), programFolder, book.exchangeFolder()};
    env.currentGroup = [&book] { return book.currentGroup(); };
    env.groupFolder = [&book] { return book.groupFolder(); };
    // Rereading refreshes the counts first, then returns the list the mail code works on.
    env.rereadEntries = [&book] {
        book.RefreshCounts();
        return book.fileG();
    };
    env.editorRecord = [&book] { return book.editor(); };
    env.busy = [&book](bool on) { on ? book.beginBusy() : book.endBusy(); };
    return env;
}

} // namespace

MailWiring::MailWiring(MainWindow &window)
    : QObject(&window), window_(window), book_(window.book()), programFolder_(platform::programFolder())
{
    setObjectName(QStringLiteral("MailWiring"));
    connect(&window_, &MainWindow::commandOpReleased, this, [this](int index, Qt::MouseButton) {
        if (index == 12)
            broadcast();
        else if (index == 21)
            mailEntry();
    });
}

void MailWiring::broadcast()
{
    links::MailEnvironment env = environment(book_, programFolder_);
    links::BroadcastMail(env);
}

void MailWiring::mailEntry()
{
    links::MailEnvironment env = environment(book_, programFolder_);
    links::SingleMail(env);
}

} // namespace addressbook::ui
