#pragma once
// kolvo's command line: export, import, paste and template without a window and without
// questions. It runs the same operations as the window, answering their questions itself.
#include "platform/prompter.h"
#include "tool/progress.h"
#include "tool/toolsession.h"

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace tool {

enum class OnMatch { Number, Overwrite };

// Answers the operations' questions without a person: the start question Yes, a question about
// a namesake Yes with OnMatch::Overwrite (else No), any other question No. Notices go to out,
// warnings to err. The command line's own import says beforehand what to do with namesakes
// (ImportOptions) and is not asked.
class CommandLinePrompter : public platform::Prompter, public ProgressSink
{
public:
    CommandLinePrompter(OnMatch onMatch, QTextStream &out, QTextStream &err) : onMatch_(onMatch), out_(out), err_(err)
    {
    }

    Answer message(Icon icon, const QString &title, const QString &text, Buttons buttons) override;
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }

    // When standard output carries data, the notices go to standard error too.
    void setNoticesToStandardError(bool on) { noticesToErr_ = on; }

private:
    OnMatch onMatch_;
    QTextStream &out_;
    QTextStream &err_;
    bool noticesToErr_ = false;
};

// Whether kolvo's arguments (without the program name) ask for the command line. Qt's own
// options ("-platform ...") leave the window to start.
bool isCommandLine(const QStringList &arguments);

QString commandLineHelp();

// Runs the command line; returns the exit status: 0 when everything was done (every row
// stored), 1 when a row failed or the run stopped, 2 for wrong arguments.
// readInput gives standard input's bytes for "paste".
int runCommandLine(const QStringList &arguments, const ToolPlaces &places, QTextStream &out, QTextStream &err,
                   const std::function<QByteArray()> &readInput);

} // namespace tool
