// What the loader's frame-reader fuzz target checks on every input: the reader takes any bytes
// the converter hands it without reading past them or past its frame record, a frame it accepts
// stood in the input whole, and its status is one of the reader's codes.
#include "loader_frame_fuzz.h"

#include "instrument/link/byte_queue_serial.h"
#include "loader/loader_link.h"

const char *checkLoaderFrameReaderOnce(const QByteArray &input)
{
    ManualClock clock;
    ByteQueueSerial device(clock);
    device.feed(input);
    InstrumentLink link{device, clock, {}};
    LoaderFrame frame;
    frame.Status = 0x55;
    int status = -1;
    const int result = modCommon::ReceiveLoaderFrame(link, status, frame);
    if (clock.seconds() > 0.6 + 1e-9)
        return "the reader waited longer than three time-outs";
    if (status < 0 || (status > modCommon::LengthOutOfRange && status != 101 && status != 102)
        || status == 1)
        return "the status is none of the reader's codes";
    if (frame.Length < 0 || frame.Length > LoaderFrame::DataSize)
        return "the frame holds a length out of bounds";
    for (int i = frame.Length; i < LoaderFrame::DataSize; ++i)
        if (frame.Data[std::size_t(i)] != 0)
            return "the frame's data holds bytes past its length";
    if (result == 0)
        return nullptr;
    if (result != frame.Length + LoaderFrame::HeadSize + LoaderFrame::CheckSize)
        return "the result is not the accepted frame's size";
    if (frame.Start != LoaderFrame::StartByte)
        return "an accepted frame does not begin with the start byte";
    if (!input.contains(modCommon::EncodeLoaderFrame(frame)))
        return "an accepted frame does not stand whole in the input";
    return nullptr;
}
