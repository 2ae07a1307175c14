// kolvo: with a command it works on the command line without a window; without one it opens
// the import/export window.
#include "platform/realdesktop.h"
#include "platform/realprompter.h"
#include "platform/sessionend.h"
#include "platform/translation.h"
#include "tool/commandline.h"
#include "tool/toolsession.h"
#include "tool/ui/toolwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    platform::stopRunsOnSessionEnd();
    QStringList arguments;
    // argv[0], the program name, is skipped, and the arguments are decoded from the local 8-bit
    // encoding only to choose between the command line and the window.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (tool::isCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // The command line gets the application's own argument list, again without the program
        // name, and gets standard input only through this callback, so the input is read only when
        // the callback is called.
        return tool::runCommandLine(app.arguments().mid(1), tool::systemPlaces(), out, err, [] {
            QFile in;
            // A standard input that cannot be opened reads as empty bytes, not as an error.
            if (!in.open(stdin, QIODevice::ReadOnly))
                return QByteArray();
            return in.readAll();
        });
    }
    // Only the window run creates a QApplication and installs the Japanese translation; the
    // command-line run needs only a QCoreApplication.
    QApplication app(argc, argv);
    platform::installJapaneseTranslation(app);
    platform::RealPrompter prompter;
    platform::RealDesktop desktop;
    tool::ui::ToolWindow window(tool::systemPlaces(), prompter, desktop);
    prompter.setParent(&window);
    window.show();
    return app.exec();
}
