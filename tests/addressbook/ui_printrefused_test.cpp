// The real main window printing labels through the real printers to a CUPS queue that rejects
// jobs (a private cupsd): the refused job is told once through the prompter, not passed off as
// printed, and the entries and the settings stay as they were.
#include "addressbook/addressbook.h"
#include "addressbook/ui/mainwindow.h"
#include "addressbook/ui/printwiring.h"
#include "platform/testing/recordingdesktop.h"
#include "platform/testing/scriptedprompter.h"
#include "print/qtprinters.h"
#include "print/ui/formprt.h"
#include "store/datafolder.h"
#include "store/record.h"
#include "store/recordnames.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace addressbook;
using addressbook::ui::MainWindow;
using platform::Prompter;

namespace {

// The private CUPS server of the test, stopped with the test.
class RejectingQueue
{
public:
    RejectingQueue()
    {
        server_.start(QStringLiteral(CUPS_REJECTING_QUEUE), {});
        if (!server_.waitForStarted(5000))
            return;
        QByteArray out;
        while (out.count('\n') < 2 && server_.waitForReadyRead(20000))
            out += server_.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        if (lines.size() < 2)
            return;
        socket_ = QString::fromLocal8Bit(lines[0]);
        name_ = QString::fromLocal8Bit(lines[1]);
    }
    ~RejectingQueue()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished(10000);
        }
    }
    // Empty when no private server could run here; the reason is then in why().
    const QString &socket() const { return socket_; }
    const QString &name() const { return name_; }
    QString why() const
    {
        return QString::fromLocal8Bit(const_cast<QProcess &>(server_).readAllStandardOutput() +
                                      const_cast<QProcess &>(server_).readAllStandardError());
    }

private:
    QProcess server_;
    QString socket_;
    QString name_;
};

} // namespace

TEST(PrintRefused, ALabelJobTheQueueRejectsIsToldAndChangesNothing)
{
    RejectingQueue queue;
    if (queue.socket().isEmpty())
        GTEST_SKIP() << "no private CUPS server here: " << queue.why().toStdString();
    // Before anything asks CUPS: the test's own server.
    qputenv("CUPS_SERVER", queue.socket().toLocal8Bit());
    ASSERT_FALSE(QPrinterInfo::printerInfo(queue.name()).isNull());

    testsupport::TempDir dir;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingDesktop desktop;
    AddressBook book(prompter, desktop);
    book.setDataRoot(dir.root());
    book.setExchangeFolder(dir.path(QStringLiteral("exchange")));
    QDir().mkpath(book.exchangeFolder());
    store::EnsureDataLayout(dir.root());
    store::AddressRecord r;
    r[store::PostalCode] = QStringLiteral("100-0001");
    r[store::Name1] = QStringLiteral("青木一郎");
    const QString entry = store::EntryPath(dir.root(), 0, QStringLiteral("■青木  一郎"));
    ASSERT_TRUE(store::WriteRecordFile(entry, r).ok());
    dir.writeBytes(QStringLiteral("exchange/tiv13.ini"), QByteArray("9\r\n87.6\r\n2\r\n"));
    const QByteArray entryBefore = dir.readBytes(QStringLiteral("Tiv_Data/Gro0/■青木  一郎"));

    print::QtPrinterSystem printers;
    printers.setCurrentPrinter(queue.name());
    ASSERT_EQ(printers.currentPrinter(), queue.name());
    auto window = std::make_unique<MainWindow>(book);
    ui::PrintWiring wiring(*window, printers);
    ASSERT_TRUE(window->startUp({}));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->showPrintMenu();
    ASSERT_TRUE(book.selectEntryText(QStringLiteral("■青木  一郎")));
    prompter.clear();

    // The label item: the shown entry only, on label 1, printed on the rejecting queue.
    prompter.answer(Prompter::Answer::No);
    prompter.answerInput(QStringLiteral("1"));
    QTimer::singleShot(0, window.get(), [&] {
        if (auto *f = window->findChild<print::ui::FormPrt *>())
            if (auto *b = f->findChild<QPushButton *>(QStringLiteral("CommandPrt_0")))
                b->click();
    });
    QWidget *item = window->findChild<QWidget *>(QStringLiteral("CommandVApp_18"));
    ASSERT_NE(item, nullptr);
    QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
    QTest::mouseRelease(item, Qt::LeftButton, {}, item->rect().center());

    ASSERT_EQ(prompter.calls().size(), 3u);
    EXPECT_EQ(prompter.last().icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter.last().title, QStringLiteral("Marbello[Wendaloomアプリ]"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("プリンタ「%1」に印刷できませんでした。").arg(queue.name()));
    EXPECT_EQ(dir.readBytes(QStringLiteral("Tiv_Data/Gro0/■青木  一郎")), entryBefore);
    EXPECT_EQ(dir.readBytes(QStringLiteral("exchange/tiv13.ini")), QByteArray("9\r\n87.6\r\n2\r\n"));
    EXPECT_EQ(store::ListGroupFolder(store::GroupFolderPath(dir.root(), 0)),
              QStringList{QStringLiteral("■青木  一郎")});
}
