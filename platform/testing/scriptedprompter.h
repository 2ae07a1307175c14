#pragma once
// Test double for Prompter: records every call with its exact icon, title, text and buttons,
// and answers from a script. A call that the script did not expect fails the running test.
#include "platform/prompter.h"

#include <deque>
#include <functional>
#include <vector>

namespace platform::testing {

class ScriptedPrompter : public Prompter
{
public:
    struct Call
    {
        enum Kind { Message, Input, OpenFile, SaveFile } kind;
        Icon icon = Icon::None;
        QString title;
        QString text;
        Buttons buttons = Buttons::Ok;
        QString filter;
    };

    // Queue answers in the order the calls will come. Plain Ok boxes take no queued answer;
    // they are recorded like every other call.
    void answer(Answer a) { answers_.push_back(QVariantAnswer{a, {}, false}); }
    void answerInput(const QString &text) { answers_.push_back(QVariantAnswer{Answer::Ok, text, false}); }
    void cancelInput() { answers_.push_back(QVariantAnswer{Answer::Cancel, {}, true}); }
    void answerFile(const QString &path) { answers_.push_back(QVariantAnswer{Answer::Ok, path, false}); }

    // Runs as each message box comes up, before it is answered: a test can look at the program's
    // state at that moment.
    std::function<void()> onMessage;

    const std::vector<Call> &calls() const { return calls_; }
    std::vector<QString> messageTexts() const;
    const Call &last() const { return calls_.back(); }
    bool exhausted() const { return answers_.empty(); }
    void clear()
    {
        calls_.clear();
        answers_.clear();
    }

    Answer message(Icon icon, const QString &title, const QString &text, Buttons buttons) override;
    std::optional<QString> input(const QString &title, const QString &prompt, const QString &initial) override;
    QString openFileName(const QString &title, const QString &initialPath, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &initialPath, const QString &filter) override;

private:
    struct QVariantAnswer
    {
        Answer answer;
        QString text;
        bool cancelled;
    };
    bool take(QVariantAnswer &out, const Call &call);

    std::deque<QVariantAnswer> answers_;
    std::vector<Call> calls_;
};

} // namespace platform::testing
