/*
 * Declares the Prompter backed by real dialogs. It keeps a widget pointer as the parent of every
 * dialog it opens, set at construction or replaced by setParent.
 */
#pragma once
#include "platform/prompter.h"

class QWidget;

namespace platform {

// Real dialogs: QMessageBox, QInputDialog and QFileDialog, parented to the program's window.
class RealPrompter : public Prompter
{
public:
    explicit RealPrompter(QWidget *parent = nullptr) : parent_(parent) {}
    // Only dialogs opened after this call use the new parent.
    void setParent(QWidget *parent) { parent_ = parent; }

    Answer message(Icon icon, const QString &title, const QString &text, Buttons buttons) override;
    std::optional<QString> input(const QString &title, const QString &prompt, const QString &initial) override;
    QString openFileName(const QString &title, const QString &initialPath, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &initialPath, const QString &filter) override;

private:
    QWidget *parent_;
};

} // namespace platform
