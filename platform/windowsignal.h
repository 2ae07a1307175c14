#pragma once
// Window signals between the programs of the family: a short text handed to the running program
// whose main window has an exact title, and a request that such a window come to the front.
//
// Every window that takes signals listens on a local socket of its own in the user's private
// (0700) runtime folder, named after the exact title. A request is one frame:
//
//   kind    1 byte   'S' a key signal, 'F' come to the front
//   length  4 bytes  big-endian byte count of the data (0 for 'F', at most 64 KiB)
//   data    length bytes: for 'S' the text in code page 932 followed by one NUL byte
//
// and the receiver answers with one byte once it has handled the request: 'A' done, 'R'
// refused (malformed or oversize). A peer of another user is not answered at all. The sender
// waits for the answer, so an action that reads an exchange file has read it before the sender
// goes on. docs/window-signals.md describes this for the authors of family programs.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace platform {

inline constexpr int kSignalAnswerWaitMs = 5000;
inline constexpr qsizetype kSignalDataLimit = 64 * 1024;

// The most bytes of one request the receiver takes from a peer: a header and the longest data,
// and one byte more, by which it tells a peer that sends past its frame.
inline constexpr qsizetype kSignalFrameLimit = 5 + kSignalDataLimit + 1;

// One request as the receiver reads it from the bytes a peer has sent so far (the first
// kSignalFrameLimit of them at most): not complete yet, a key signal with its text up to the NUL,
// a request to come to the front, or refused (an unknown kind, a length out of range, bytes past
// the frame, a text without its NUL).
struct SignalFrame
{
    enum class State { Incomplete, Signal, Front, Refused };
    State state = State::Incomplete;
    QByteArray text; // with Signal: the bytes before the NUL
};
SignalFrame decodeSignalFrame(QByteArrayView received);

// A short file name stem for a window title ("w-" and a digest of the title), shared by the
// window's socket and the single-copy lock of its program.
QString windowKey(const QString &title);
// The socket path for the window with this exact title, in `folder` (the private runtime
// folder when empty). Empty when there is no private folder.
QString signalSocketPath(const QString &title, const QString &folder = QString());

enum class SignalResult {
    Handled,  // the window ran the request and answered
    NoWindow, // no window with this title listens
    Refused,  // the window refused the request
    NoAnswer, // the window took the request but did not answer in time
};

// Sends `text` (code page 932 bytes, without the NUL, which is added) to the window with the
// exact title and waits up to timeoutMs for its answer. Blocks the calling thread; uses no
// event loop.
SignalResult sendWindowSignal(const QString &title, const QByteArray &text, int timeoutMs = kSignalAnswerWaitMs,
                              const QString &folder = QString());
// Asks the window with the exact title to come to the front, waiting for it to answer.
SignalResult bringWindowToFront(const QString &title, int timeoutMs = kSignalAnswerWaitMs,
                                const QString &folder = QString());
// Whether a window with the exact title listens now.
bool windowListening(const QString &title, const QString &folder = QString());

// The receiving end for one window title. Requests are read without ever blocking the event
// loop, handled one at a time in the order they became complete, and answered after the
// handler returned.
class SignalReceiver : public QObject
{
    Q_OBJECT
public:
    explicit SignalReceiver(QObject *parent = nullptr);
    ~SignalReceiver() override;

    // Runs for each key signal with the text's bytes up to its NUL (code page 932).
    std::function<void(const QByteArray &text)> onSignal;
    // Runs for each request to come to the front.
    std::function<void()> onFront;

    // Listens for the window with this exact title in `folder` (the private runtime folder when
    // empty). False when another live window of this title already listens there, or the socket
    // cannot be made. worldAccess lets other users reach the socket file at all; it exists for
    // tests that show such peers are refused all the same.
    bool listen(const QString &title, const QString &folder = QString(), bool worldAccess = false);
    void close();
    bool isListening() const;
    QString socketPath() const { return path_; }

    // A peer that has not completed its request in this time is dropped.
    void setIdleLimit(int ms) { idleLimitMs_ = ms; }
    // At most this many peers are served at once; further ones are dropped at once.
    static constexpr int kMaxPeers = 16;

private:
    struct Peer;
    class CallGuard;
    void acceptPeers();
    void readFrom(Peer *peer);
    void drop(Peer *peer);
    void prune();
    void handleQueued();
    void answer(Peer *peer, char reply);

    QLocalServer *server_ = nullptr;
    QString path_;
    int idleLimitMs_ = 5000;
    std::deque<std::unique_ptr<Peer>> peers_;
    std::deque<Peer *> queue_;
    bool handling_ = false;
    int depth_ = 0;
};

} // namespace platform
