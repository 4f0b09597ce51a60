// A converter that hands out bytes put into it beforehand and keeps what is written to it: for
// reading frames from arbitrary bytes (the decoder's fuzz target and tests). A read that finds
// fewer bytes than it asked for waits out its time-out on the clock.
#pragma once

#include "instrument/link/monotonic_clock.h"
#include "platform/usb/usb_serial.h"

#include <QList>

class ByteQueueSerial : public UsbSerial {
public:
    explicit ByteQueueSerial(MonotonicClock &clock) : clock(clock) {}

    void feed(const QByteArray &bytes) { incoming += bytes; }
    QByteArray pending() const { return incoming; }
    const QList<QByteArray> &written() const { return writes; }
    int purges() const { return purgeCount; }
    int reads() const { return readCount; }

    UsbListing listImpl(ListBy) override { return {false, UsbOk, {QStringLiteral("Q1")}}; }
    UsbStatus openBySerialImpl(const QByteArray &) override { return UsbOk; }
    bool isOpen() const override { return true; }
    UsbStatus resetImpl() override { return UsbOk; }
    UsbStatus setBaudRateImpl(int) override { return UsbOk; }
    UsbStatus setDataCharacteristicsImpl(int, int, int) override { return UsbOk; }
    UsbStatus setFlowControlImpl(int, char, char) override { return UsbOk; }
    UsbStatus setTimeoutsImpl(int, int) override { return UsbOk; }
    UsbStatus purgeImpl(int) override
    {
        ++purgeCount;
        return UsbOk;
    }
    UsbStatus readImpl(int count, QByteArray &bytes) override
    {
        ++readCount;
        bytes = incoming.left(count < 0 ? 0 : count);
        incoming.remove(0, bytes.size());
        if (bytes.size() < count)
            clock.idle(200);
        return UsbOk;
    }
    UsbStatus writeImpl(const QByteArray &bytes) override
    {
        writes << bytes;
        return UsbOk;
    }
    void close() override {}

private:
    MonotonicClock &clock;
    QByteArray incoming;
    QList<QByteArray> writes;
    int purgeCount = 0;
    int readCount = 0;
};
