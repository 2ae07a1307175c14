/*
 * Builds the print menu inside the window's print menu frame and sends every way of choosing an
 * item to handOff: a picture button's activation, a left release on an item's label caught by
 * eventFilter, and the window's postal code button 28. handOff fills a links::HandOffEnvironment
 * with callbacks into the book and the window and passes it to links::HandOff. That call may come
 * back into printLabels, printData or the postcard dialog, as the item needs. dialog() creates the
 * FormPrt on first use, all three share it, and source_ is the BookPrintSource they print from.
 */
#include "addressbook/ui/printwiring.h"

#include "addressbook/addressbook.h"
#include "addressbook/printsource.h"
#include "addressbook/ui/hoverhighlight.h"
#include "addressbook/ui/icons.h"
#include "addressbook/ui/imagebutton.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/panels.h"
#include "addressbook/ui/postcardwiring.h"
#include "links/handoff.h"
#include "links/siblings.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/placement.h"
#include "platform/prompter.h"
#include "print/dataprint.h"
#include "print/labels.h"
#include "print/postcardjob.h"
#include "print/ui/formprt.h"
#include "store/cp932.h"
#include "store/exchangefiles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace addressbook::ui {

namespace {

const QColor kInk(0x2b, 0x3f, 0x5c);

// The picture of a print menu item: what comes out of the printer, drawn in the toolbar's style.
void paintItem(QPainter &p, int item, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Each drawing uses a 24-unit grid scaled to the face; a 40-pixel face gives u = 40 / 24,
    // about 1.67 pixels.
    const qreal u = r.width() / 24.0;
    auto box = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(r.left() + x * u, r.top() + y * u, w * u, h * u);
    };
    // The pen is at least one pixel wide, so lines stay visible on small faces.
    QPen pen(kInk, std::max<qreal>(1.0, 1.2 * u));
    p.setPen(pen);
    p.setBrush(Qt::white);
    // Any item number not listed below falls to the parcel drawing, and item 15 gets a yellow
    // waybill.
    switch (item) {
    case 17: { // a postcard with vertical writing
        p.drawRect(box(6, 2, 12, 20));
        p.setBrush(QColor(0xd0, 0x40, 0x40));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i)
            p.drawRect(box(8 + i * 1.6, 3.5, 1.2, 1.2));
        p.setBrush(kInk);
        p.drawRect(box(11.3, 7, 1.4, 12));
        break;
    }
    case 18: { // a label sheet, two columns of labels
        p.drawRect(box(4, 1, 16, 22));
        p.setBrush(QColor(0xfc, 0xf2, 0xd0));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRoundedRect(box(5.5 + col * 7, 2.5 + row * 5, 6, 4), u, u);
        break;
    }
    case 5: { // a document with its first lines
        p.drawRect(box(5, 2, 14, 20));
        p.setPen(QPen(QColor(0x40, 0x80, 0xd0), 1.5 * u));
        // A zero-sized box's top left is just one grid point converted to pixels.
        p.drawLine(QPointF(box(7, 6, 0, 0).topLeft()), QPointF(box(17, 6, 0, 0).topLeft()));
        p.setPen(QPen(kInk, u));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(box(7, 10 + 3 * i, 0, 0).topLeft()), QPointF(box(17, 10 + 3 * i, 0, 0).topLeft()));
        break;
    }
    case 19: { // an A4 list with rules
        p.drawRect(box(5, 1, 14, 22));
        p.setPen(QPen(kInk, 0.8 * u, Qt::DotLine));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(box(6.5, 5 + 3.5 * i, 0, 0).topLeft()), QPointF(box(17.5, 5 + 3.5 * i, 0, 0).topLeft()));
        break;
    }
    case 16: { // a delivery note with a table
        p.drawRect(box(4, 2, 16, 20));
        p.drawRect(box(6, 8, 12, 11));
        p.drawLine(QPointF(box(6, 12, 0, 0).topLeft()), QPointF(box(18, 12, 0, 0).topLeft()));
        p.drawLine(QPointF(box(13, 8, 0, 0).topLeft()), QPointF(box(13, 19, 0, 0).topLeft()));
        break;
    }
    case 0:
    case 11: { // a transfer form, blue or red
        const QColor c = item == 0 ? QColor(0x30, 0x60, 0xc0) : QColor(0xc0, 0x30, 0x30);
        p.setPen(QPen(c, 1.2 * u));
        p.drawRect(box(2, 6, 20, 12));
        p.drawLine(QPointF(box(2, 10, 0, 0).topLeft()), QPointF(box(22, 10, 0, 0).topLeft()));
        p.drawLine(QPointF(box(15, 6, 0, 0).topLeft()), QPointF(box(15, 18, 0, 0).topLeft()));
        break;
    }
    default: { // a parcel with its waybill
        p.setBrush(QColor(0xe8, 0xc8, 0x90));
        p.drawRect(box(3, 7, 18, 14));
        p.drawLine(QPointF(box(3, 11, 0, 0).topLeft()), QPointF(box(21, 11, 0, 0).topLeft()));
        p.setBrush(item == 15 ? QColor(0xff, 0xe0, 0x40) : Qt::white);
        p.drawRect(box(11, 13, 8, 6));
        break;
    }
    }
}

// An item's picture button: a white face with the item's drawing.
platform::ReleaseButton *makeItemImage(int item, const QString &tip, QWidget *parent)
{
    platform::ReleaseButton *b = makeImageButton(QStringLiteral("CommandVApp_") + QString::number(item), tip, parent);
    // The face is wholly painted by the face painter, so the button's text is cleared.
    b->setText(QString());
    b->setCursor(Qt::PointingHandCursor);
    b->setFacePainter([item](QPainter &p, const platform::ReleaseButton &button) {
        p.fillRect(button.rect(), button.isDown() ? QColor(0xd8, 0xe0, 0xea) : QColor(0xff, 0xff, 0xff));
        paintItem(p, item, QRectF(button.rect()).adjusted(2, 2, -2, -2));
    });
    return b;
}

} // namespace

PrintWiring::PrintWiring(MainWindow &window, print::PrinterSystem &printers)
    : window_(window), book_(window.book()), printers_(printers),
      source_(std::make_unique<BookPrintSource>(window.book())), programFolder_(platform::programFolder())
{
    // The menu is laid out once, here, from the frame's width, so the frame needs its final size
    // before this constructor runs.
    buildMenu();
    // The postal code button: a modifier key held reads back what the postal code search handed
    // over; a plain click starts the search when it is installed (without it PostalWiring answers).
    connect(&window_, &MainWindow::vappReleased, this, [this](int index, Qt::MouseButton button) {
        if (index != 28)
            return;
        if (QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            readPostalAnswer();
        else if (links::siblingPresent(programFolder_, links::siblingProgram(links::Sibling::Sarvonne)))
            handOff(28, button);
    });
}

PrintWiring::~PrintWiring() = default;

void PrintWiring::buildMenu()
{
    QWidget *frame = window_.printMenuFrame();
    // Drawn up in pixels of the 96-dpi design, placed by the window's one rule.
    const auto dp = [frame](int pixels) { return platform::designPixels(frame, pixels); };
    const int image = dp(44);
    const int step = dp(52);
    const int headingHeight = dp(26);
    // Each column is half the frame's width. y keeps a separate running top for each column, so
    // the right column starts again at the top.
    const int columnWidth = frame->width() / 2;
    // Two columns: addressing, data and delivery notes at the left; forms and waybills at the right.
    int column = 0;
    int y[2] = {dp(12), dp(12)};
    QString heading;
    int headingIndex = 0;
    for (const links::PrintMenuItem &item : links::printMenuItems()) {
        if (item.label.isEmpty())
            continue; // the editor's postal code image
        // The item with index 0 moves it and every later item to the right column, so
        // printMenuItems must list the left column's items first.
        if (item.index == 0)
            column = 1;
        const int left = dp(16) + column * columnWidth;
        // A heading label is added each time the heading differs from the previous item's; the
        // labels are named LabelN_0, LabelN_1 and so on.
        if (item.heading != heading) {
            heading = item.heading;
            auto *h = new QLabel(heading, frame);
            h->setObjectName(QStringLiteral("LabelN_") + QString::number(headingIndex++));
            QFont f = h->font();
            f.setPointSizeF(11);
            f.setBold(true);
            h->setFont(f);
            h->setGeometry(left, y[column], columnWidth - dp(24), headingHeight);
            y[column] += headingHeight + dp(2);
        }
        platform::ReleaseButton *img = makeItemImage(item.index, item.toolTip(), frame);
        // An item without a tip leaves its button with no tip.
        if (item.toolTip().isEmpty())
            img->setToolTip(QString());
        img->setGeometry(left + dp(12), y[column], image, image);
        auto *label = new QLabel(item.label, frame);
        label->setObjectName(QStringLiteral("LabelVApp_") + QString::number(item.index));
        label->setCursor(Qt::PointingHandCursor);
        // The label starts dp(10) past the image, and its width makes it end dp(12) short of the
        // column's right edge.
        label->setGeometry(left + dp(12) + image + dp(10), y[column], columnWidth - image - dp(50), image);
        // Labels are plain QLabels, so their clicks reach handOff only through eventFilter.
        label->installEventFilter(this);
        y[column] += step;

        window_.hoverHighlight()->addButton(img, frame);
        // The index is copied so that each lambda keeps its own item number.
        const int index = item.index;
        connect(img, &platform::ReleaseButton::activated, this, [this, index](Qt::MouseButton button) {
            // With Shift, Ctrl or Alt held nothing happens.
            if (QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
                return;
            window_.hideHoverHighlight();
            handOff(index, button);
        });
    }
}

bool PrintWiring::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *label = qobject_cast<QLabel *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left release inside the label counts, so pressing and then dragging off the label
        // does nothing.
        if (label && label->rect().contains(mouse->position().toPoint()) && mouse->button() == Qt::LeftButton) {
            // The item number follows the first underscore of the name: LabelVApp_17 gives 17.
            const int item = label->objectName().section(QLatin1Char('_'), 1).toInt();
            handOff(item, Qt::LeftButton);
            // The event is consumed, so the label does nothing more with it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

print::ui::FormPrt &PrintWiring::dialog()
{
    // The dialog is created on the first print and reused for later labels, data lists and
    // postcards.
    if (!formPrt_)
        formPrt_ = new print::ui::FormPrt(printers_, book_.prompter(), book_.exchangeFolder(), &window_);
    return *formPrt_;
}

void PrintWiring::handOff(int item, Qt::MouseButton button)
{
    // The callbacks read the book and the window when HandOff calls them, not when they are set
    // here.
    links::HandOffEnvironment env{book_.prompter(), book_.desktop(), book_.caption(), book_.exchangeFolder(),
                                  programFolder_};
    env.editorRecord = [this] { return book_.editor(); };
    env.currentGroup = [this] { return book_.currentGroup(); };
    // When there is no sorted view, the answer is nullopt rather than an empty list.
    env.shownSortedList = [this]() -> std::optional<QStringList> {
        if (!book_.sortedView())
            return std::nullopt;
        return book_.listNarabi();
    };
    env.printLabels = [this](const QString &mode) { printLabels(mode); };
    env.printData = [this](const QString &mode) { printData(mode); };
    // printPostcards is set only when the built-in address printer serves; otherwise env leaves it
    // unset.
    if (print::builtInAddressPrinterServes(programFolder_))
        env.printPostcards = [this](const QString &mode) {
            openBuiltInPostcards(book_, *source_, dialog(), mode, &window_);
        };
    env.postalCode = [this] { return book_.field(store::PostalCode); };
    env.focusPostalCode = [this] {
        if (QWidget *w = window_.fieldWidget(store::PostalCode))
            w->setFocus(Qt::OtherFocusReason);
    };
    env.signalWindow = [this](const QString &title, const QString &text) {
        // A window not there yet misses the signal, as with the family's own programs.
        platform::Desktop &desktop = book_.desktop();
        if (!desktop.windowExists(title))
            return;
        desktop.bringWindowToFront(title);
        // The text reaches the window as code page 932 bytes.
        desktop.signalWindow(title, store::encodeCp932(text).bytes);
    };
    env.hideMenu = [this] { window_.hidePrintMenu(); };
    links::HandOff(item, button, env);
}

void PrintWiring::readPostalAnswer()
{
    const auto answer = store::ReadPostalAnswer(book_.exchangeFolder() + QLatin1Char('/') + store::kPostalAnswerFile);
    // A missing answer or an empty code leaves the editor untouched. An empty address keeps
    // Address1 as it was.
    if (!answer || answer->postalCode.isEmpty())
        return;
    book_.setField(store::PostalCode, answer->postalCode);
    if (!answer->address.isEmpty())
        book_.setField(store::Address1, answer->address);
    if (auto *address = qobject_cast<QLineEdit *>(window_.fieldWidget(store::Address1))) {
        address->setFocus(Qt::OtherFocusReason);
        // The caret goes after the address so the user can type on.
        address->end(false);
    }
}

namespace {

// A job that could not be sent (a PDF file that cannot be written, a queue gone meanwhile) is
// not reported as printed.
void reportFailure(platform::Prompter &prompter, const QString &caption, bool ok, const QString &error)
{
    // A failure without a message stays silent, and a success never shows anything.
    if (!ok && !error.isEmpty())
        prompter.warn(caption, error);
}

} // namespace

void PrintWiring::printLabels(const QString &mode)
{
    // The context is built for each job, so dialog() makes the FormPrt at the first print.
    print::PrintContext context{book_.prompter(), book_.caption(),          *source_,
                                dialog(),         window_.settingsRecord(), window_.labelFontName()};
    QString error;
    const bool ok = print::PrintLabels(context, mode, &error);
    reportFailure(book_.prompter(), book_.caption(), ok, error);
}

void PrintWiring::printData(const QString &mode)
{
    print::PrintContext context{book_.prompter(), book_.caption(),          *source_,
                                dialog(),         window_.settingsRecord(), window_.labelFontName()};
    QString error;
    // Mode "0" prints the data sheet. Any other mode is read as a number for the list, and text
    // that is not a number reads as 0.
    const bool ok = mode == QLatin1String("0") ? print::PrintDataSheet(context, &error)
                                               : print::PrintDataList(context, mode.toInt(), &error);
    reportFailure(book_.prompter(), book_.caption(), ok, error);
}

} // namespace addressbook::ui
