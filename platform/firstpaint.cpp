#include "platform/firstpaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace platform {

namespace {

qint64 realTimeNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(qint64 t0, QObject *parent) : QObject(parent), t0_(t0) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        // The paint event is taken before the window paints; the zero timer runs once the
        // painted frame has been handed to the window system.
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [t0 = t0_] {
                std::printf("first-paint-ms %.3f\n", double(realTimeNs() - t0) / 1e6);
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    qint64 t0_;
    bool seen_ = false;
};

} // namespace

void reportFirstPaint(QWidget &window)
{
    bool ok = false;
    const qint64 t0 = qEnvironmentVariable("MARBELLO_FIRST_PAINT_T0").toLongLong(&ok);
    if (ok)
        window.installEventFilter(new FirstPaintWatch(t0, &window));
}

} // namespace platform
