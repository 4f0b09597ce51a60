/*
 * Opens the converter, and sends and receives the loader's frames over it. On the wire a frame is
 * a head, Length data bytes, then a two-byte check value over head and data, low byte first. The
 * head holds start, command and status bytes, a 16-bit length at offset 3 and a 32-bit address at
 * offsets 5 to 8, both low byte first. ReceiveLoaderFrame builds a frame from up to three reads
 * per attempt, finding the start byte again after stray bytes, and reports each failure through
 * `status`. Open sets the line speed and read time-outs the first reads use.
 */
#include "loader/loader_link.h"

#include "instrument/link/check_value.h"
#include "platform/usb/usb_serial.h"

#include <cstring>
#include <tuple>

namespace modCommon {

namespace {

std::uint8_t loaderByteAt(const QByteArray &bytes, qsizetype i)
{
    // An index outside the array reads as 0, so the field reads below never go past the bytes that
    // arrived.
    return i >= 0 && i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
}

int loaderInt16At(const QByteArray &bytes, qsizetype i)
{
    // The value is signed, low byte first: 0x00 0x04 gives 1024, and 0xFF 0xFF gives -1, which the
    // range check refuses.
    return std::int16_t(loaderByteAt(bytes, i) | (loaderByteAt(bytes, i + 1) << 8));
}

} // namespace

QByteArray EncodeLoaderFrame(const LoaderFrame &frame)
{
    return modDRAVONTransfer::EncodeLinkFrame(frame, LoaderFrame::DataSize);
}

int SendLoaderFrame(const InstrumentLink &link, LoaderFrame &frame)
{
    frame.Start = LoaderFrame::StartByte;
    const QByteArray bytes = EncodeLoaderFrame(frame);
    if (bytes.isEmpty() || link.device.write(bytes) != UsbOk)
        return 0;
    return int(bytes.size());
}

int ReceiveLoaderFrame(const InstrumentLink &link, int &status, LoaderFrame &frame)
{
    frame.clear();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        link.yield();
        // Each attempt starts from the success code, so after the loop `status` holds only the
        // last attempt's failure.
        status = FrameOnFirstAttempt;
        QByteArray head;
        if (link.device.read(LoaderFrame::HeadSize, head) != UsbOk) {
            status = HeadReadFailed;
            continue;
        }
        if (head.size() < LoaderFrame::HeadSize) {
            status = HeadShort;
            continue;
        }
        const qsizetype start = head.left(LoaderFrame::HeadSize - 1).indexOf(char(LoaderFrame::StartByte));
        if (start < 0) {
            status = NoStartByte;
            continue;
        }
        // Bytes before the start byte are dropped; the head bytes they took are read now, so
        // that the length and the check value come from the frame itself.
        QByteArray bytes = head.mid(start);
        // With the start byte at index 2, the kept bytes lack 2 of the head, so exactly 2 more are
        // read to complete it.
        if (start > 0) {
            QByteArray missing;
            if (link.device.read(int(start), missing) != UsbOk) {
                status = RestReadFailed;
                continue;
            }
            bytes += missing;
            if (bytes.size() < LoaderFrame::HeadSize) {
                status = RestShort;
                continue;
            }
        }
        const int length = loaderInt16At(bytes, 3);
        if (length < 0 || length > LoaderFrame::DataSize) {
            // The rest of a frame that cannot be stored is dropped with it.
            // The frame is refused already; a converter that cannot purge fails the next read.
            std::ignore = link.device.purge(UsbSerial::PurgeReceive);
            status = LengthOutOfRange;
            continue;
        }
        QByteArray rest;
        if (link.device.read(length + LoaderFrame::CheckSize, rest) != UsbOk) {
            status = RestReadFailed;
            continue;
        }
        if (rest.size() < length + LoaderFrame::CheckSize) {
            status = RestShort;
            continue;
        }
        bytes += rest;
        status = attempt == 0 ? FrameOnFirstAttempt : 100 + attempt;

        frame.Start = loaderByteAt(bytes, 0);
        frame.Command = loaderByteAt(bytes, 1);
        frame.Status = loaderByteAt(bytes, 2);
        frame.Length = std::int16_t(length);
        frame.Address = std::int32_t(std::uint32_t(loaderByteAt(bytes, 5))
                                     | (std::uint32_t(loaderByteAt(bytes, 6)) << 8)
                                     | (std::uint32_t(loaderByteAt(bytes, 7)) << 16)
                                     | (std::uint32_t(loaderByteAt(bytes, 8)) << 24));
        // Length is within the record here, and the bytes hold the head, Length data bytes and the
        // check value, so the copy stays inside both.
        std::memcpy(frame.Data.data(), bytes.constData() + LoaderFrame::HeadSize, std::size_t(length));
        const qsizetype checkAt = qsizetype(length) + LoaderFrame::HeadSize;
        const auto sent = std::uint16_t(loaderByteAt(bytes, checkAt) | (loaderByteAt(bytes, checkAt + 1) << 8));
        // On a mismatch this returns 0 at once with no further attempt, while `status` still
        // reports a frame as assembled and the frame's fields stay filled.
        if (std::uint16_t(modDRAVONTransfer::ComputeCrc(bytes, std::int32_t(checkAt))) == sent)
            return int(checkAt) + LoaderFrame::CheckSize;
        return 0;
    }
    // The frame is refused already; a converter that cannot purge fails the next read.
    std::ignore = link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    return 0;
}

} // namespace modCommon

namespace LoaderDevice {

OpenResult Open(UsbSerial &device, QString &serial)
{
    // The description listing is checked first, so a missing library or several converters are
    // reported before serial numbers are asked for.
    const UsbListing descriptions = device.list(UsbSerial::ListBy::Description);
    if (descriptions.libraryMissing)
        return OpenResult::LibraryMissing;
    if (descriptions.status != UsbOk)
        return OpenResult::Failed;
    if (descriptions.names.size() > 1)
        return OpenResult::SeveralAttached;
    const UsbListing serials = device.list(UsbSerial::ListBy::SerialNumber);
    if (serials.libraryMissing)
        return OpenResult::LibraryMissing;
    if (serials.status != UsbOk)
        return OpenResult::Failed;
    if (serials.names.size() > 1)
        return OpenResult::SeveralAttached;
    // With no converter listed, value(0) gives an empty serial and the opening fails.
    serial = serials.names.value(0);
    serial.remove(QChar(0));
    if (serial.isEmpty() || device.openBySerial(serial.toLatin1()) != UsbOk)
        return OpenResult::Failed;
    // The steps run in order and stop at the first that fails; the open converter is then closed
    // below.
    const bool setUp = device.reset() == UsbOk && device.setBaudRate(modCommon::BaudRate) == UsbOk
                       && device.setDataCharacteristics(8, 0, 0) == UsbOk
                       && device.setFlowControl(0, 0, 0) == UsbOk
                       && device.setTimeouts(modCommon::OpenTimeoutMs, modCommon::OpenTimeoutMs) == UsbOk;
    if (!setUp) {
        device.close();
        return OpenResult::Failed;
    }
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    return OpenResult::Open;
}

QString FailureText(OpenResult result)
{
    switch (result) {
    case OpenResult::Failed: return QStringLiteral("USB Driver failed ");
    case OpenResult::SeveralAttached: return QStringLiteral("More than one Dravon connected");
    case OpenResult::LibraryMissing: return MissingLibraryText();
    case OpenResult::Open: break;
    }
    // Open has no failure text and gives an empty string.
    return {};
}

QString MissingLibraryText()
{
    return QStringLiteral("Missing file DRAVON1.DLL!\r\nPlease install first DRAVON drivers.\r\n"
                          "New software can't be loaded.");
}

} // namespace LoaderDevice
