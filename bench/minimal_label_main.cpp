// The yardstick for tivr's start-up: the smallest Qt 6 window that shows one Japanese label,
// with the same first-paint report (see platform/firstpaint.h).
#include "platform/firstpaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("住所録を開いています"));
    label.setWindowTitle(QStringLiteral("住所録"));
    label.resize(320, 80);
    platform::reportFirstPaint(label);
    label.show();
    return app.exec();
}
