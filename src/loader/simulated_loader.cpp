/*
 * Simulates the instrument's side of the loader link. Each written frame is checked, answered
 * through answer(), and the reply is put on a clock-timed byte queue that readImpl drains with its
 * read time-out. A script keyed by command and occurrence can spoil chosen replies. Blocks written
 * in the boot loader are kept by address, and memory() joins them into one image.
 */
#include "loader/simulated_loader.h"

#include "instrument/link/check_value.h"
#include "instrument/link/monotonic_clock.h"
#include "loader/loader_link.h"
#include "loader/loader_sequence.h"

#include <QtEndian>
#include <cstring>
#include <utility>

// Gives the text used in the applied-fault log; "?" is reached only by a value outside the enum.
const char *describe(LoaderFault fault)
{
    switch (fault) {
    case LoaderFault::LostReply: return "lost reply";
    case LoaderFault::WrongCheckValue: return "wrong check value";
    case LoaderFault::BadStatus: return "bad status";
    case LoaderFault::DroppedLink: return "dropped link";
    case LoaderFault::StaleReply: return "stale reply";
    case LoaderFault::LateReply: return "late reply";
    }
    return "?";
}

namespace {

QByteArray loaderReply(std::uint8_t command, std::uint8_t status, const QByteArray &data = {},
                       std::int32_t address = 0)
{
    return modCommon::EncodeLoaderFrame(modDRAVONTransfer::LinkFrameOf<LoaderFrame>(
        command, status, data, address, LoaderFrame::DataSize));
}

} // namespace

SimulatedLoader::SimulatedLoader(MonotonicClock &clock) : clock(clock), queue(clock) {}

void SimulatedLoader::inject(int command, int occurrence, LoaderFault fault)
{
    // QMap::insert replaces a fault already scripted for the same command and occurrence.
    script.insert({command, occurrence}, fault);
}

QByteArray SimulatedLoader::memory() const
{
    QByteArray image;
    // Addresses come in ascending order. Blocks of 256 bytes at 0 and at 512 give an image of 768
    // bytes with 256 zeros between them, and an overlapping later block overwrites the earlier
    // bytes.
    for (auto it = written.constBegin(); it != written.constEnd(); ++it) {
        if (image.size() < it.key())
            image.append(QByteArray(it.key() - image.size(), '\0'));
        image.replace(it.key(), it.value().size(), it.value());
    }
    return image;
}

// Each open drops queued and late replies and restores the startup mode; the script, occurrence
// counts and written blocks carry over.
void SimulatedLoader::opened()
{
    queue.clear();
    afterPurge.clear();
    busyUntil = 0;
    inBootLoader = bootLoaderOnly;
}

UsbStatus SimulatedLoader::purgeImpl(int mask)
{
    if (usable() != UsbOk)
        return UsbFailed;
    // A reply held back arrives after its reader gave up, before the host's next call.
    queue.releaseHeld();
    // Only a receive purge drops what arrived; a late reply then lands 1 ms after the purge.
    if (mask & PurgeReceive) {
        queue.dropArrived();
        // A late reply was still on the line: it lands a moment after the buffer was emptied.
        if (!afterPurge.isEmpty())
            queue.add(std::exchange(afterPurge, QByteArray()), clock.seconds() + 0.001);
    }
    return UsbOk;
}

UsbStatus SimulatedLoader::readImpl(int count, QByteArray &bytes)
{
    bytes.clear();
    if (usable() != UsbOk)
        return UsbFailed;
    bytes = queue.read(count, readTimeoutMs);
    return UsbOk;
}

UsbStatus SimulatedLoader::writeImpl(const QByteArray &bytes)
{
    if (usable() != UsbOk)
        return UsbFailed;
    queue.releaseHeld();
    // Only whole frames with a matching check value are taken; anything else is ignored.
    if (bytes.size() < LoaderFrame::HeadSize + LoaderFrame::CheckSize
        || std::uint8_t(bytes[0]) != LoaderFrame::StartByte)
        return UsbOk;
    const int length = std::int16_t(std::uint8_t(bytes[3]) | (std::uint8_t(bytes[4]) << 8));
    const qsizetype checkAt = LoaderFrame::HeadSize + qsizetype(length);
    if (length < 0 || bytes.size() != checkAt + LoaderFrame::CheckSize)
        return UsbOk;
    const auto check = std::uint16_t(std::uint8_t(bytes[checkAt]) | (std::uint8_t(bytes[checkAt + 1]) << 8));
    if (std::uint16_t(modDRAVONTransfer::ComputeCrc(bytes, std::int32_t(checkAt))) != check)
        return UsbOk;

    // Times are sums of milliseconds: a request at the moment programming ends is heard.
    if (clock.seconds() + 1e-6 < busyUntil) {
        // A request heard while programming is neither counted nor answered, so it uses up no
        // scripted occurrence.
        ++missed;
        return UsbOk;
    }
    const std::uint8_t command = std::uint8_t(bytes[1]);
    const auto address = std::int32_t(qFromLittleEndian<std::uint32_t>(bytes.constData() + 5));
    const int occurrence = ++seen[command];
    const auto scripted = script.constFind({command, occurrence});
    if (scripted != script.constEnd()) {
        log << QStringLiteral("%1/%2: %3").arg(command).arg(occurrence).arg(QLatin1String(describe(*scripted)));
        // A dropped link returns before the command is recorded or answered.
        if (*scripted == LoaderFault::DroppedLink) {
            pullCable();
            return UsbFailed;
        }
    }
    received << command;
    QByteArray reply = answer(command, address, bytes.mid(LoaderFrame::HeadSize, length));
    double readyAt = clock.seconds();
    // A block write at 2.000 s with 0.005 s of programming replies at 2.005 s, and requests before
    // then are lost.
    if (command == LoaderSequence::WriteBlock && inBootLoader) {
        readyAt += programmingSeconds;
        busyUntil = readyAt;
    }
    // A fault on a request without a reply, such as EnterBootLoader, is only logged.
    if (scripted != script.constEnd() && !reply.isEmpty()) {
        switch (*scripted) {
        case LoaderFault::LostReply: reply.clear(); break;
        case LoaderFault::WrongCheckValue: reply[reply.size() - 1] = char(reply.back() ^ 0x5A); break;
        case LoaderFault::BadStatus:
            // Writes status 1 and recomputes the check value, so that only the status is wrong.
            reply[2] = char(1);
            modDRAVONTransfer::AppendCrc(reply, std::int32_t(reply.size() - LoaderFrame::CheckSize));
            break;
        // A held reply is released at the host's next purge or write.
        case LoaderFault::StaleReply: readyAt = TimedByteQueue::Held; break;
        case LoaderFault::LateReply: afterPurge = std::exchange(reply, QByteArray()); break;
        case LoaderFault::DroppedLink: break;
        }
    }
    if (!reply.isEmpty())
        queue.add(reply, readyAt);
    if (command == LoaderSequence::Reboot && announcesRestart) {
        // The restarted instrument announces itself a second later, a few bytes at a time.
        const double at = clock.seconds() + 1.0;
        for (qsizetype i = 0; i < restartAnnouncement.size(); i += 4)
            queue.add(restartAnnouncement.mid(i, 4), at + 0.01 * double(i));
    }
    return UsbOk;
}

QByteArray SimulatedLoader::answer(std::uint8_t command, std::int32_t address, const QByteArray &data)
{
    using namespace LoaderSequence;
    switch (command) {
    case Identify:
        return inBootLoader ? loaderReply(command, BootLoaderRuns)
                            : loaderReply(command, ApplicationRuns, software);
    case PrepareBootLoader:
        // In the boot loader, a prepare request is answered with status 1.
        return loaderReply(command, inBootLoader ? 1 : ReadyForBootLoader);
    case EnterBootLoader:
        inBootLoader = true;
        return {};
    case AskUsableSize:
        return inBootLoader ? loaderReply(command, Accepted, {}, usableSize) : loaderReply(command, 1);
    case WriteBlock:
        if (!inBootLoader)
            return loaderReply(command, 1);
        // A second block at the same address replaces the first.
        written.insert(address, data);
        return loaderReply(command, Accepted, {}, address);
    case Reboot:
        ++rebootCount;
        inBootLoader = bootLoaderOnly;
        return loaderReply(command, Accepted);
    default:
        return loaderReply(command, 1);
    }
}
