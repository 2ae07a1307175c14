#include <QApplication>
#include <QByteArray>
#include <QDir>

#include <gtest/gtest.h>

#include "platform/translation.h"

int main(int argc, char **argv)
{
    // Tests never run against the user's own folders: home, config and runtime folders point
    // into a fresh temporary folder unless the caller chose them.
    const QByteArray base = QDir::tempPath().toLocal8Bit() + "/marbello-test-" + QByteArray::number(qint64(::getpid()));
    QDir().mkpath(QString::fromLocal8Bit(base + "/runtime"));
    QFile::setPermissions(QString::fromLocal8Bit(base + "/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("MARBELLO_KEEP_ENV")) {
        qputenv("XDG_RUNTIME_DIR", base + "/runtime");
        qputenv("XDG_CONFIG_HOME", base + "/config");
        qputenv("HOME", base + "/home");
        QDir().mkpath(QString::fromLocal8Bit(base + "/home"));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installJapaneseTranslation(app);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    QDir(QString::fromLocal8Bit(base)).removeRecursively();
    return rc;
}
