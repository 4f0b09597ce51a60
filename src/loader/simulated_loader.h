// An instrument with its boot loader, in software: it answers the firmware loader's commands as
// the instrument does (identification, the switch to the boot loader, the usable size, the
// image blocks, the reboot and the restart announcement), and spoils a chosen reply on a script,
// so that loads run in tests and in the program's simulated mode without a device. Time is the
// clock's: a read that finds too few bytes waits out its time-out on it.
#pragma once

#include "instrument/simulated_converter.h"
#include "instrument/timed_byte_queue.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <cstdint>

class MonotonicClock;

enum class LoaderFault {
    LostReply,       // the reply never comes
    WrongCheckValue, // the reply's last check byte is wrong
    BadStatus,       // the reply carries status 1 (with a matching check value)
    DroppedLink,     // the cable is pulled as the request goes out, and stays out
    StaleReply,      // the reply comes after its reader gave up, before the host's next call
    LateReply,       // the reply comes just after the host emptied its receive buffer
};

const char *describe(LoaderFault fault);

inline constexpr LoaderFault AllLoaderFaults[] = {
    LoaderFault::LostReply, LoaderFault::WrongCheckValue, LoaderFault::BadStatus,
    LoaderFault::DroppedLink, LoaderFault::StaleReply, LoaderFault::LateReply,
};

class SimulatedLoader : public SimulatedConverter {
public:
    explicit SimulatedLoader(MonotonicClock &clock);

    // What runs in the instrument: its application (with this software text) or only its boot
    // loader.
    bool bootLoaderOnly = false;
    QByteArray software = "DRAVON V4.18";
    // The usable size the boot loader reports.
    std::int32_t usableSize = 0x3C000;
    // How long the boot loader takes to program a block before it replies. It hears nothing
    // meanwhile: a request that arrives then is lost (the line has no flow control).
    double programmingSeconds = 0.005;
    // What the restarted instrument sends, unframed, after a reboot.
    QByteArray restartAnnouncement = "RESTART OK\r\n";
    bool announcesRestart = true;

    // Spoils the reply to the `occurrence`-th request (counted from 1) of `command`.
    void inject(int command, int occurrence, LoaderFault fault);
    // The faults applied, as "command/occurrence: fault".
    const QStringList &applied() const { return log; }

    // The commands received, in order; the image bytes written, by address.
    const QList<int> &commands() const { return received; }
    const QMap<std::int32_t, QByteArray> &blocks() const { return written; }
    // The written blocks laid out as one image from address 0, gaps filled with zeros.
    QByteArray memory() const;
    bool rebooted() const { return rebootCount > 0; }
    // The requests that came while the boot loader was programming a block.
    int missedRequests() const { return missed; }

    UsbStatus purgeImpl(int mask) override;
    UsbStatus readImpl(int count, QByteArray &bytes) override;
    UsbStatus writeImpl(const QByteArray &bytes) override;

private:
    void opened() override;
    // The reply to a request, or an empty array for none.
    QByteArray answer(std::uint8_t command, std::int32_t address, const QByteArray &data);

    MonotonicClock &clock;
    bool inBootLoader = false;
    int rebootCount = 0;
    double busyUntil = 0;
    int missed = 0;
    // A reply that arrives only once the host has emptied its receive buffer.
    QByteArray afterPurge;
    TimedByteQueue queue;
    QList<int> received;
    QMap<std::int32_t, QByteArray> written;
    QMap<QPair<int, int>, LoaderFault> script;
    QMap<int, int> seen;
    QStringList log;
};
