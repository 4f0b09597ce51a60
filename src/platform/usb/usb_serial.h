// The instrument's USB serial converter as the transfers use it: list the attached converters,
// open one by its serial number, set the line up, read with a time-out, write, purge and close.
// FtdiUsbSerial drives the real converter; SimulatedInstrument answers like the instrument.
#pragma once

#include <QByteArray>
#include <QStringList>

// The outcome of one call, 0 for success as the converter's library numbers it.
using UsbStatus = int;
constexpr UsbStatus UsbOk = 0;
constexpr UsbStatus UsbFailed = 1;

struct UsbListing {
    // The converter library could not be loaded or lacks a function: nothing else was done.
    bool libraryMissing = false;
    UsbStatus status = UsbOk;
    // The description or serial number of every attached converter.
    QStringList names;
};

class UsbSerial {
public:
    virtual ~UsbSerial() = default;

    enum class ListBy { Description, SerialNumber };
    virtual UsbListing list(ListBy by) = 0;

    // Opens the converter with this serial number; at most one is open at a time, and an open
    // one is closed first.
    virtual UsbStatus openBySerial(const QByteArray &serial) = 0;
    virtual bool isOpen() const = 0;

    virtual UsbStatus reset() = 0;
    virtual UsbStatus setBaudRate(int baud) = 0;
    // Data bits (7 or 8), stop-bits code (0 one, 2 two) and parity code (0 none).
    virtual UsbStatus setDataCharacteristics(int dataBits, int stopBitsCode, int parityCode) = 0;
    // Flow-control code 0 is none.
    virtual UsbStatus setFlowControl(int code, char xon, char xoff) = 0;
    virtual UsbStatus setTimeouts(int readMs, int writeMs) = 0;

    // Bit 1 the receive buffer, bit 2 the transmit buffer.
    static constexpr int PurgeReceive = 1;
    static constexpr int PurgeTransmit = 2;
    virtual UsbStatus purge(int mask) = 0;

    // Reads up to `count` bytes into `bytes`, waiting at most the read time-out for them all;
    // fewer come when the time-out passed.
    virtual UsbStatus read(int count, QByteArray &bytes) = 0;
    // Writes all of `bytes` in one go.
    virtual UsbStatus write(const QByteArray &bytes) = 0;
    // Closing a converter that is not open does nothing.
    virtual void close() = 0;
};
