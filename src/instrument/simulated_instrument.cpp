/*
 * Implements the simulated instrument's side of the link. writeImpl checks each frame the host
 * writes (start byte, length, check value), records it as a Request and passes it to answer.
 * answer appends reply frames to the outgoing buffer, which readImpl drains and purgeImpl clears.
 * Loading a route takes three commands: 26 starts a load with a count, 22 writes one 242-byte
 * record per address, and 27 ends it, making the collected records the held route and measuring it
 * at once when measureOnLoad is set. measureRoute and measurementFor derive repeatable measured
 * records and spectra from each item record. Waits for missing bytes are spent on the injected
 * MonotonicClock.
 */
#include "instrument/simulated_instrument.h"

#include "instrument/link/check_value.h"
#include "instrument/link/frame_link.h"
#include "instrument/link/instrument_values.h"
#include "instrument/link/monotonic_clock.h"

#include <QDataStream>
#include <QIODevice>

using namespace modDRAVONTransfer;

namespace {

// Places in a route-load record.
constexpr int PlantIdAt = 2;
// RouteNameAt marks the first of the 15 name bytes that command 27 copies from the header record,
// and ItemCountAt the record count read there with ReadLong.
constexpr int RouteNameAt = 26;
constexpr int ItemCountAt = 42;
// DirectionIdAt and MeasureMaskAt are places in each item record (not the header), read by
// measurementFor.
constexpr int DirectionIdAt = 62;
constexpr int MeasureMaskAt = 83;

} // namespace

SimulatedInstrument::SimulatedInstrument(MonotonicClock &clock) : clock(clock) {}

// Holds one entry per request accepted by writeImpl, in the order written, repeats included;
// frames that were refused are not counted.
QList<int> SimulatedInstrument::commandsReceived() const
{
    QList<int> commands;
    for (const Request &r : received)
        commands << r.command;
    return commands;
}

// Fails while closed or with the cable pulled. Only the receive flag has an effect: it drops every
// reply not yet read, while a transmit purge has nothing to clear here.
UsbStatus SimulatedInstrument::purgeImpl(int mask)
{
    if (usable() != UsbOk)
        return UsbFailed;
    if (mask & PurgeReceive)
        outgoing.clear();
    return UsbOk;
}

UsbStatus SimulatedInstrument::readImpl(int count, QByteArray &bytes)
{
    // Cleared first so that a failure hands back no bytes from an earlier call.
    bytes.clear();
    if (usable() != UsbOk)
        return UsbFailed;
    // std::max keeps a negative count from reaching left(); such a read returns nothing and does
    // not wait.
    bytes = outgoing.left(std::max(count, 0));
    outgoing.remove(0, bytes.size());
    // A short read still succeeds, as a converter time-out does, after idling the clock for the
    // host's read time-out, or TimeoutMs when none was set. Example: count 10 with 4 bytes queued
    // returns those 4 and idles.
    if (bytes.size() < count)
        clock.idle(readTimeoutMs > 0 ? readTimeoutMs : TimeoutMs);
    return UsbOk;
}

UsbStatus SimulatedInstrument::writeImpl(const QByteArray &bytes)
{
    // The layout checked below: start byte, command at 1, status at 2, data length n at 3, address
    // at 5, n data bytes from 9, and a check value in the last two bytes, so a frame is n + 11
    // bytes long. Example: n = 4 gives a 15-byte frame with the check value at 13.
    if (usable() != UsbOk)
        return UsbFailed;
    // A frame the instrument cannot read goes unanswered.
    if (bytes.size() < InstrumentFrame::HeadSize + InstrumentFrame::CheckSize
        || std::uint8_t(bytes[0]) != InstrumentFrame::StartByte)
        return UsbOk;
    const int n = ReadInteger(bytes, 3);
    // Any frame that is refused still returns UsbOk, so the host sees only a missing reply.
    if (n < 0 || bytes.size() != n + 11)
        return UsbOk;
    // The check value covers every byte before it and is compared as 16 bits.
    const auto crc = std::uint16_t(ReadInteger(bytes, n + 9));
    if (std::uint16_t(ComputeCrc(bytes, n + 9)) != crc)
        return UsbOk;
    Request request;
    request.command = std::uint8_t(bytes[1]);
    request.status = std::uint8_t(bytes[2]);
    request.address = ReadLong(bytes, 5);
    request.data = bytes.mid(9, n);
    // Recorded before answering, so tests also see requests that were answered with an error
    // status.
    received << request;
    answer(request);
    return UsbOk;
}

void SimulatedInstrument::reply(std::uint8_t command, std::uint8_t status, const QByteArray &data,
                                std::int32_t address)
{
    // Replies pile up behind any not yet read, so the host reads them back in request order.
    outgoing += EncodeFrame(FrameOf(command, status, data, address));
}

// Empty when no route is held. Otherwise it holds the database id, the record count and the number
// of measured records, encoded through a scratch frame with the link's own cursor, followed by the
// name bytes. Both counts are cut to 16 bits.
QByteArray SimulatedInstrument::routeHeader() const
{
    if (!route.hasRoute)
        return {};
    InstrumentFrame scratch;
    SendCursor c(scratch);
    c.PutLong(route.databaseId);
    c.PutInteger(std::int16_t(route.recordCount));
    c.PutInteger(std::int16_t(route.measured.size()));
    QByteArray header(reinterpret_cast<const char *>(scratch.Data.data()), c.position());
    return header + route.name;
}

void SimulatedInstrument::answer(const Request &request)
{
    const std::uint8_t command = request.command;
    // Status 0 is a success. Unknown commands, and requests that do not fit, get status 1 and
    // empty data.
    switch (command) {
    case 20:
        reply(command, 0, versionDigits);
        break;
    case 21:
        // An address that was never measured gets status 0 with empty data, since QMap::value
        // returns an empty array.
        reply(command, 0, route.measured.value(request.address), request.address);
        break;
    case 37:
        reply(command, 0, route.spectra.value(request.address), request.address);
        break;
    case 22:
        // Address 0 is the header, so a load begun with count 3 accepts addresses 0 to 3 and
        // refuses 4. Only 242-byte records are taken, and writing an address again replaces the
        // earlier record.
        if (request.data.size() == 242 && request.address >= 0 && request.address <= loadingCount) {
            loading.insert(request.address, request.data);
            reply(command, 0, {}, request.address);
        } else {
            reply(command, 1, {}, request.address);
        }
        break;
    case 23:
        reply(command, 0, routeHeader());
        break;
    case 24:
    case 25:
        reply(command, 0, {});
        break;
    case 26:
        // A new begin drops any half-finished load. The held route stays until the end request
        // (27) replaces it.
        loading.clear();
        loadingCount = ReadInteger(request.data, 0);
        reply(command, 0, {});
        break;
    case 27: {
        // The status is kept even for an end that changes nothing, so tests can check what the
        // host reported.
        lastLoadEndStatus = request.status;
        // A repeated end request (its first reply was lost) keeps the route it ended.
        if (loading.isEmpty()) {
            reply(command, 0, {});
            break;
        }
        Route loaded;
        // QMap::values returns the records in ascending address order, which puts the header at
        // index 0 when address 0 was written.
        loaded.loadRecords = loading.values();
        const QByteArray head = loading.value(0);
        // Whether a route counts as held depends only on record 0 having been written.
        loaded.hasRoute = !head.isEmpty();
        loaded.databaseId = ReadLong(head, PlantIdAt);
        loaded.recordCount = ReadLong(head, ItemCountAt);
        loaded.name = head.mid(RouteNameAt, 15);
        route = loaded;
        loading.clear();
        // measureOnLoad supplies the instrument time at which the new route is measured.
        if (measureOnLoad)
            measureRoute(measureOnLoad());
        reply(command, 0, {});
        break;
    }
    case 28:
        clockSetTo = ReadLong(request.data, 0);
        reply(command, 0, {});
        break;
    case 38: {
        // The log record count is sent as four bytes, least significant first. Example: 300
        // records give 2C 01 00 00.
        QByteArray count(4, '\0');
        for (int i = 0; i < 4; ++i)
            count[i] = char((quint32(logRecords.size()) >> (8 * i)) & 0xFF);
        reply(command, 0, count);
        break;
    }
    case 39:
        // The missing list is checked first, so status 2 wins even for a record that logRecords
        // holds. Record numbers start at 1.
        if (missingLogRecords.contains(request.address))
            reply(command, 2, {}, request.address);
        else if (request.address >= 1 && request.address <= logRecords.size())
            reply(command, 0, logRecords.at(request.address - 1), request.address);
        else
            reply(command, 1, {}, request.address);
        break;
    case 34:
    case 35: {
        // Both commands share one lookup and differ only in the map they read.
        const QMap<int, QByteArray> &files = command == 34 ? onePlaneFiles : threePointFiles;
        if (files.contains(request.address))
            reply(command, 0, files.value(request.address), request.address);
        else
            reply(command, 1, {}, request.address);
        break;
    }
    default:
        reply(command, 1, {});
    }
}

// The mask byte picks the kind: bit 8 means temperature and is checked before bit 16 (speed).
// Anything else is vibration, with bits 2 and 4 adding flags. Values cycle with recordNo, so each
// record differs but is repeatable. Example: record 12 gives AccRMS 0.62, VelRMS 3.2 and DispRMS
// 21.
MeasuredRecord SimulatedInstrument::measurementFor(const QByteArray &loadRecord, int recordNo,
                                                   std::int32_t time)
{
    MeasuredRecord r;
    r.MeasuredFlag = 1;
    r.RecordNo = std::int16_t(recordNo);
    r.ItemID = ReadLong(loadRecord, DirectionIdAt);
    r.MeasTime = time;
    const std::uint8_t mask = ReadByte(loadRecord, MeasureMaskAt);
    if (mask & 8) {
        r.KindFlags = MeasuredRecord::Temperature;
        r.VelRMS = 40.0f + float(recordNo % 10);
        return r;
    }
    if (mask & 16) {
        r.KindFlags = MeasuredRecord::Speed;
        r.VelRMS = 1480.0f + float(recordNo % 7);
        return r;
    }
    r.KindFlags = MeasuredRecord::Vibration;
    if (mask & 2)
        r.KindFlags |= MeasuredRecord::BearingConditionValid;
    if (mask & 4)
        r.KindFlags |= MeasuredRecord::EnvelopePresent;
    r.AccRMS = 0.5f + 0.01f * float(recordNo % 13);
    r.VelRMS = 2.0f + 0.1f * float(recordNo % 17);
    r.DispRMS = 20.0f + float(recordNo % 11);
    r.BCValue = 1.5f;
    r.EnvRMS = 0.25f;
    r.PeakUnitCode = 1;
    // Gives the value 18.
    r.RangeCodes = 2 | (2 << 3);
    r.hasPeaks = true;
    // Ten peaks at 25, 50 … 250 Hz, falling from VelRMS/2 to VelRMS/11.
    for (int i = 0; i < 10; ++i) {
        r.PeakFrequency[std::size_t(i)] = 25.0f * float(i + 1);
        r.PeakAmplitude[std::size_t(i)] = r.VelRMS / float(i + 2);
    }
    return r;
}

namespace {

// A spectrum payload as the instrument sends it: a 20-byte head (the line count at byte 10,
// the frequency range at 12, the resolution at 16) and one amplitude per line, a falling
// floor with a peak at the running speed.
QByteArray sampleSpectrum(int recordNo)
{
    constexpr int Lines = 400;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // Head, in bytes: record number at 0 (4), zeros at 4 (2) and 6 (4), line count at 10 (2),
    // range 1000 at 12 (4) and resolution 2.5 at 16 (4), for 20 in all.
    out << qint32(recordNo) << qint16(0) << qint32(0) << qint16(Lines) << float(1000.0f)
        << float(1000.0f / Lines);
    const int peak = 10 + recordNo % 40;
    for (int line = 0; line < Lines; ++line)
        out << float(line == peak ? 4.0 : 0.5 / (1 + line / 20.0));
    return bytes;
}

} // namespace

void SimulatedInstrument::measureRoute(std::int32_t time)
{
    // Spectra are cleared only when they will be regenerated, so spectra put in by hand survive
    // otherwise.
    route.measured.clear();
    if (measureSpectra)
        route.spectra.clear();
    // Starts at 1 to skip the header. Record n is stamped time + n: with time 1000, record 1 gets
    // 1001 and record 2 gets 1002.
    for (int n = 1; n < route.loadRecords.size(); ++n) {
        const MeasuredRecord record = measurementFor(route.loadRecords.at(n), n, time + n);
        route.measured.insert(n, MeasuredRecords::Encode(record));
        if (measureSpectra && record.isVibration())
            route.spectra.insert(n, sampleSpectrum(n));
    }
}
