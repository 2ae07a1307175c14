// Window-signal requests of any bytes, as the receiver reads them from a peer: at most one
// frame's worth, decoded whole and in two pieces as the bytes may arrive. A complete request
// was incomplete before its last byte, a refused one stays refused as more bytes come, and a
// key signal's text holds no NUL.
#include "fuzz/fuzzinput.h"
#include "platform/windowsignal.h"

using platform::SignalFrame;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size).left(platform::kSignalFrameLimit);
    const SignalFrame whole = platform::decodeSignalFrame(bytes);
    if (whole.state == SignalFrame::State::Signal && (whole.text.contains('\0') || whole.text.size() >= bytes.size()))
        std::abort();
    if (whole.state != SignalFrame::State::Signal && !whole.text.isEmpty())
        std::abort();
    if (bytes.isEmpty())
        return 0;
    const bool complete = whole.state == SignalFrame::State::Signal || whole.state == SignalFrame::State::Front;
    for (const qsizetype cut : {qsizetype(bytes.size() - 1), qsizetype(size % bytes.size())}) {
        const SignalFrame part = platform::decodeSignalFrame(QByteArrayView(bytes).first(cut));
        if (complete && part.state != SignalFrame::State::Incomplete)
            std::abort();
        if (part.state == SignalFrame::State::Refused && whole.state != SignalFrame::State::Refused)
            std::abort();
    }
    return 0;
}
