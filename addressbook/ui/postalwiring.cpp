#include "addressbook/ui/postalwiring.h"

#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/postalsearchpanel.h"
#include "links/postal/postalcode.h"
#include "links/siblings.h"
#include "platform/folders.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace addressbook::ui {

PostalWiring::PostalWiring(MainWindow &window, const QString &programFolder)
    : window_(window), book_(window.book()),
      programFolder_(programFolder.isEmpty() ? platform::programFolder() : programFolder)
{
    chooser = [this](const QList<links::postal::PostalAddress> &found) { return chooseFromMenu(found); };

    panel_ = new PostalSearchPanel;
    // Wide and tall enough for whole addresses; placed over the record list like the other side
    // panels, so the editor stays in view while the user picks.
    panel_->resize(window_.twips(6600), window_.twips(6000));
    window_.addSidePanel(panel_);
    connect(panel_, &PostalSearchPanel::picked, this, [this](const links::postal::PostalAddress &address) {
        const links::PostalFields fields{book_.field(store::PostalCode), book_.field(store::Address1)};
        panel_->hide();
        apply(links::ApplyPostalAddress(address, fields, book_.prompter()));
    });

    connect(&window_, &MainWindow::vappReleased, this, [this](int index, Qt::MouseButton button) {
        // A modifier key held reads back what the search program handed over; that, and every
        // click while the program is present, belongs to the hand-off.
        if (index != 28 || siblingPresent() ||
            (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            return;
        if (button == Qt::LeftButton)
            fillFromTable();
        else
            openSearchPanel();
    });
}

PostalWiring::~PostalWiring() = default;

bool PostalWiring::siblingPresent() const
{
    return links::siblingPresent(programFolder_, links::siblingProgram(links::Sibling::Sarvonne));
}

void PostalWiring::fillFromTable()
{
    const links::PostalFields fields{book_.field(store::PostalCode), book_.field(store::Address1)};
    const links::postal::PostalTable *table = links::postal::PostalTable::builtIn();
    if (!table) {
        book_.prompter().message(platform::Prompter::Icon::Warning, book_.caption(), links::kPostalNotFound);
        return;
    }
    apply(links::FillPostalFields(*table, fields, book_.prompter(), book_.caption(), chooser));
}

void PostalWiring::openSearchPanel()
{
    window_.hideSidePanels();
    const QString code = links::postal::PostalCodeDigits(book_.field(store::PostalCode));
    panel_->open(!code.isEmpty() ? code : book_.field(store::Address1).trimmed());
}

void PostalWiring::apply(const links::PostalFields &fields)
{
    if (book_.field(store::PostalCode) != fields.postalCode)
        book_.setField(store::PostalCode, fields.postalCode);
    if (book_.field(store::Address1) != fields.address1)
        book_.setField(store::Address1, fields.address1);
    if (fields.focus == links::PostalFields::Focus::PostalCode) {
        if (QWidget *w = window_.fieldWidget(store::PostalCode))
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(window_.fieldWidget(store::Address1));
    if (!edit)
        return;
    // The field selects its text as it takes the focus (also once more right after); the caret
    // goes behind the last character after that, so the user types the block number on.
    auto toEnd = [edit] {
        edit->deselect();
        edit->end(false);
    };
    edit->setFocus(Qt::OtherFocusReason);
    toEnd();
    QTimer::singleShot(0, edit, [edit, toEnd] {
        if (edit->hasFocus())
            toEnd();
    });
}

std::optional<int> PostalWiring::chooseFromMenu(const QList<links::postal::PostalAddress> &found)
{
    QMenu menu(&window_);
    menu.setObjectName(QStringLiteral("PostalChoiceMenu"));
    for (int i = 0; i < found.size(); ++i)
        menu.addAction(found[i].displayText())->setData(i);
    QWidget *anchor = window_.fieldWidget(store::Address1);
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QCursor::pos();
    QAction *chosen = menu.exec(at);
    // Where the window system has not handed the activation back to the window once the menu
    // closed, it is taken back here, so the field gets its focus (and its caret) now and not at a
    // later activation that would select its text again.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(&window_);
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

} // namespace addressbook::ui
