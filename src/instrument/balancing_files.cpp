/*
 * Turns a balancing file's reply into a decoded file and a verdict, and builds the request that
 * asks for one file. DecodeOnePlane and DecodeThreePoint first bring the data to their layout's
 * size with padded. headOk then reads the head: the time stamp at offset 0 and the marker at 4.
 * Decoding stops there on a zero stamp or a wrong marker; otherwise the units, value arrays and
 * run flags are read at fixed offsets. runsVerdict turns the run flags into the verdict, and
 * ReplyData bounds a reply's data before it reaches a decoder.
 */
#include "instrument/balancing_files.h"

#include "instrument/link/instrument_values.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

namespace Balancing {

namespace {

using modDRAVONTransfer::ReadByte;
using modDRAVONTransfer::ReadInteger;
using modDRAVONTransfer::ReadLong;
using modDRAVONTransfer::ReadSingle;

// The layout's bytes: the data as received, zeros past its end (a field cut by the end reads
// its received bytes and zeros for the rest).
QByteArray padded(QByteArrayView data, int size)
{
    QByteArray bytes(size, '\0');
    // A longer reply is cut to the layout, and a shorter one leaves zeros behind it: 60 bytes of
    // the 93-byte one-plane layout copy 60 and leave 33 zeros.
    const qsizetype received = std::min<qsizetype>(data.size(), size);
    // An empty reply may carry no buffer at all.
    if (received > 0)
        std::memcpy(bytes.data(), data.data(), std::size_t(received));
    return bytes;
}

template <std::size_t N>
void readSingles(const QByteArray &bytes, int at, std::array<float, N> &values)
{
    // Each float takes 4 bytes: the one-plane Amplitude at 30 reads offsets 30, 34 and 38.
    for (std::size_t i = 0; i < N; ++i)
        values[i] = ReadSingle(bytes, at + 4 * qsizetype(i));
}

template <std::size_t N>
void readBytes(const QByteArray &bytes, int at, std::array<std::uint8_t, N> &values)
{
    for (std::size_t i = 0; i < N; ++i)
        values[i] = ReadByte(bytes, at + qsizetype(i));
}

// The sum of the first `count` run flags against the runs the method needs.
template <std::size_t N>
Verdict runsVerdict(const std::array<std::uint8_t, N> &flags, std::size_t count)
{
    // Example: flags {1, 1} sum to 2, at least the count of 2, so Report; flags {1, 0} give
    // RunsMissing; flags of 200 and 100 give 300, so FlagSumTooLarge.
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += flags[i];
    if (sum > 255)
        return Verdict::FlagSumTooLarge;
    return sum >= int(count) ? Verdict::Report : Verdict::RunsMissing;
}

template <typename File>
bool headOk(const QByteArray &bytes, Decoded<File> &decoded)
{
    // The stamp and marker are stored before they are checked, so a rejected file still carries
    // both.
    decoded.file.timeStamp = ReadLong(bytes, 0);
    decoded.file.marker = ReadInteger(bytes, 4);
    // The zero stamp is tested first, so empty data, which pads to all zeros, gives NoTimeStamp
    // rather than WrongMarker.
    if (decoded.file.timeStamp == 0) {
        decoded.verdict = Verdict::NoTimeStamp;
        return false;
    }
    if (decoded.file.marker != FormatMarker) {
        decoded.verdict = Verdict::WrongMarker;
        return false;
    }
    return true;
}

} // namespace

std::uint8_t CommandOf(Kind kind)
{
    // Every kind other than OnePlane asks with ThreePointCommand.
    return kind == Kind::OnePlane ? OnePlaneCommand : ThreePointCommand;
}

InstrumentFrame RequestOf(Kind kind, int fileNumber)
{
    InstrumentFrame request;
    request.Command = CommandOf(kind);
    // The file number goes in as given; ReadAll passes only 0 to FileCount - 1.
    request.Address = fileNumber;
    return request;
}

QByteArrayView ReplyData(const InstrumentFrame &reply)
{
    // A negative length gives an empty view, and one past MaxReplyLength is cut to it.
    const int length = std::clamp<int>(reply.Length, 0, InstrumentFrame::MaxReplyLength);
    return QByteArrayView(reinterpret_cast<const char *>(reply.Data.data()), length);
}

Decoded<OnePlaneFile> DecodeOnePlane(QByteArrayView data)
{
    const QByteArray bytes = padded(data, OnePlaneSize);
    Decoded<OnePlaneFile> decoded;
    if (!headOk(bytes, decoded))
        return decoded;
    OnePlaneFile &f = decoded.file;
    f.vibrationUnit = ReadByte(bytes, 21);
    f.speedUnit = ReadByte(bytes, 23);
    readSingles(bytes, 30, f.Amplitude);
    readSingles(bytes, 42, f.PhaseA);
    readSingles(bytes, 54, f.Speed);
    readSingles(bytes, 66, f.Mass);
    readSingles(bytes, 78, f.PhaseM);
    readBytes(bytes, 90, f.runFlags);
    // The final run's flag takes no part: the result is there once the trial run was made.
    decoded.verdict = runsVerdict(f.runFlags, 2);
    return decoded;
}

Decoded<ThreePointFile> DecodeThreePoint(QByteArrayView data)
{
    const QByteArray bytes = padded(data, ThreePointSize);
    Decoded<ThreePointFile> decoded;
    if (!headOk(bytes, decoded))
        return decoded;
    ThreePointFile &f = decoded.file;
    f.vibrationUnit = ReadByte(bytes, 8);
    f.speedUnit = ReadByte(bytes, 10);
    readSingles(bytes, 37, f.Amplitude);
    readSingles(bytes, 57, f.Speed);
    readSingles(bytes, 77, f.Mass);
    readBytes(bytes, 97, f.runFlags);
    // Only the initial run and the three trial runs count; the final run's flag is left out.
    decoded.verdict = runsVerdict(f.runFlags, 4);
    // Angle and CorrectionMass stay 0 unless the runs allow a report.
    if (decoded.reports()) {
        f.Angle = ReadSingle(bytes, 102);
        f.CorrectionMass = ReadSingle(bytes, 106);
    }
    return decoded;
}

} // namespace Balancing
