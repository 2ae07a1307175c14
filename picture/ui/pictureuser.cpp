#include "picture/ui/pictureuser.h"

#include "platform/placement.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

namespace picture {

namespace {

// The inside of the box. Without a picture it shows a plain portrait outline, so the user sees
// at a glance that the entry can have a picture.
class PictureView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QLinearGradient ground(r.topLeft(), r.bottomLeft());
        ground.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
        ground.setColorAt(1, QColor(0xe2, 0xe7, 0xee));
        p.fillRect(r, ground);
        const double s = std::min(r.width(), r.height());
        const QPointF c = r.center();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb9, 0xc3, 0xd0));
        // Shoulders: the upper half of a wide ellipse standing on the bottom edge.
        p.drawEllipse(QRectF(c.x() - s * 0.38, r.bottom() - s * 0.30, s * 0.76, s * 0.64));
        // Head.
        p.drawEllipse(QPointF(c.x(), r.top() + s * 0.38), s * 0.18, s * 0.18);
    }
};

QString firstDroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return {};
    return data->urls().constFirst().toLocalFile();
}

} // namespace

PictureUser::PictureUser(const QString &dataRoot, platform::Prompter &prompter, const QString &caption, QWidget *parent)
    : QFrame(parent), keeper_(dataRoot, prompter, caption)
{
    setObjectName(QStringLiteral("PictureUser"));
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAcceptDrops(true);

    // The view clips a picture whose longer side runs past the inside of the box, so it never
    // covers the border. Mouse presses go through to the box, which owns the menu.
    view_ = new PictureView(this);
    view_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageUser_ = new QLabel(view_);
    imageUser_->setObjectName(QStringLiteral("ImageUser"));
    imageUser_->setScaledContents(true);
    imageUser_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imageUser_->hide();

    menuImage_ = new QMenu(QStringLiteral("Userイメージ"), this);
    menuImage_->setObjectName(QStringLiteral("menuImage"));
    readAction_ = menuImage_->addAction(QStringLiteral("読込"));
    readAction_->setObjectName(QStringLiteral("mImage_0"));
    removeAction_ = menuImage_->addAction(QStringLiteral("削除"));
    removeAction_->setObjectName(QStringLiteral("mImage_1"));
    connect(readAction_, &QAction::triggered, this, [this] { keeper_.chooseAndImport(); });
    connect(removeAction_, &QAction::triggered, this, [this] { keeper_.remove(); });

    keeper_.setChangedCallback([this] { refresh(); });
    resize(sizeHint());
    refresh();
}

QSize PictureUser::sizeHint() const
{
    const int side = platform::twipsToPixels(this, 1455);
    return QSize(side, side);
}

void PictureUser::refresh()
{
    view_->setGeometry(contentsRect());
    imageUser_->setProperty("tag", keeper_.tag());
    if (!keeper_.isShown()) {
        imageUser_->hide();
        imageUser_->clear();
        return;
    }
    const int inner = std::min(view_->width(), view_->height());
    const QRect shown =
        keeper_.displayRect(inner).translated((view_->width() - inner) / 2, (view_->height() - inner) / 2);
    imageUser_->setPixmap(QPixmap::fromImage(keeper_.image()));
    imageUser_->setGeometry(shown);
    imageUser_->show();
}

void PictureUser::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    refresh();
}

void PictureUser::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    popupMenu(event->globalPosition().toPoint());
    event->accept();
}

void PictureUser::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse opened the menu already when its button went down; the menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse)
        popupMenu(mapToGlobal(rect().center()));
    event->accept();
}

void PictureUser::popupMenu(const QPoint &globalPosition)
{
    removeAction_->setEnabled(keeper_.isShown());
    menuImage_->popup(globalPosition);
}

void PictureUser::dragEnterEvent(QDragEnterEvent *event)
{
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PictureUser::dragMoveEvent(QDragMoveEvent *event)
{
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PictureUser::dropEvent(QDropEvent *event)
{
    const QString path = firstDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The import may show a message box; that waits until the drag has ended, so the program
    // the file came from is not held up.
    QMetaObject::invokeMethod(
        this, [this, path] { takeDroppedFile(path); }, Qt::QueuedConnection);
}

void PictureUser::takeDroppedFile(const QString &path)
{
    const CurrentEntry entry = currentEntry_ ? currentEntry_() : CurrentEntry{};
    keeper_.dropFile(path, entry.recordPath, entry.group);
}

} // namespace picture
