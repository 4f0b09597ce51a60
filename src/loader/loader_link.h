// The firmware loader's link over the instrument's converter: opening and setting up the
// converter, and framed sends and receives with their status codes.
#pragma once

#include "instrument/link/frame_link.h"
#include "loader/loader_frame.h"

#include <QByteArray>
#include <QString>

class UsbSerial;

namespace modCommon {

// Line settings of the loader.
constexpr int BaudRate = 230400;
constexpr int OpenTimeoutMs = 500;

// The outcome of a receive, besides its result.
enum ReceiveStatus : int {
    FrameOnFirstAttempt = 0,
    HeadReadFailed = 2,   // the read of the first 9 bytes returned an error
    HeadShort = 3,        // fewer than 9 bytes came before the time-out
    NoStartByte = 4,      // no start byte among the first 8 bytes read
    RestReadFailed = 5,   // the read of the rest of the frame returned an error
    RestShort = 6,        // the rest of the frame did not come whole
    LengthOutOfRange = 7, // the length field does not fit the frame record
    // 101 and 102: a frame was assembled on the second or third attempt.
};
constexpr int Attempts = 3;

// The bytes of a frame on the wire: head, the first Length data bytes, check value. A length
// outside 0 to the record's size gives an empty array.
QByteArray EncodeLoaderFrame(const LoaderFrame &frame);

// Sets the start byte and writes the frame in one write: the count written, 0 when the write
// failed or the frame's length does not fit the record.
[[nodiscard]] int SendLoaderFrame(const InstrumentLink &link, LoaderFrame &frame);

// Reads one frame into `frame`, cleared first so that nothing of an earlier reply is taken for
// this one. The result is its size on the wire for a whole frame whose check value matches,
// else 0; `status` tells what happened. A frame whose check value fails ends the receive at
// once (its fields stay in `frame`); three failed attempts purge both buffers.
[[nodiscard]] int ReceiveLoaderFrame(const InstrumentLink &link, int &status, LoaderFrame &frame);

} // namespace modCommon

namespace LoaderDevice {

// The outcome of an opening.
enum class OpenResult {
    Open = 0,            // open and set up
    Failed = 1,          // no converter, a failed listing or a failed step of the opening
    SeveralAttached = 2, // more than one converter is attached
    LibraryMissing = 3,  // the converter library could not be loaded
};

// Lists the converters (by description, then by serial number), opens the one attached by its
// serial number and sets its line up; `serial` gets the listed serial number. A converter that
// was opened is closed again when a later step fails.
[[nodiscard]] OpenResult Open(UsbSerial &device, QString &serial);

// The text that tells the user of a failed opening.
QString FailureText(OpenResult result);
QString MissingLibraryText();

} // namespace LoaderDevice
