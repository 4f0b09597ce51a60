// What the instrument link's fuzz targets check on every input: the frame reader takes any bytes
// the converter hands it without reading past them, and a frame it accepts is one that stood in
// the input whole; the record decoder reads only the payload it is given, and what it decodes
// encodes back to the same bytes.
#include "instrument_link_fuzz.h"

#include "instrument/link/byte_queue_serial.h"
#include "instrument/link/frame_link.h"
#include "instrument/measured_record.h"

const char *checkFrameReaderOnce(const QByteArray &input)
{
    ManualClock clock;
    ByteQueueSerial device(clock);
    device.feed(input);
    InstrumentLink link{device, clock, {}};
    InstrumentFrame reply;
    const bool accepted = modDRAVONTransfer::ReceiveFrame(link, reply);
    if (clock.seconds() > 0.6 + 1e-9)
        return "the reader waited longer than three time-outs";
    if (!accepted) {
        if (device.purges() != 1)
            return "a rejected reply did not purge the buffers once";
        return nullptr;
    }
    if (reply.Length < 0 || reply.Length > InstrumentFrame::MaxReplyLength)
        return "a reply with a length out of bounds was accepted";
    for (int i = reply.Length; i < InstrumentFrame::DataSize; ++i)
        if (reply.Data[std::size_t(i)] != 0)
            return "the reply's data holds bytes past its length";
    if (!input.contains(modDRAVONTransfer::EncodeFrame(reply)))
        return "an accepted frame does not stand whole in the input";
    return nullptr;
}

const char *checkMeasuredRecordOnce(const QByteArray &input)
{
    const std::optional<MeasuredRecord> record = MeasuredRecords::Decode(input);
    if (!record)
        return input.isEmpty() || (input.size() < MeasuredRecord::HeadSize && input.front() != 0)
                   ? nullptr
                   : "a record long enough was refused";
    if (record->MeasuredFlag == 0)
        return nullptr;
    if (input.size() < MeasuredRecord::HeadSize)
        return "a measured record shorter than its head was accepted";
    const QByteArray again = MeasuredRecords::Encode(*record);
    if (again.left(MeasuredRecord::HeadSize) != input.left(MeasuredRecord::HeadSize))
        return "the head does not encode back to its bytes";
    if (record->hasPeaks != (input.size() > MeasuredRecord::PeaksAbove))
        return "peaks were read from a record without them, or not read";
    if (input.size() >= MeasuredRecord::FullSize && again != input.left(MeasuredRecord::FullSize))
        return "a full record does not encode back to its bytes";
    if (record->hasPeaks
        && MeasuredRecords::PeakImage(MeasuredRecords::OrderedPeaks(MeasuredRecords::ConvertedPeaks(*record)))
                   .size()
               != 80)
        return "the peak image is not twenty singles";
    return nullptr;
}
