#include "addressbook/ui/imagebutton.h"

#include "addressbook/ui/icons.h"
#include "platform/backgroundjob.h"

#include <QImage>
#include <QPainter>

namespace addressbook::ui {

// The pictures drawn ahead, shared by the buttons' face painters, and the job drawing them; a
// picture is read once the job has ended.
struct DrawnGlyphs
{
    QList<QImage> canvases;
    platform::BackgroundJob job; // last, so it is waited for before the canvases go away

    const QImage &canvas(qsizetype at)
    {
        job.wait();
        return canvases.at(at);
    }
};

namespace {

// Where a button of this size draws its picture (moved a little while the button is down).
QRectF glyphRect(const QSize &size, bool down)
{
    const qreal inset = std::max<qreal>(1.0, std::min(size.width(), size.height()) * 0.08);
    QRectF glyph = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
    if (down)
        glyph.translate(0.5, 0.5);
    return glyph;
}

// The light face, with the glyph drawn inside it.
void paintLightFace(QPainter &p, const platform::ReleaseButton &button,
                    const std::function<void(QPainter &, const QRectF &)> &paintGlyph)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // A light face, so the picture reads on the dark title band and on the green body alike.
    const QRectF face = QRectF(button.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(face.width(), face.height()) * 0.12;
    p.setPen(QPen(QColor(0x8a, 0x9b, 0xb0), 1));
    p.setBrush(button.isDown() ? QColor(0xd8, 0xe0, 0xea) : QColor(0xf7, 0xf9, 0xfb));
    p.drawRoundedRect(face, radius, radius);
    paintGlyph(p, glyphRect(button.size(), button.isDown()));
}

// "CommandOp_n" has the picture of n; other names have none (-1).
int commandOpIndex(const QString &objectName)
{
    const QString prefix = QStringLiteral("CommandOp_");
    if (!objectName.startsWith(prefix))
        return -1;
    bool ok = false;
    const int n = objectName.mid(prefix.size()).toInt(&ok);
    return ok ? n : -1;
}

// A picture drawn ahead: the button's whole canvas, transparent but for the glyph where the face
// draws it, so a copy at the button's origin gives the pixels the face would draw.
struct Prepared
{
    QSize size;
    qreal pixelRatio = 0;
    std::shared_ptr<DrawnGlyphs> drawn;
    qsizetype at = -1;

    // The picture drawn ahead for the button as it is now, or null where it draws its own.
    const QImage *ahead(const platform::ReleaseButton &button) const
    {
        if (!drawn || button.isDown() || button.size() != size || button.devicePixelRatioF() != pixelRatio)
            return nullptr;
        const QImage &canvas = drawn->canvas(at);
        return canvas.isNull() ? nullptr : &canvas;
    }
};

QImage drawCanvas(int index, const QSize &size, qreal pixelRatio)
{
    QImage canvas(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(pixelRatio);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    icons::paintCommandOp(p, index, glyphRect(size, false));
    return canvas;
}

platform::ReleaseButton::FacePainter facePainter(int index, const Prepared &prepared = {})
{
    return [index, prepared](QPainter &p, const platform::ReleaseButton &button) {
        paintLightFace(p, button, [index, &prepared, &button](QPainter &p, const QRectF &glyph) {
            if (!icons::hasCommandOpIcon(index)) {
                p.setPen(QColor(0x2b, 0x3f, 0x5c));
                p.drawText(glyph, Qt::AlignCenter, button.text());
            } else if (const QImage *ahead = prepared.ahead(button)) {
                p.drawImage(QPointF(0, 0), *ahead);
            } else {
                icons::paintCommandOp(p, index, glyph);
            }
        });
    };
}

} // namespace

platform::ReleaseButton *makeImageButton(const QString &objectName, const QString &tip, QWidget *parent)
{
    auto *b = new platform::ReleaseButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(tip);
    b->setText(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFacePainter(facePainter(commandOpIndex(objectName)));
    return b;
}

PreparedGlyphs::PreparedGlyphs(const QList<platform::ReleaseButton *> &buttons)
{
    struct Job
    {
        platform::ReleaseButton *button;
        int index;
        QSize size;
        qreal pixelRatio;
    };
    QList<Job> jobs;
    for (platform::ReleaseButton *b : buttons) {
        const int index = commandOpIndex(b->objectName());
        if (icons::hasCommandOpIcon(index) && !b->size().isEmpty())
            jobs.append({b, index, b->size(), b->devicePixelRatioF()});
    }
    if (jobs.isEmpty())
        return;
    // Only the painter's own state and paths are used: drawing into an image is safe off the
    // main thread. Where no thread can be started, each button draws its picture itself.
    auto drawn = std::make_shared<DrawnGlyphs>();
    DrawnGlyphs *into = drawn.get();
    if (!drawn->job.start([jobs, into] {
            into->canvases.reserve(jobs.size());
            for (const Job &job : jobs)
                into->canvases.append(drawCanvas(job.index, job.size, job.pixelRatio));
        }))
        return;
    drawn_ = drawn;
    for (qsizetype i = 0; i < jobs.size(); ++i)
        jobs[i].button->setFacePainter(facePainter(jobs[i].index, {jobs[i].size, jobs[i].pixelRatio, drawn, i}));
}

PreparedGlyphs::~PreparedGlyphs()
{
    if (drawn_)
        drawn_->job.wait();
}

} // namespace addressbook::ui
