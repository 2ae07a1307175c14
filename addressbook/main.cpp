// tivr, the address book.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "addressbook/ui/listwiring.h"
#include "addressbook/ui/mainwindow.h"
#include "platform/firstpaint.h"
#include "platform/folders.h"
#include "platform/realdesktop.h"
#include "platform/realprompter.h"
#include "platform/sessionend.h"
#include "platform/singleinstance.h"
#include "platform/translation.h"
#include "store/datafolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::installJapaneseTranslation(app);

    // A second copy ends at once, without a window or a message.
    platform::SingleInstance single(QStringLiteral("tivr"));
    if (!single.isFirst())
        return 0;

    platform::RealPrompter prompter;
    platform::RealDesktop desktop;
    addressbook::AddressBook book(prompter, desktop);
    book.setExchangeFolder(store::ResolveExchangeFolder(platform::applicationDataFolder(),
                                                        platform::programFolder(), platform::driveRoot()));
    book.setDataRoot(store::ResolveDataRoot(platform::driveRoot(), store::QzPathRule::WholeLine));

    addressbook::ListActions listActions(book);
    addressbook::ui::MainWindow window(book);
    addressbook::ui::ListWiring listWiring(window, listActions);
    prompter.setParent(&window);
    if (!window.startUp(app.arguments().mid(1)))
        return 1;
    platform::reportFirstPaint(window);
    window.show();
    platform::closeOnSessionEnd(window);
    return app.exec();
}
