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
    // The calls that reach the converter are plain ones over protected virtual ...Impl ones, so
    // that every compiler tells a caller that drops their status (GCC says nothing about a
    // dropped result of a virtual call); a converter implements the ...Impl ones.

    enum class ListBy { Description, SerialNumber };
    [[nodiscard]] UsbListing list(ListBy by) { return listImpl(by); }

    // Opens the converter with this serial number; at most one is open at a time, and an open
    // one is closed first.
    [[nodiscard]] UsbStatus openBySerial(const QByteArray &serial) { return openBySerialImpl(serial); }
    virtual bool isOpen() const = 0;

    [[nodiscard]] UsbStatus reset() { return resetImpl(); }
    [[nodiscard]] UsbStatus setBaudRate(int baud) { return setBaudRateImpl(baud); }
    // Data bits (7 or 8), stop-bits code (0 one, 2 two) and parity code (0 none).
    [[nodiscard]] UsbStatus setDataCharacteristics(int dataBits, int stopBitsCode, int parityCode)
    {
        return setDataCharacteristicsImpl(dataBits, stopBitsCode, parityCode);
    }
    // Flow-control code 0 is none.
    [[nodiscard]] UsbStatus setFlowControl(int code, char xon, char xoff)
    {
        return setFlowControlImpl(code, xon, xoff);
    }
    [[nodiscard]] UsbStatus setTimeouts(int readMs, int writeMs) { return setTimeoutsImpl(readMs, writeMs); }

    // Bit 1 the receive buffer, bit 2 the transmit buffer.
    static constexpr int PurgeReceive = 1;
    static constexpr int PurgeTransmit = 2;
    [[nodiscard]] UsbStatus purge(int mask) { return purgeImpl(mask); }

    // Reads up to `count` bytes into `bytes`, waiting at most the read time-out for them all;
    // fewer come when the time-out passed.
    [[nodiscard]] UsbStatus read(int count, QByteArray &bytes) { return readImpl(count, bytes); }
    // Writes all of `bytes` in one go.
    [[nodiscard]] UsbStatus write(const QByteArray &bytes) { return writeImpl(bytes); }
    // Closing a converter that is not open does nothing.
    virtual void close() = 0;

protected:
    virtual UsbListing listImpl(ListBy by) = 0;
    virtual UsbStatus openBySerialImpl(const QByteArray &serial) = 0;
    virtual UsbStatus resetImpl() = 0;
    virtual UsbStatus setBaudRateImpl(int baud) = 0;
    virtual UsbStatus setDataCharacteristicsImpl(int dataBits, int stopBitsCode, int parityCode) = 0;
    virtual UsbStatus setFlowControlImpl(int code, char xon, char xoff) = 0;
    virtual UsbStatus setTimeoutsImpl(int readMs, int writeMs) = 0;
    virtual UsbStatus purgeImpl(int mask) = 0;
    virtual UsbStatus readImpl(int count, QByteArray &bytes) = 0;
    virtual UsbStatus writeImpl(const QByteArray &bytes) = 0;
};
