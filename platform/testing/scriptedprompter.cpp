/*
 * Answers Prompter calls in a test from a queue of scripted answers, taken strictly in order
 * whatever kind of call they were queued for. Each call is first recorded in calls_. When the
 * queue is empty, take reports a non-fatal test failure, and the call falls back to a refusing
 * result so the code under test runs on.
 */
#include "platform/testing/scriptedprompter.h"

#include <gtest/gtest.h>

namespace platform::testing {

std::vector<QString> ScriptedPrompter::messageTexts() const
{
    std::vector<QString> out;
    for (const Call &c : calls_)
        if (c.kind == Call::Message)
            out.push_back(c.text);
    return out;
}

bool ScriptedPrompter::take(QVariantAnswer &out, const Call &call)
{
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected prompt: " << call.title.toStdString() << " / " << call.text.toStdString();
        return false;
    }
    out = answers_.front();
    answers_.pop_front();
    return true;
}

Prompter::Answer ScriptedPrompter::message(Icon icon, const QString &title, const QString &text, Buttons buttons)
{
    // The hook runs before this box is recorded, so calls() does not yet hold it.
    if (onMessage)
        onMessage();
    calls_.push_back(Call{Call::Message, icon, title, text, buttons, {}});
    if (buttons == Buttons::Ok)
        return Answer::Ok; // a plain notice needs no scripted answer
    QVariantAnswer a;
    if (!take(a, calls_.back()))
        return buttons == Buttons::Ok ? Answer::Ok : (buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No);
    return a.answer;
}

std::optional<QString> ScriptedPrompter::input(const QString &title, const QString &prompt, const QString &initial)
{
    // Input calls keep the prompt in text and the initial value in filter; the file calls keep the
    // initial path in text.
    calls_.push_back(Call{Call::Input, Icon::None, title, prompt, Buttons::OkCancel, initial});
    QVariantAnswer a;
    if (!take(a, calls_.back()) || a.cancelled)
        return std::nullopt;
    return a.text;
}

QString ScriptedPrompter::openFileName(const QString &title, const QString &initialPath, const QString &filter)
{
    calls_.push_back(Call{Call::OpenFile, Icon::None, title, initialPath, Buttons::OkCancel, filter});
    QVariantAnswer a;
    if (!take(a, calls_.back()))
        return {};
    return a.text;
}

QString ScriptedPrompter::saveFileName(const QString &title, const QString &initialPath, const QString &filter)
{
    calls_.push_back(Call{Call::SaveFile, Icon::None, title, initialPath, Buttons::OkCancel, filter});
    QVariantAnswer a;
    if (!take(a, calls_.back()))
        return {};
    return a.text;
}

} // namespace platform::testing
