#pragma once
// Driving the real windows in widget tests: finding a control by its name and releasing a mouse
// button over it, as the image buttons act on the release.
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// The control of that objectName below root; a test failure when there is none.
template <class T = QWidget> T *namedChild(const QObject *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Presses and releases the mouse button in the middle of the control.
inline void releaseOver(QWidget *control, Qt::MouseButton which = Qt::LeftButton)
{
    ASSERT_NE(control, nullptr);
    QTest::mousePress(control, which, {}, control->rect().center());
    QTest::mouseRelease(control, which, {}, control->rect().center());
}

} // namespace testsupport
