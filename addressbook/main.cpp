// tivr, the address book.
#include "addressbook/addressbook.h"
#include "addressbook/listactions.h"
#include "addressbook/listingprefetch.h"
#include "addressbook/printcommand.h"
#include "addressbook/singlecopy.h"
#include "addressbook/ui/listwiring.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/postalwiring.h"
#include "addressbook/ui/printwiring.h"
#include "platform/firstpaint.h"
#include "platform/folders.h"
#include "platform/fontwarmup.h"
#include "platform/realdesktop.h"
#include "platform/realprompter.h"
#include "platform/sessionclose.h"
#include "platform/singleinstance.h"
#include "platform/translation.h"
#include "print/qtprinters.h"
#include "store/datafolder.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // "tivr print ...": the batch print, without a window and beside a running copy.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (addressbook::isPrintCommand(arguments))
        return addressbook::runPrintCommandLine(argc, argv);

    // The font configuration is read on a second thread while the application connects to the
    // display; it is waited for before anything can end the program.
    platform::FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    fontConfig.wait();
    platform::installJapaneseTranslation(app);

    // A second copy ends at once, without a window or a message (handing on a "vapp5" entry).
    const auto single = addressbook::claimSingleCopy(app.arguments().mid(1));
    if (!single)
        return 0;

    // The entry names of the group start-up opens are read while the window is built.
    const QString dataRoot = store::ResolveDataRoot(platform::driveRoot());
    addressbook::ListingPrefetch listing;
    listing.start(dataRoot);

    platform::RealPrompter prompter;
    platform::RealDesktop desktop;
    addressbook::AddressBook book(prompter, desktop);
    book.setExchangeFolder(store::ResolveExchangeFolder(platform::applicationDataFolder(), platform::programFolder(),
                                                        platform::driveRoot()));
    book.setDataRoot(dataRoot);
    book.setFolderLister([&listing](const QString &folder) { return listing.list(folder); });

    addressbook::ListActions listActions(book);
    addressbook::ui::MainWindow window(book);
    addressbook::ui::ListWiring listWiring(window, listActions);
    print::QtPrinterSystem printers;
    addressbook::ui::PrintWiring printWiring(window, printers);
    addressbook::ui::PostalWiring postalWiring(window);
    prompter.setParent(&window);
    if (!window.startUp(app.arguments().mid(1)))
        return 1;
    platform::reportFirstPaint(window);
    window.show();
    platform::closeOnSessionEnd(window);
    return app.exec();
}
