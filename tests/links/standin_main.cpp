// A stand-in for a family program's window in end-to-end tests: listens for window signals to
// the title given and appends each one to a log file ("front" for a request to come forward).
// Usage: signal_standin TITLE LOGFILE
#include "platform/windowsignal.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 64;
    auto log = [path = args[2]](const QByteArray &line) {
        QFile f(path);
        if (f.open(QIODevice::Append))
            f.write(line + '\n');
    };
    platform::SignalReceiver receiver;
    receiver.onSignal = [&](const QByteArray &text) { log(text); };
    receiver.onFront = [&] { log("front"); };
    if (!receiver.listen(args[1]))
        return 1;
    log("listening " + QByteArray::number(QCoreApplication::applicationPid()));
    return app.exec();
}
