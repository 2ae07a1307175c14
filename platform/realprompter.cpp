/*
 * Shows the Prompter's questions as real Qt dialogs, each parented to parent_. message maps the
 * Icon and Buttons choices onto a QMessageBox, then maps the clicked button back to an Answer.
 * input returns nothing when the user cancels. Both file pickers first turn the caller's
 * bar-separated filter into Qt's filter syntax through qtFileFilter.
 */
#include "platform/realprompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

// Takes caption|patterns pairs: "Text (*.txt)|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All
// (*.*)". A trailing caption without patterns is dropped, and an empty filter gives an empty
// string.
QString qtFileFilter(const QString &vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString caption = parts[i];
        // The older captions already carry their patterns in brackets; Qt wants them once.
        const int bracket = caption.indexOf(QLatin1String(" ("));
        if (bracket >= 0)
            caption.truncate(bracket);
        out << caption + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QLatin1String(";;"));
}

Prompter::Answer RealPrompter::message(Icon icon, const QString &title, const QString &text, Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Any other result, such as a box closed without a standard button, counts as the refusing
        // answer: No for the two yes/no boxes, Cancel for the rest.
        return (buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo) ? Answer::No : Answer::Cancel;
    }
}

std::optional<QString> RealPrompter::input(const QString &title, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, title, prompt, QLineEdit::Normal, initial, &ok);
    // ok is false only when the dialog was cancelled; an accepted empty line still comes back as
    // an empty string, not as nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

// An empty string means no file was chosen.
QString RealPrompter::openFileName(const QString &title, const QString &initialPath, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent_, title, initialPath, qtFileFilter(filter));
}

QString RealPrompter::saveFileName(const QString &title, const QString &initialPath, const QString &filter)
{
    // The caller asks its own overwrite question, as the older programs did.
    return QFileDialog::getSaveFileName(parent_, title, initialPath, qtFileFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace platform
