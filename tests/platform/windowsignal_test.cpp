// Window signals across processes: a signal runs its action before the sender's call returns;
// peers of another user, oversize, malformed and random messages and silent peers change
// nothing and never hold up the receiving window's event loop; requests run one at a time.
#include "platform/folders.h"
#include "platform/windowsignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

const QString kTitle = QStringLiteral("Stand-in[Wendaloomアプリ]");

// A raw client, as a program of another make would write one.
int connectRaw(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes what the peer takes (it may close early); gives the receiver's one-byte answer, or
// 0 when the connection closed or stayed silent for ms.
char sendRaw(int fd, const QByteArray &bytes, int ms = 3000)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        done += n;
    }
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    if (::poll(&p, 1, ms) > 0 && ::recv(fd, &c, 1, 0) == 1)
        return c;
    return 0;
}

QByteArray frame(char kind, const QByteArray &data, qint64 claimed = -1)
{
    const quint32 n = quint32(claimed < 0 ? data.size() : claimed);
    QByteArray out(1, kind);
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + data;
}

// Runs work on a thread while this thread's event loop turns, and gives its result.
template <class F> auto whileLooping(F work)
{
    auto future = std::async(std::launch::async, work);
    QElapsedTimer clock;
    clock.start();
    while (future.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.get();
}

class SignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        receiver.onSignal = [this](const QByteArray &text) { received << QString::fromLatin1(text); };
        receiver.onFront = [this] { ++fronts; };
        ASSERT_TRUE(receiver.listen(kTitle));
    }
    SignalReceiver receiver;
    QStringList received;
    int fronts = 0;
};

} // namespace

TEST_F(SignalTest, ASignalFromAnotherProcessRunsBeforeTheSenderReturns)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The action takes its time; were the answer sent before it ran, the sender would look for
    // the marker too early.
    receiver.onSignal = [&](const QByteArray &text) {
        received << QString::fromLatin1(text);
        QThread::msleep(300);
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    QProcess sender;
    sender.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\" 123_1 && test -f \"$2\""),
                  QStringLiteral(MARBELLO_SIGNAL_PROGRAM), kTitle, marker});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sender.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().constData();
    EXPECT_EQ(received, QStringList{QStringLiteral("123_1")});

    // A title nobody listens to, and the request to come to the front.
    EXPECT_EQ(QProcess::execute(QStringLiteral(MARBELLO_SIGNAL_PROGRAM),
                                {QStringLiteral("Nobody[x]"), QStringLiteral("123_1")}),
              1);
    EXPECT_EQ(whileLooping([] { return bringWindowToFront(kTitle); }), SignalResult::Handled);
    EXPECT_EQ(fronts, 1);
    EXPECT_TRUE(windowListening(kTitle));
    EXPECT_FALSE(windowListening(QStringLiteral("Nobody[x]")));
}

TEST_F(SignalTest, SenderResultsAndASecondListenerOfTheSameTitle)
{
    EXPECT_EQ(sendWindowSignal(QStringLiteral("Nobody[x]"), "123_1"), SignalResult::NoWindow);
    EXPECT_EQ(whileLooping([] { return sendWindowSignal(kTitle, "122_2", 2000); }), SignalResult::Handled);
    EXPECT_EQ(received, QStringList{QStringLiteral("122_2")});

    // A live window of the title keeps its socket.
    SignalReceiver second;
    EXPECT_FALSE(second.listen(kTitle));
    EXPECT_TRUE(receiver.isListening());

    // A listener that never answers: the sender gives up at its time limit.
    const QString silentTitle = QStringLiteral("Silent[x]");
    const QByteArray path = QFile::encodeName(signalSocketPath(silentTitle));
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(sendWindowSignal(silentTitle, "123_1", 300), SignalResult::NoAnswer);
    EXPECT_LT(clock.elapsed(), 3000);
    ::close(server);
    ::unlink(path.constData());
    // A stale socket file of a window that is gone is taken over.
    SignalReceiver third;
    EXPECT_TRUE(third.listen(silentTitle));
}

TEST_F(SignalTest, HostilePeersChangeNothingAndDoNotFreezeTheWindow)
{
    receiver.setIdleLimit(500);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    const QString path = receiver.socketPath();

    struct Outcome
    {
        char oversize, random, noNul, frontWithData, trailing, unknownKind;
        bool silentDropped;
        qint64 goodMs;
        SignalResult good;
    };
    const Outcome out = whileLooping([path] {
        Outcome o{};
        // A peer that connects and says nothing stays connected while others are served.
        const int silent = connectRaw(path);
        const int half = connectRaw(path);
        ::send(half, "S\0\0", 3, MSG_NOSIGNAL); // half a header, then nothing
        QElapsedTimer clock;
        clock.start();
        o.good = sendWindowSignal(kTitle, "70_2", 3000);
        o.goodMs = clock.elapsed();
        int fd = connectRaw(path);
        o.oversize = sendRaw(fd, frame('S', QByteArray(1024 * 1024, 'x')));
        ::close(fd);
        QByteArray junk(4096, '\0');
        QRandomGenerator rng(16);
        for (char &c : junk)
            c = char(rng.bounded(256));
        junk[0] = 'Z';
        fd = connectRaw(path);
        o.random = sendRaw(fd, junk);
        ::close(fd);
        fd = connectRaw(path);
        o.noNul = sendRaw(fd, frame('S', "123_1"));
        ::close(fd);
        fd = connectRaw(path);
        o.frontWithData = sendRaw(fd, frame('F', "x"));
        ::close(fd);
        fd = connectRaw(path);
        o.trailing = sendRaw(fd, frame('S', QByteArray("123_1", 6)) + "more");
        ::close(fd);
        fd = connectRaw(path);
        o.unknownKind = sendRaw(fd, frame('s', QByteArray("123_1", 6)));
        ::close(fd);
        // The silent peer is dropped once its time is up.
        pollfd p{silent, POLLIN, 0};
        char c;
        o.silentDropped = ::poll(&p, 1, 3000) > 0 && ::recv(silent, &c, 1, 0) == 0;
        ::close(silent);
        ::close(half);
        return o;
    });
    EXPECT_EQ(out.good, SignalResult::Handled);
    EXPECT_LT(out.goodMs, 1000) << "a silent peer held up the next signal";
    for (char answer : {out.oversize, out.noNul, out.frontWithData, out.trailing, out.unknownKind, out.random})
        EXPECT_TRUE(answer == 'R' || answer == 0) << int(answer);
    EXPECT_EQ(out.oversize, 'R');
    EXPECT_EQ(out.noNul, 'R');
    EXPECT_TRUE(out.silentDropped);
    EXPECT_EQ(received, QStringList{QStringLiteral("70_2")}) << "only the good signal ran";
    EXPECT_EQ(fronts, 0);
    EXPECT_GT(ticks, 10) << "the event loop stood still";
    EXPECT_TRUE(receiver.isListening());
}

TEST_F(SignalTest, RequestsRunOneAtATimeEvenWhenAnActionWaitsForTheUser)
{
    QStringList order;
    receiver.onSignal = [&](const QByteArray &text) {
        order << QStringLiteral("start ") + QString::fromLatin1(text);
        if (text == "1_0") {
            // A question to the user runs a nested event loop, in which the second signal arrives.
            QEventLoop loop;
            QTimer::singleShot(400, &loop, &QEventLoop::quit);
            loop.exec();
        }
        order << QStringLiteral("end ") + QString::fromLatin1(text);
    };
    const auto results = whileLooping([] {
        auto first = std::async(std::launch::async, [] { return sendWindowSignal(kTitle, "1_0", 3000); });
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const SignalResult second = sendWindowSignal(kTitle, "2_0", 3000);
        return std::make_pair(first.get(), second);
    });
    EXPECT_EQ(results.first, SignalResult::Handled);
    EXPECT_EQ(results.second, SignalResult::Handled);
    EXPECT_EQ(order, (QStringList{QStringLiteral("start 1_0"), QStringLiteral("end 1_0"), QStringLiteral("start 2_0"),
                                  QStringLiteral("end 2_0")}));
}

TEST(SignalPeers, AnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    // A folder everybody may enter and a socket everybody may open, so that only the receiver's
    // own check stands between another user and the window.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    SignalReceiver receiver;
    QStringList received;
    receiver.onSignal = [&](const QByteArray &text) { received << QString::fromLatin1(text); };
    ASSERT_TRUE(receiver.listen(kTitle, dir.path(), true));
    const QByteArray path = QFile::encodeName(receiver.socketPath());

    const pid_t child = ::fork();
    if (child == 0) {
        // Only system calls from here on.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::getuid() != 65534)
            ::_exit(10);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            ::_exit(11);
        const char request[] = {'S', 0, 0, 0, 6, '1', '2', '3', '_', '1', 0};
        ::send(fd, request, sizeof request, MSG_NOSIGNAL);
        pollfd p{fd, POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, 3000) <= 0)
            ::_exit(12);                             // left hanging
        ::_exit(::recv(fd, &c, 1, 0) == 1 ? 13 : 0); // 0: closed without an answer
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(received.isEmpty());

    // The same request from this user is handled.
    EXPECT_EQ(whileLooping([&] { return sendWindowSignal(kTitle, "123_1", 3000, dir.path()); }), SignalResult::Handled);
    EXPECT_EQ(received, QStringList{QStringLiteral("123_1")});
}

TEST(SignalFrames, DecoderCompletesRefusesOrWaitsAsTheBytesArrive)
{
    using State = SignalFrame::State;
    const QByteArray longest = QByteArray(kSignalDataLimit - 1, 'x') + '\0';
    struct Case
    {
        const char *name;
        QByteArray bytes;
        State state;
        QByteArray text;
    };
    const Case cases[] = {
        {"nothing yet", QByteArray(), State::Incomplete, {}},
        {"a kind alone", "S", State::Incomplete, {}},
        {"half a header", QByteArray("S\0\0", 3), State::Incomplete, {}},
        {"a header, no data yet", frame('S', QByteArray(), 6), State::Incomplete, {}},
        {"data cut short", frame('S', "123", 6), State::Incomplete, {}},
        {"a key signal", frame('S', QByteArray("123_1", 6)), State::Signal, "123_1"},
        {"text up to the first NUL", frame('S', QByteArray("70_2\0zz\0", 8)), State::Signal, "70_2"},
        {"the NUL alone", frame('S', QByteArray(1, '\0')), State::Signal, ""},
        {"the longest text", frame('S', longest), State::Signal, longest.chopped(1)},
        {"come to the front", frame('F', QByteArray()), State::Front, {}},
        {"an unknown kind at once", "s", State::Refused, {}},
        {"a signal without data", frame('S', QByteArray()), State::Refused, {}},
        {"one byte over the limit", frame('S', QByteArray(), kSignalDataLimit + 1), State::Refused, {}},
        {"a length of 4 GiB", frame('S', QByteArray(), 0xFFFFFFFFLL), State::Refused, {}},
        {"front with data", frame('F', "x"), State::Refused, {}},
        {"bytes past the frame", frame('S', QByteArray("123_1", 6)) + "more", State::Refused, {}},
        {"front and more", frame('F', QByteArray()) + "S", State::Refused, {}},
        {"a text without its NUL", frame('S', "123_1"), State::Refused, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SignalFrame f = decodeSignalFrame(c.bytes);
        EXPECT_EQ(f.state, c.state);
        EXPECT_EQ(f.text, c.text);
    }
}
