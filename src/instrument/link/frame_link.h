// Frames on the wire: a request goes out as one write with its check value, a reply is read as
// its head and then exactly its rest, and a wait lets the window's events run.
#pragma once

#include "instrument/link/instrument_frame.h"

#include <QByteArray>
#include <functional>

class MonotonicClock;
class UsbSerial;

// What one exchange needs: the open converter, the clock waits are measured on, and how the
// window processes its pending events while the link waits (none: nothing runs).
struct InstrumentLink {
    UsbSerial &device;
    MonotonicClock &clock;
    std::function<void()> processEvents;

    void yield() const
    {
        if (processEvents)
            processEvents();
    }
};

namespace modDRAVONTransfer {

// Line settings of the converter.
constexpr int BaudRate = 230400;
constexpr int TimeoutMs = 200;
// Reads of a reply before it is given up.
constexpr int ReceiveAttempts = 3;

// The bytes of a request on the wire: head, the first Length data bytes, check value. A length
// outside 0 to 4096 gives an empty array.
QByteArray EncodeFrame(const InstrumentFrame &request);

// A frame with the start byte set and `data` as its payload (cut to what a frame holds).
InstrumentFrame FrameOf(std::uint8_t command, std::uint8_t status, const QByteArray &data,
                        std::int32_t address = 0);

// Sets the start byte and writes the frame in one write; true when the converter took it. A
// request whose length is outside 0 to 4096 is not sent.
[[nodiscard]] bool SendFrame(const InstrumentLink &link, InstrumentFrame &request);

// Reads one reply into `reply`, whose data is cleared first so that nothing of an earlier
// reply is taken for this one. True for a whole frame with a matching check value. Missing or
// cut replies are read again up to three times; a frame with a bad length or check value fails
// at once. Every failure purges both buffers.
[[nodiscard]] bool ReceiveFrame(const InstrumentLink &link, InstrumentFrame &reply);

// Whether `reply` answers `request`: the same command and the same address (the record or file
// the request names; 0 for both when the command takes none).
bool Answers(const InstrumentFrame &reply, const InstrumentFrame &request);

// One try of a request. Both buffers are purged first, so that nothing an earlier exchange left
// behind (a reply that came after its time-outs) is read as this one's reply; then the request
// is sent and a reply read. Good: a whole frame that answers the request, with status 0; a
// reply to another command or address is refused like a damaged one.
enum class TryResult { Good, Bad, SendFailed };
TryResult TryRequest(const InstrumentLink &link, InstrumentFrame &request, InstrumentFrame &reply);

// Returns once more than `seconds` have passed, processing the window's events meanwhile.
void WaitSeconds(const InstrumentLink &link, float seconds);

} // namespace modDRAVONTransfer
