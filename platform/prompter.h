#pragma once
// Every question and message the programs put to the user goes through this interface, so the
// logic can be driven by tests with a scripted double and by the program with real dialogs.
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

class Prompter
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    // YesNoDefaultNo: Yes and No with No as the default button, for questions whose Yes
    // destroys something (replacing a file).
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;

    // A modal message box. Returns the button the user pressed (Ok for a plain box; closing a
    // Yes/No box without answering counts as No).
    virtual Answer message(Icon icon, const QString &title, const QString &text, Buttons buttons = Buttons::Ok) = 0;

    // A modal input box. nullopt when the user cancels.
    virtual std::optional<QString> input(const QString &title, const QString &prompt, const QString &initial = {}) = 0;

    // Open and save dialogs. The filter uses the "caption|*.a;*.b|caption|*.c" form of the
    // older programs. An empty result means the user cancelled.
    virtual QString openFileName(const QString &title, const QString &initialPath, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &initialPath, const QString &filter) = 0;

    // Convenience forms used everywhere.
    void inform(const QString &title, const QString &text) { message(Icon::Information, title, text); }
    void warn(const QString &title, const QString &text) { message(Icon::Warning, title, text); }
    bool askYesNo(const QString &title, const QString &text, Icon icon = Icon::Question)
    {
        return message(icon, title, text, Buttons::YesNo) == Answer::Yes;
    }
};

// Turns "caption|*.a;*.b|caption2|*.c" into Qt's "caption (*.a *.b);;caption2 (*.c)".
QString qtFileFilter(const QString &vbFilter);

} // namespace platform
