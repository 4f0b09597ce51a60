/*
 * Sends request frames and reads reply frames over the converter of an InstrumentLink, using the
 * link's clock and yield hook. TryRequest is the usual entry point. It purges, then SendFrame
 * stamps the start byte and writes the encoded frame. ReceiveFrame then finds the start byte in
 * the head, reads the announced data and check value, and verifies them with ComputeCrc. Finally,
 * Answers matches command and address. Every failed receive purges both directions before
 * returning, so leftover bytes cannot begin the next exchange.
 */
#include "instrument/link/frame_link.h"

#include "instrument/link/check_value.h"
#include "instrument/link/monotonic_clock.h"
#include "platform/usb/usb_serial.h"

#include <cstring>
#include <tuple>

namespace modDRAVONTransfer {

namespace {

std::uint8_t byteAt(const QByteArray &bytes, qsizetype i)
{
    // Indexes outside the array give 0 instead of reading memory, so a partial frame decodes to
    // zeros.
    return i >= 0 && i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
}

std::int16_t int16At(const QByteArray &bytes, qsizetype i)
{
    // A little-endian signed 16-bit value: bytes 0x10 0x00 give 16, and 0xFF 0xFF give -1.
    return std::int16_t(byteAt(bytes, i) | (byteAt(bytes, i + 1) << 8));
}

void presetReply(InstrumentFrame &reply)
{
    // The reply is preset so that a failed receive leaves 255 markers and a Length of -1, not the
    // fields of an earlier reply.
    reply.Start = 255;
    reply.Command = 255;
    reply.Status = 255;
    reply.Length = -1;
    reply.Address = 0;
    reply.Data.fill(0);
}

bool fail(const InstrumentLink &link)
{
    // The exchange has already failed; a purge the converter refuses changes nothing of that.
    std::ignore = link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    return false;
}

} // namespace

QByteArray EncodeFrame(const InstrumentFrame &request)
{
    return EncodeLinkFrame(request, InstrumentFrame::MaxRequestLength);
}

InstrumentFrame FrameOf(std::uint8_t command, std::uint8_t status, const QByteArray &data,
                        std::int32_t address)
{
    return LinkFrameOf<InstrumentFrame>(command, status, data, address,
                                        InstrumentFrame::MaxRequestLength);
}

bool SendFrame(const InstrumentLink &link, InstrumentFrame &request)
{
    request.Start = InstrumentFrame::StartByte;
    const QByteArray bytes = EncodeFrame(request);
    // An empty encoding is treated as unsendable, and nothing is written.
    if (bytes.isEmpty())
        return false;
    return link.device.write(bytes) == UsbOk;
}

bool ReceiveFrame(const InstrumentLink &link, InstrumentFrame &reply)
{
    presetReply(reply);
    // Each attempt yields first, so the caller's event handling runs between reads. A short or
    // failed read costs only one attempt; after ReceiveAttempts of them, fail() ends the receive.
    for (int attempt = 0; attempt < ReceiveAttempts; ++attempt) {
        link.yield();
        QByteArray head;
        if (link.device.read(InstrumentFrame::HeadSize, head) != UsbOk
            || head.size() < InstrumentFrame::HeadSize)
            continue;
        // The start byte may sit anywhere in the first 8 head bytes; bytes before it are dropped,
        // and the length is read 3 bytes after it.
        const qsizetype start = head.left(8).indexOf(char(InstrumentFrame::StartByte));
        if (start < 0)
            continue;
        const int n = int16At(head, start + 3);
        if (n < 0)
            return fail(link);
        QByteArray rest;
        if (link.device.read(n + InstrumentFrame::CheckSize, rest) != UsbOk
            || rest.size() < n + InstrumentFrame::CheckSize)
            continue;

        // The frame is rebuilt from the start byte, and its fields are decoded from it: start,
        // command, status, a 16-bit length and a 32-bit little-endian address from bytes 5 to 8.
        const QByteArray frame = head.mid(start) + rest;
        reply.Start = byteAt(frame, 0);
        reply.Command = byteAt(frame, 1);
        reply.Status = byteAt(frame, 2);
        reply.Length = int16At(frame, 3);
        reply.Address = std::int32_t(std::uint32_t(byteAt(frame, 5))
                                     | (std::uint32_t(byteAt(frame, 6)) << 8)
                                     | (std::uint32_t(byteAt(frame, 7)) << 16)
                                     | (std::uint32_t(byteAt(frame, 8)) << 24));
        const int length = reply.Length;
        const qsizetype checkAt = qsizetype(length) + InstrumentFrame::HeadSize;
        // A length outside 0 to MaxReplyLength, or a frame too short to hold the data and check
        // value, fails at once without another attempt.
        if (length < 0 || length > InstrumentFrame::MaxReplyLength
            || frame.size() < checkAt + InstrumentFrame::CheckSize)
            return fail(link);
        std::memcpy(reply.Data.data(), frame.constData() + InstrumentFrame::HeadSize, length);
        const auto sent = std::uint16_t(byteAt(frame, checkAt) | (byteAt(frame, checkAt + 1) << 8));
        // The check value covers the head and the data. For Length 4, it is computed over HeadSize
        // + 4 bytes and read from the next two, low byte first.
        if (std::uint16_t(ComputeCrc(frame, std::int32_t(checkAt))) == sent)
            return true;
        return fail(link);
    }
    return fail(link);
}

bool Answers(const InstrumentFrame &reply, const InstrumentFrame &request)
{
    // Status is not checked here; TryRequest separately requires it to be 0.
    return reply.Command == request.Command && reply.Address == request.Address;
}

TryResult TryRequest(const InstrumentLink &link, InstrumentFrame &request, InstrumentFrame &reply)
{
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    if (!SendFrame(link, request))
        return TryResult::SendFailed;
    if (!ReceiveFrame(link, reply))
        return TryResult::Bad;
    // A failed receive, a reply to another request, or a nonzero status all give Bad, which
    // callers may retry; only a refused write gives SendFailed.
    return Answers(reply, request) && reply.Status == 0 ? TryResult::Good : TryResult::Bad;
}

void WaitSeconds(const InstrumentLink &link, float seconds)
{
    // Returns once strictly more than `seconds` have passed on the link's clock. It yields each
    // round and idles 10 ms between checks, so even 0 seconds yields at least once.
    const double start = link.clock.seconds();
    for (;;) {
        link.yield();
        if (link.clock.seconds() - start > double(seconds))
            return;
        link.clock.idle(10);
    }
}

} // namespace modDRAVONTransfer
