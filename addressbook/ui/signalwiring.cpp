/*
 * Connects the main window to the window signals of sibling programs, to its own key presses and
 * to its command buttons. A signal arrives at the receiver as bytes, is decoded from CP932, passes
 * through the hidden mailbox label and is parsed into a key. A real key press caught by the
 * application-wide event filter becomes the same kind of key, so both paths end in runKey. The key
 * handlers read small exchange files from the book's exchange folder, change the book's fields and
 * current record, and bring the window back to normal size. The constructor reads window.book()
 * and window.settingsPanel() at once, so both must be ready by then.
 */
#include "addressbook/ui/signalwiring.h"

#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "links/inbound.h"
#include "links/siblings.h"
#include "listops/history.h"
#include "picture/recordpicture.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/prompter.h"
#include "platform/windowsignal.h"
#include "print/ui/settingspanel.h"
#include "store/cp932.h"
#include "store/datafolder.h"
#include "store/exchangefiles.h"
#include "store/recordnames.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace addressbook::ui {

using links::KeyAction;

// book_ is taken from the window once, here. The shortcut folders default to
// links::userShortcutFolders until setShortcutFolders replaces them.
SignalWiring::SignalWiring(MainWindow &window)
    : QObject(&window), window_(window), book_(window.book()), programFolder_(platform::programFolder()),
      shortcutFolders_(&links::userShortcutFolders)
{
    setObjectName(QStringLiteral("SignalWiring"));
    // The hidden mailbox: every signal passes through its caption.
    mailbox_ = new QLabel(links::kMailboxIdle, &window_);
    mailbox_->setObjectName(QStringLiteral("LabelSEND"));
    mailbox_->hide();

    // A child of this object, so it goes when the wiring goes.
    receiver_ = new platform::SignalReceiver(this);
    // Incoming bytes are decoded as CP932 before anything parses them.
    receiver_->onSignal = [this](const QByteArray &text) { receiveSignal(store::decodeCp932(text)); };
    receiver_->onFront = [this] { bringToNormal(); };
    // Whether this took hold is what listening() reports later.
    receiver_->listen(kCaption);

    // The window previews key presses: the keys of the table act from every control.
    qApp->installEventFilter(this);
    connect(&window_, &MainWindow::vapp5Started, this, &SignalWiring::readHandedRecord);
    connect(&window_, &MainWindow::commandOpReleased, this, &SignalWiring::commandReleased);
    // Without a settings panel the shortcut boxes are left unconnected.
    if (print::ui::SettingsPanel *settings = window_.settingsPanel())
        connect(settings, &print::ui::SettingsPanel::shortcutToggled, this, [this](int box, bool ticked) {
            // programFolder_ and shortcutFolders_() are read at click time, so a later
            // setProgramFolder or setShortcutFolders still applies. For example, folder "/opt/x"
            // gives "/opt/x/tivr" as the second argument.
            links::ShortcutBoxClicked(box, ticked, programFolder_, programFolder_ + QStringLiteral("/tivr"),
                                      book_.desktop(), book_.prompter(), book_.caption(), shortcutFolders_());
        });
}

SignalWiring::~SignalWiring()
{
    // The window is being destroyed around us: only our own hooks are undone here.
    qApp->removeEventFilter(this);
}

bool SignalWiring::listening() const
{
    return receiver_->isListening();
}

QString SignalWiring::exchangeFile(const QString &name) const
{
    // A folder "/ex" and name "a.txt" give "/ex/a.txt"; a folder already ending in '/' would give
    // "//".
    return book_.exchangeFolder() + QLatin1Char('/') + name;
}

void SignalWiring::receiveSignal(const QString &text)
{
    // The caption's change runs the parser; "SEND" itself is ignored by it.
    mailbox_->setText(text);
    // Text that parses to no key runs nothing, but the label is still reset below.
    if (const auto key = links::parseKeySignal(text))
        runKey(*key);
    mailbox_->setText(links::kMailboxIdle);
}

void SignalWiring::runKey(links::KeySignal key)
{
    // KeyAction::None does nothing, just as an unparsed signal does.
    switch (links::keyAction(key)) {
    case KeyAction::ReceiveRecord:
        receiveRecord();
        break;
    case KeyAction::ShowCalendarFirst:
        showCalendar(false);
        break;
    case KeyAction::ShowCalendarSecond:
        showCalendar(true);
        break;
    case KeyAction::OpenRequestedEntry:
        openRequestedEntry();
        break;
    case KeyAction::PostalCodeFromSearch:
        postalCodeFromSearch();
        break;
    case KeyAction::FocusSearch:
        window_.focusSearchBox();
        break;
    case KeyAction::None:
        break;
    }
}

bool SignalWiring::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys in other top-level windows, such as dialogs, and events sent to non-widget objects pass
    // through untouched.
    if (!widget || widget->window() != &window_)
        return QObject::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const auto key = links::keySignalOf(keyEvent->key(), keyEvent->modifiers());
    // Ctrl+F is the window's own shortcut and never arrives here as a key press.
    if (!key || links::keyAction(*key) == KeyAction::None)
        return QObject::eventFilter(watched, event);
    runKey(*key);
    // Returning true consumes the key, so the focused control never also acts on it.
    return true;
}

// ---- the keys -----------------------------------------------------------------------------------

void SignalWiring::receiveRecord()
{
    window_.hidePrintMenu();
    window_.hideSettingsPanel();
    // A cleared path makes the fields read next count as a new entry rather than an edit of the
    // one shown.
    book_.setCurrentRecordPath(QString());
    book_.RefreshCounts();
    readHandedRecord();
}

void SignalWiring::readHandedRecord()
{
    // Writes stay suspended and the path stays cleared even when no handed record can be read
    // below.
    book_.setWriteSuspended(true);
    book_.setCurrentRecordPath(QString());
    const auto handed = store::ReadHandedRecord(exchangeFile(store::kHandedRecordFile));
    // With no readable handed record, the fields keep whatever they held.
    if (!handed)
        return;
    // The picture belongs to the entry the editor showed before; the handed entry has none yet,
    // and a later save must not file the old picture under the new name.
    if (picture::RecordPicture *picture = book_.recordPicture())
        picture->clear();
    // Written nowhere: the editor shows a new entry until the user saves it.
    for (int i = store::PostalCode; i <= store::Memo1; ++i)
        book_.setField(i, handed->record[i]);
    // Memo2 is always emptied; nothing of the handed record reaches it.
    book_.setField(store::Memo2, QString());
    // When the handed record gives no honorifics, the editor's current ones stay.
    if (handed->honorificsGiven) {
        book_.setHonorific(0, handed->record.honorific1);
        book_.setHonorific(1, handed->record.honorific2);
    }
}

void SignalWiring::showCalendar(bool second)
{
    // The second calendar needs its window title from the exchange file; without that file nothing
    // is shown. The first calendar clears the title instead.
    if (second) {
        const auto title = store::ReadFirstExchangeLine(exchangeFile(store::kCalendarWindowFile));
        if (!title)
            return;
        secondCalendarTitle_ = *title;
    } else {
        secondCalendarTitle_.clear();
    }
    window_.showCalendarPanel();
    bringToNormal();
}

void SignalWiring::openRequestedEntry()
{
    const auto line = store::ReadFirstExchangeLine(exchangeFile(store::kCalendarRequestFile));
    if (!line)
        return;
    // A line that names no group or no entry is told as the history tells it, and changes
    // nothing else: no panel closes, the editor and the history stay.
    const auto target = listops::parseHistoryLine(*line, int(book_.groups().names.size()));
    bool found = false;
    if (target) {
        const QString folder = store::GroupFolderPath(book_.dataRoot(), target->group) + QLatin1Char('/');
        // The entry's file may begin with either the checked or the unchecked mark, followed by
        // the name gap and the name part; the test stops at the first one found.
        for (QChar mark : {store::kChecked, store::kUnchecked})
            found = found || QFileInfo(folder + mark + store::kNameGap + target->namePart).isFile();
    }
    if (!found) {
        book_.prompter().message(platform::Prompter::Icon::Information, listops::historyTitle(),
                                 listops::historyNotFoundText());
        return;
    }
    window_.hidePrintMenu();
    window_.hideSettingsPanel();
    book_.setCurrentRecordPath(QString());
    book_.RefreshCounts();
    // The line goes to whatever listens on the book's signal; the wiring opens nothing itself.
    Q_EMIT book_.historyLineReceived(*line);
    bringToNormal();
}

void SignalWiring::postalCodeFromSearch()
{
    const auto fill =
        links::PostalCodeFromSearch(book_.exchangeFolder(), book_.field(store::Address1), book_.prompter());
    // No answer from the search leaves both fields unchanged.
    if (!fill)
        return;
    book_.setField(store::PostalCode, fill->postalCode);
    // Address1 is overwritten only when the search says so; otherwise only the postal code
    // changes.
    if (fill->setAddress)
        book_.setField(store::Address1, fill->address);
    if (auto *address = qobject_cast<QLineEdit *>(window_.fieldWidget(store::Address1))) {
        address->setFocus(Qt::OtherFocusReason);
        // end(false) puts the cursor after the last character with no selection.
        address->end(false);
    }
}

void SignalWiring::bringToNormal()
{
    // A window that is already normal keeps its geometry; it is only raised and activated.
    if (window_.isMinimized() || window_.isMaximized() || window_.isFullScreen())
        window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

// ---- the buttons --------------------------------------------------------------------------------

void SignalWiring::commandReleased(int index, Qt::MouseButton button)
{
    platform::Desktop &desktop = book_.desktop();
    switch (index) {
    // Only indices 3, 22, 61 and 27 act; the default branch ignores every other index. Index 3
    // starts the tool when it sits next to the program and otherwise offers to install it.
    case 3:
        if (links::siblingPresent(programFolder_, links::importExportTool()))
            desktop.startProgram(links::siblingPath(programFolder_, links::importExportTool()),
                                 links::importExportTool().arguments);
        else
            links::offerInstall(book_.prompter(), desktop, links::toolInstallOffer(book_.caption()));
        break;
    case 22:
        // The URL field goes through webPageTarget before the desktop opens it.
        desktop.openWithDefaultHandler(links::webPageTarget(book_.field(store::Url)));
        break;
    case 61:
        desktop.openWithDefaultHandler(links::kHomePage);
        break;
    case 27:
        sendToCalendar(button == Qt::RightButton);
        break;
    default:
        break;
    }
}

void SignalWiring::sendToCalendar(bool rightButton)
{
    QComboBox *history = window_.historyBox();
    // The newest history entry is item 0; with no box, or an empty one, an empty string is sent.
    const QString newest = history && history->count() > 0 ? history->itemText(0) : QString();
    // The busy callback turns the book's busy state on and off while the wait, bounded by
    // calendarWaitMs_, runs.
    links::CalendarContext context{book_.prompter(),
                                   book_.desktop(),
                                   book_.caption(),
                                   programFolder_,
                                   book_.exchangeFolder(),
                                   calendarWaitMs_,
                                   {},
                                   [this](bool waiting) { waiting ? book_.beginBusy() : book_.endBusy(); }};
    // The first callback hides the calendar panel and the second raises and activates the window.
    links::SendToCalendar(
        context, newest, secondCalendarTitle_, rightButton, [this] { window_.hideCalendarPanel(); },
        [this] {
            window_.raise();
            window_.activateWindow();
        });
}

} // namespace addressbook::ui
