/*
 * Carries requests between programs to a window named by its title, over a Unix stream socket
 * whose file name is a digest of that title. The sender connects, checks the peer is the same
 * user, writes one frame (kind byte, four-byte big-endian length, and for a signal NUL-ended text)
 * and waits until its deadline for a one-byte reply. SignalReceiver listens at that path, buffers
 * each same-user peer until decodeSignalFrame settles it, then runs onSignal or onFront and
 * replies.
 */
#include "platform/windowsignal.h"

#include "platform/folders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kSignalKind = 'S';
constexpr char kFrontKind = 'F';
constexpr char kDone = 'A';
constexpr char kRefused = 'R';
constexpr qsizetype kHeaderSize = 5;
// The frame limit holds a header, the longest data and one byte more, so readFrom can still take
// in a byte past a full-size frame and let the decoder refuse it.
static_assert(kSignalFrameLimit == kHeaderSize + kSignalDataLimit + 1);

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative: poll would take a negative timeout as waiting forever.
    return left > 0 ? int(left) : 0;
}

class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool peerIsThisUser(int fd)
{
    struct ucred cred
    {
    };
    socklen_t len = sizeof cred;
    // SO_PEERCRED gives the credentials of the process at the other end; a failed call or short
    // answer counts as someone else.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    return cred.uid == ::getuid();
}

enum class Connect { Connected, Absent, Busy };

// Connects a non-blocking socket to the path; a listener whose queue is full keeps us trying
// until the deadline.
Connect connectTo(int fd, const QByteArray &native, Clock::time_point deadline)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zeroed and callers reject paths of sun_path's size or longer, so the copy always
    // leaves a terminating NUL.
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) == 0)
            return Connect::Connected;
        if (errno == EINTR)
            continue;
        // A non-blocking connect to a full listener queue fails with EAGAIN; any other error is
        // read as no window.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return Connect::Absent;
        if (msLeft(deadline) == 0)
            return Connect::Busy;
        // Retries every 20 ms; with a deadline of now, as windowListening passes, one failed try
        // returns Busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool writeAll(int fd, const QByteArray &bytes, Clock::time_point deadline)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0)
            return false;
    }
    return true;
}

// The receiver's one-byte answer; 0 when none came before the deadline or the peer closed.
char readAnswer(int fd, Clock::time_point deadline, bool *closed)
{
    *closed = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::recv(fd, &c, 1, 0);
        if (n == 1)
            return c;
        if (n == 0) {
            *closed = true;
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            *closed = true;
            return 0;
        }
        pollfd p{fd, POLLIN, 0};
        const int left = msLeft(deadline);
        if (left == 0 || ::poll(&p, 1, left) <= 0)
            return 0;
    }
}

// The length is big-endian: "hi" with its NUL is three bytes, giving 'S', 0, 0, 0, 3, then 'h',
// 'i', 0, which decodes back to "hi".
QByteArray frame(char kind, const QByteArray &data)
{
    QByteArray out;
    out.reserve(kHeaderSize + data.size());
    out.append(kind);
    const quint32 n = quint32(data.size());
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    out.append(data);
    return out;
}

SignalResult exchange(const QString &title, char kind, const QByteArray &data, int timeoutMs, const QString &folder)
{
    const QString path = signalSocketPath(title, folder);
    const QByteArray native = QFile::encodeName(path);
    // A path that would not fit in sun_path with its NUL is treated as no window.
    if (path.isEmpty() || native.size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return SignalResult::NoWindow;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    Fd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.get() < 0)
        return SignalResult::NoWindow;
    switch (connectTo(s.get(), native, deadline)) {
    case Connect::Absent:
        return SignalResult::NoWindow;
    case Connect::Busy:
        return SignalResult::NoAnswer;
    case Connect::Connected:
        break;
    }
    // Only this user can make sockets in the private folder; a socket of anyone else there is
    // not a window of ours.
    if (!peerIsThisUser(s.get()))
        return SignalResult::NoWindow;
    // The reply is read even after a failed write, since the receiver may already have refused the
    // frame.
    const bool written = writeAll(s.get(), frame(kind, data), deadline);
    bool closed = false;
    const char reply = readAnswer(s.get(), deadline, &closed);
    // A done reply to a frame that was not fully written is still counted as refused.
    if (reply == kDone)
        return written ? SignalResult::Handled : SignalResult::Refused;
    // A peer that closed without a reply counts as refused; no reply by the deadline gives
    // NoAnswer.
    if (reply == kRefused || closed)
        return SignalResult::Refused;
    return SignalResult::NoAnswer;
}

} // namespace

SignalFrame decodeSignalFrame(QByteArrayView b)
{
    SignalFrame frame;
    if (b.isEmpty())
        return frame;
    const char kind = b.at(0);
    if (kind != kSignalKind && kind != kFrontKind) {
        frame.state = SignalFrame::State::Refused;
        return frame;
    }
    if (b.size() < kHeaderSize)
        return frame;
    const quint32 length = (quint32(quint8(b[1])) << 24) | (quint32(quint8(b[2])) << 16) |
                           (quint32(quint8(b[3])) << 8) | quint32(quint8(b[4]));
    // Front frames must carry no data; a signal carries 1 to kSignalDataLimit bytes, its NUL
    // included.
    const bool lengthOk = kind == kFrontKind ? length == 0 : (length >= 1 && length <= kSignalDataLimit);
    // Bytes beyond the stated length are refused, not kept for a later frame: one frame per
    // connection.
    if (!lengthOk || b.size() > kHeaderSize + qsizetype(length)) {
        frame.state = SignalFrame::State::Refused;
        return frame;
    }
    if (b.size() < kHeaderSize + qsizetype(length))
        return frame;
    if (kind == kFrontKind) {
        frame.state = SignalFrame::State::Front;
        return frame;
    }
    // The text comes with its NUL.
    if (b.at(b.size() - 1) != '\0') {
        frame.state = SignalFrame::State::Refused;
        return frame;
    }
    const QByteArrayView data = b.sliced(kHeaderSize);
    frame.state = SignalFrame::State::Signal;
    // The text ends at its first NUL, so "a", NUL, "b", NUL gives "a"; the check above guarantees
    // one is found.
    frame.text = data.first(data.indexOf('\0')).toByteArray();
    return frame;
}

QString windowKey(const QString &title)
{
    // Titles are free text: the names come from a digest of the title's UTF-8 bytes, so every
    // title gives a short, safe file name of its own.
    const QByteArray digest = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    // The name is "w-" and 32 hex digits, the first 16 bytes of the digest; one title always gives
    // the same name.
    return QLatin1String("w-") + QString::fromLatin1(digest);
}

QString signalSocketPath(const QString &title, const QString &folder)
{
    // An empty folder means runtimeFolder(); if that is empty too, the empty path makes every
    // caller fail.
    const QString base = folder.isEmpty() ? runtimeFolder() : folder;
    if (base.isEmpty())
        return QString();
    return base + QLatin1Char('/') + windowKey(title) + QLatin1String(".sock");
}

SignalResult sendWindowSignal(const QString &title, const QByteArray &text, int timeoutMs, const QString &folder)
{
    // The NUL counts: text of kSignalDataLimit - 1 bytes fits, and one byte more is refused
    // without connecting.
    if (text.size() + 1 > kSignalDataLimit)
        return SignalResult::Refused;
    QByteArray data = text;
    data.append('\0');
    return exchange(title, kSignalKind, data, timeoutMs, folder);
}

SignalResult bringWindowToFront(const QString &title, int timeoutMs, const QString &folder)
{
    return exchange(title, kFrontKind, QByteArray(), timeoutMs, folder);
}

bool windowListening(const QString &title, const QString &folder)
{
    const QString path = signalSocketPath(title, folder);
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || native.size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return false;
    Fd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.get() < 0)
        return false;
    // A listener whose queue is full is alive all the same.
    const Connect c = connectTo(s.get(), native, Clock::now());
    // A connected peer of another user does not count; the probe socket closes as s leaves scope.
    return c == Connect::Busy || (c == Connect::Connected && peerIsThisUser(s.get()));
}

// ---- receiver -------------------------------------------------------------------------------

// Peers are erased only outside every call that may still touch one (a socket emits its
// signals synchronously from inside write, flush and disconnect).
class SignalReceiver::CallGuard
{
public:
    explicit CallGuard(SignalReceiver &r) : r_(r) { ++r_.depth_; }
    ~CallGuard()
    {
        // Only the outermost call prunes, once no caller below it can still hold a Peer pointer.
        if (--r_.depth_ == 0)
            r_.prune();
    }

private:
    SignalReceiver &r_;
};

struct SignalReceiver::Peer
{
    // Both pointers turn null if Qt deletes the objects; idle is a child of socket and goes with
    // it.
    QPointer<QLocalSocket> socket;
    QPointer<QTimer> idle;
    QByteArray buffer;
    SignalFrame frame;
    // Set once a frame is decoded or answered; later bytes on the connection are discarded.
    bool complete = false;
    // Dropped and waiting for prune; each entry point checks it before touching the peer.
    bool gone = false;
};

SignalReceiver::SignalReceiver(QObject *parent) : QObject(parent) {}

SignalReceiver::~SignalReceiver()
{
    close();
}

bool SignalReceiver::listen(const QString &title, const QString &folder, bool worldAccess)
{
    close();
    const QString path = signalSocketPath(title, folder);
    if (path.isEmpty())
        return false;
    // A window of this title that answers is alive: its socket is not ours to take over.
    if (windowListening(title, folder))
        return false;
    // Removes a socket file left at the path, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    // worldAccess lets other users' programs connect to the file; acceptPeers still turns them
    // away.
    server_->setSocketOptions(worldAccess ? QLocalServer::WorldAccessOption : QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    path_ = path;
    connect(server_, &QLocalServer::newConnection, this, &SignalReceiver::acceptPeers);
    return true;
}

void SignalReceiver::close()
{
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    // Marked first, pruned after: drop() must not change the list while it is walked.
    const bool handling = handling_;
    handling_ = true;
    for (const auto &peer : peers_)
        drop(peer.get());
    handling_ = handling;
    // Inside a running handleQueued the queue stays for its loop, which skips gone peers;
    // otherwise it is emptied so prune can erase them.
    if (!handling_)
        queue_.clear();
    prune();
}

bool SignalReceiver::isListening() const
{
    return server_ && server_->isListening();
}

void SignalReceiver::acceptPeers()
{
    CallGuard guard(*this);
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket *socket = server_->nextPendingConnection();
        if (!socket)
            break;
        // Another user's program never reaches a window of ours, and a crowd of idle peers
        // cannot pile up.
        if (!peerIsThisUser(int(socket->socketDescriptor())) || int(peers_.size()) >= kMaxPeers) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto peer = std::make_unique<Peer>();
        Peer *p = peer.get();
        p->socket = socket;
        // Never more than one request's worth waits in memory.
        socket->setReadBufferSize(kSignalFrameLimit);
        // A peer that has not sent a whole frame within idleLimitMs_ is dropped.
        p->idle = new QTimer(socket);
        p->idle->setSingleShot(true);
        // The lambdas hold a raw Peer pointer; drop disconnects them, and the Peer itself lives
        // until prune.
        connect(p->idle, &QTimer::timeout, this, [this, p] { drop(p); });
        p->idle->start(idleLimitMs_);
        connect(socket, &QLocalSocket::readyRead, this, [this, p] { readFrom(p); });
        connect(socket, &QLocalSocket::disconnected, this, [this, p] { drop(p); });
        peers_.push_back(std::move(peer));
        readFrom(p);
    }
}

void SignalReceiver::readFrom(Peer *peer)
{
    CallGuard guard(*this);
    if (peer->gone || !peer->socket)
        return;
    if (peer->complete) {
        // One request per connection: anything after it is not a request of ours.
        if (peer->socket->bytesAvailable() > 0)
            peer->socket->read(peer->socket->bytesAvailable());
        return;
    }
    // Reads only what keeps the buffer at the frame limit; the rest waits in the socket, whose
    // read buffer is capped too.
    const qsizetype room = kSignalFrameLimit - peer->buffer.size();
    peer->buffer += peer->socket->read(room);
    peer->frame = decodeSignalFrame(peer->buffer);
    switch (peer->frame.state) {
    case SignalFrame::State::Incomplete:
        return;
    case SignalFrame::State::Refused:
        // A refused frame gets a kRefused reply and never reaches a handler.
        answer(peer, kRefused);
        return;
    case SignalFrame::State::Signal:
    case SignalFrame::State::Front:
        break;
    }
    peer->complete = true;
    peer->idle->stop();
    queue_.push_back(peer);
    handleQueued();
}

void SignalReceiver::handleQueued()
{
    // A handler may run a nested event loop (a question to the user); requests completed
    // meanwhile wait here until it has returned.
    if (handling_)
        return;
    CallGuard guard(*this);
    handling_ = true;
    while (!queue_.empty()) {
        Peer *peer = queue_.front();
        queue_.pop_front();
        if (peer->gone)
            continue;
        if (peer->frame.state == SignalFrame::State::Signal) {
            const QByteArray text = peer->frame.text;
            if (onSignal)
                onSignal(text);
        } else if (onFront) {
            onFront();
        }
        // A handler may have closed the receiver, or the peer may have left; a gone peer gets no
        // reply.
        if (!peer->gone)
            answer(peer, kDone);
    }
    handling_ = false;
    prune();
}

void SignalReceiver::answer(Peer *peer, char reply)
{
    CallGuard guard(*this);
    if (peer->gone || !peer->socket)
        return;
    peer->complete = true;
    peer->idle->stop();
    // The reply byte is written and flushed, and the connection is closed at once: one request per
    // connection.
    peer->socket->write(&reply, 1);
    peer->socket->flush();
    peer->socket->disconnectFromServer();
    if (peer->socket->state() == QLocalSocket::UnconnectedState)
        drop(peer);
}

void SignalReceiver::drop(Peer *peer)
{
    if (peer->gone)
        return;
    peer->gone = true;
    if (peer->idle) {
        peer->idle->stop();
        peer->idle->disconnect(this);
    }
    if (peer->socket) {
        // Cutting this receiver's connections first keeps signals emitted during the abort from
        // reaching drop or readFrom.
        peer->socket->disconnect(this);
        peer->socket->abort();
        // deleteLater rather than delete, since this may run inside one of the socket's own
        // signals.
        peer->socket->deleteLater();
    }
    prune();
}

void SignalReceiver::prune()
{
    // While a request is handled or waits, the peers stay (marked) so no pointer dangles.
    if (depth_ > 0 || handling_ || !queue_.empty())
        return;
    for (auto it = peers_.begin(); it != peers_.end();)
        it = (*it)->gone ? peers_.erase(it) : it + 1;
}

} // namespace platform
