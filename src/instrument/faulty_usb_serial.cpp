/*
 * Wraps a UsbSerial to spoil chosen exchanges on a script. Each write is keyed by its command byte
 * (byte 1) and by how many times that command has been written. An unscripted write passes
 * through, and the reply the inner converter gives is drained at once into a TimedByteQueue,
 * stamped with the ManualClock's time. Reads come from that queue, with the last read time-out
 * set, rather than from the inner device. Once Unplugged fires, `pulled` makes list, open,
 * settings, purge, read and write fail or return nothing, and isOpen false.
 */
#include "instrument/faulty_usb_serial.h"

#include "instrument/link/check_value.h"
#include "instrument/link/instrument_frame.h"
#include "instrument/link/monotonic_clock.h"
#include <tuple>

const char *describe(LinkFault fault)
{
    switch (fault) {
    case LinkFault::NoReply: return "no reply";
    case LinkFault::LateReply: return "late reply";
    case LinkFault::ReplyAfterTimeouts: return "reply after the time-outs";
    case LinkFault::BadCheckValue: return "bad check value";
    case LinkFault::StrayLeadingBytes: return "stray leading bytes";
    case LinkFault::TruncatedFrame: return "truncated frame";
    case LinkFault::BadLength: return "bad length";
    case LinkFault::StatusNotZero: return "status not 0";
    case LinkFault::FailedWrite: return "failed write";
    case LinkFault::Unplugged: return "unplugged";
    }
    return "?";
}

FaultyUsbSerial::FaultyUsbSerial(UsbSerial &inner, ManualClock &clock)
    : inner(inner), clock(clock), queue(clock)
{
}

// A second add for the same command and occurrence replaces the first.
void FaultyUsbSerial::add(int command, int occurrence, LinkFault fault)
{
    script.insert({command, occurrence}, fault);
}

UsbListing FaultyUsbSerial::listImpl(ListBy by)
{
    if (pulled)
        return {};
    return inner.list(by);
}

UsbStatus FaultyUsbSerial::openBySerialImpl(const QByteArray &serial)
{
    // The queue is emptied on every open, pulled or not, so replies of an earlier session cannot
    // be read after reopening.
    queue.clear();
    return pulled ? UsbFailed : inner.openBySerial(serial);
}

UsbStatus FaultyUsbSerial::resetImpl()
{
    return pulled ? UsbFailed : inner.reset();
}

UsbStatus FaultyUsbSerial::setBaudRateImpl(int baud)
{
    return pulled ? UsbFailed : inner.setBaudRate(baud);
}

UsbStatus FaultyUsbSerial::setDataCharacteristicsImpl(int dataBits, int stopBitsCode, int parityCode)
{
    return pulled ? UsbFailed : inner.setDataCharacteristics(dataBits, stopBitsCode, parityCode);
}

UsbStatus FaultyUsbSerial::setFlowControlImpl(int code, char xon, char xoff)
{
    return pulled ? UsbFailed : inner.setFlowControl(code, xon, xoff);
}

UsbStatus FaultyUsbSerial::setTimeoutsImpl(int readMs, int writeMs)
{
    // The read time-out is kept even when the call fails, because the queue reads use it.
    readTimeoutMs = readMs;
    return pulled ? UsbFailed : inner.setTimeouts(readMs, writeMs);
}

UsbStatus FaultyUsbSerial::purgeImpl(int mask)
{
    if (pulled)
        return UsbFailed;
    // Replies are read from the queue, so a receive purge must also clear it through dropArrived
    // as well as purging the inner converter.
    if (mask & PurgeReceive)
        queue.dropArrived();
    return inner.purge(mask);
}

// Reads one whole frame from the inner converter. The head comes first, then the signed 16-bit
// little-endian length in bytes 3 and 4 gives how many data bytes plus CheckSize follow: a length
// of 4 reads 4 + CheckSize more. A short head is returned as it came, and a negative length reads
// nothing more.
QByteArray FaultyUsbSerial::drainReply()
{
    QByteArray head;
    // A read that fails hands back fewer bytes, which is what the drained reply then holds.
    std::ignore = inner.read(InstrumentFrame::HeadSize, head);
    if (head.size() < InstrumentFrame::HeadSize)
        return head;
    const int n = std::int16_t(std::uint8_t(head[3]) | (std::uint8_t(head[4]) << 8));
    QByteArray rest;
    if (n >= 0)
        // A read that fails hands back fewer bytes, which is what the drained reply then holds.
        std::ignore = inner.read(n + InstrumentFrame::CheckSize, rest);
    return head + rest;
}

UsbStatus FaultyUsbSerial::writeImpl(const QByteArray &bytes)
{
    if (pulled)
        return UsbFailed;
    // A write shorter than two bytes is keyed as command -1. Occurrences count from 1 per command
    // and include every write, scripted or not.
    const int command = bytes.size() > 1 ? std::uint8_t(bytes[1]) : -1;
    const int occurrence = ++seen[command];
    const auto scripted = script.constFind({command, occurrence});
    if (scripted == script.constEnd()) {
        const UsbStatus status = inner.write(bytes);
        if (status == UsbOk)
            queue.add(drainReply(), clock.seconds());
        return status;
    }
    const LinkFault fault = scripted.value();
    log << QStringLiteral("%1/%2: %3").arg(command).arg(occurrence).arg(QLatin1String(describe(fault)));
    // Both of these faults return before the inner write, so the instrument sees nothing and no
    // reply is queued.
    if (fault == LinkFault::FailedWrite)
        return UsbFailed;
    if (fault == LinkFault::Unplugged) {
        pulled = true;
        return UsbFailed;
    }
    // Otherwise the request really goes out, and its real reply is drained and then spoiled before
    // it is queued.
    const UsbStatus status = inner.write(bytes);
    if (status != UsbOk)
        return status;
    QByteArray reply = drainReply();
    double readyAt = clock.seconds();
    // Calls AppendCrc with the count of bytes before the check field, and only for a reply at
    // least CheckSize long.
    const auto recheck = [&reply] {
        const qsizetype n = reply.size() - InstrumentFrame::CheckSize;
        if (n >= 0)
            modDRAVONTransfer::AppendCrc(reply, std::int32_t(n));
    };
    switch (fault) {
    case LinkFault::NoReply: reply.clear(); break;
    // The late faults only move the time stamp past the write time on the hand-driven clock, by
    // 0.25 s or 0.7 s.
    case LinkFault::LateReply: readyAt += 0.25; break;
    case LinkFault::ReplyAfterTimeouts: readyAt += 0.7; break;
    case LinkFault::BadCheckValue:
        // The XOR changes the last byte, so the check value no longer matches.
        if (!reply.isEmpty())
            reply[reply.size() - 1] = char(reply.back() ^ 0x5A);
        break;
    case LinkFault::StrayLeadingBytes: reply.prepend(QByteArray("\x00\x7F", 2)); break;
    case LinkFault::TruncatedFrame: reply.chop(3); break;
    case LinkFault::BadLength:
        if (reply.size() > 4) {
            // The length bytes FE FF, read as a signed little-endian value, give -2.
            reply[3] = char(0xFE);
            reply[4] = char(0xFF);
        }
        break;
    case LinkFault::StatusNotZero:
        if (reply.size() > 2) {
            reply[2] = char(1);
            recheck();
        }
        break;
    default: break;
    }
    // NoReply leaves the reply empty, so nothing is queued, yet the write still reports success.
    if (!reply.isEmpty())
        queue.add(reply, readyAt);
    return UsbOk;
}

UsbStatus FaultyUsbSerial::readImpl(int count, QByteArray &bytes)
{
    bytes.clear();
    if (pulled)
        return UsbFailed;
    // A read succeeds whenever the cable is in. A lost, late or cut reply shows only in the bytes
    // the queue hands back.
    bytes = queue.read(count, readTimeoutMs);
    return UsbOk;
}
