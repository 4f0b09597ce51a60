// A converter that spoils the exchange on a script: for a given command and the how-manieth
// request of it, the reply is lost, late, damaged, cut or refused, the write fails, or the
// cable is pulled. Everything else passes between the host and the converter it wraps. Time
// is the hand-driven clock's: a late reply costs no real time.
#pragma once

#include "instrument/timed_byte_queue.h"
#include "platform/usb/usb_serial.h"

#include <QList>
#include <QMap>

class ManualClock;

enum class LinkFault {
    NoReply,            // the reply never comes
    LateReply,          // the reply comes a quarter of a second late
    ReplyAfterTimeouts, // the reply comes 0.7 s late, after the reader's three time-outs
    BadCheckValue,      // one check byte is wrong
    StrayLeadingBytes,  // two bytes come before the frame
    TruncatedFrame,     // the last three bytes never come
    BadLength,          // the length field is negative
    StatusNotZero,      // the reply's status is 1
    FailedWrite,        // the converter refuses the write; the instrument sees nothing
    Unplugged,          // the cable is pulled as the request goes out, and stays out
};

const char *describe(LinkFault fault);

inline constexpr LinkFault AllLinkFaults[] = {
    LinkFault::NoReply,           LinkFault::LateReply,      LinkFault::ReplyAfterTimeouts,
    LinkFault::BadCheckValue,     LinkFault::StrayLeadingBytes, LinkFault::TruncatedFrame,
    LinkFault::BadLength,         LinkFault::StatusNotZero,  LinkFault::FailedWrite,
    LinkFault::Unplugged,
};

class FaultyUsbSerial : public UsbSerial {
public:
    FaultyUsbSerial(UsbSerial &inner, ManualClock &clock);

    // Spoils the `occurrence`-th request (counted from 1) of `command`.
    void add(int command, int occurrence, LinkFault fault);
    // The faults that have been applied, as "command/occurrence: fault".
    const QStringList &applied() const { return log; }
    bool unplugged() const { return pulled; }

    UsbListing listImpl(ListBy by) override;
    UsbStatus openBySerialImpl(const QByteArray &serial) override;
    bool isOpen() const override { return !pulled && inner.isOpen(); }
    UsbStatus resetImpl() override;
    UsbStatus setBaudRateImpl(int baud) override;
    UsbStatus setDataCharacteristicsImpl(int dataBits, int stopBitsCode, int parityCode) override;
    UsbStatus setFlowControlImpl(int code, char xon, char xoff) override;
    UsbStatus setTimeoutsImpl(int readMs, int writeMs) override;
    UsbStatus purgeImpl(int mask) override;
    UsbStatus readImpl(int count, QByteArray &bytes) override;
    UsbStatus writeImpl(const QByteArray &bytes) override;
    void close() override { inner.close(); }

private:
    QByteArray drainReply();

    UsbSerial &inner;
    ManualClock &clock;
    QMap<QPair<int, int>, LinkFault> script;
    QMap<int, int> seen;
    TimedByteQueue queue;
    QStringList log;
    bool pulled = false;
    int readTimeoutMs = 200;
};
