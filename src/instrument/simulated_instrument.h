// An instrument behind a converter, in software: it answers the link's commands as the
// instrument does (version, route header, route writing and reading, clock), keeps a loaded
// route and can "measure" it, so that transfers run in tests and in the program's simulated
// mode without a device. A read that finds too few bytes waits out the time-out on the clock.
#pragma once

#include "instrument/link/instrument_frame.h"
#include "instrument/measured_record.h"
#include "instrument/simulated_converter.h"

#include <QList>
#include <QMap>
#include <functional>
#include <optional>

class MonotonicClock;

class SimulatedInstrument : public SimulatedConverter {
public:
    explicit SimulatedInstrument(MonotonicClock &clock);

    // The version reply: the firmware version times 100 as ASCII digits.
    QByteArray versionDigits = "418";

    // One request as the instrument received it.
    struct Request {
        std::uint8_t command = 0;
        std::uint8_t status = 0;
        std::int32_t address = 0;
        QByteArray data;
    };
    const QList<Request> &requests() const { return received; }
    QList<int> commandsReceived() const;
    void forgetRequests() { received.clear(); }

    // The route held: the header record and the item records as they were written (242 bytes
    // each), and the measured records by record number (1 to the record count).
    struct Route {
        std::int32_t databaseId = 0;
        QByteArray name;                 // as the header carries it, up to 15 characters
        QList<QByteArray> loadRecords;   // index 0 the header
        QMap<int, QByteArray> measured;  // record number -> payload of the record reply
        QMap<int, QByteArray> spectra;   // record number -> payload of the spectrum reply
        int recordCount = 0;             // announced by the header
        bool hasRoute = false;
    };
    Route route;
    // The end-of-writing request's status of the last load (1: not every record was written).
    int lastLoadEndStatus = -1;
    // Measures a route as soon as it is loaded (the program's simulated mode), at the time of
    // this instrument time source; none: the route waits for measureRoute.
    std::function<std::int32_t()> measureOnLoad;
    // Whether measureRoute also takes the spectrum of each vibration record (a 400-line payload
    // with the line count at byte 10 and the range at byte 12); otherwise spectra are only those
    // put into `route.spectra`.
    bool measureSpectra = false;
    // The instrument clock as the last set-clock request gave it.
    std::optional<std::int32_t> clockSetTo;
    // The data log: the reply data of each logging record (index 0 is record 1), and the record
    // numbers the instrument answers with status 2 (it cannot give them).
    QList<QByteArray> logRecords;
    QList<int> missingLogRecords;
    // The balancing files by file number (0 to 9): the reply data of each one-plane file
    // (command 34) and 3-point file (command 35). A file not held is answered with status 1.
    QMap<int, QByteArray> onePlaneFiles;
    QMap<int, QByteArray> threePointFiles;

    // Takes a measurement for every item of the loaded route at instrument time `time` (one
    // second apart), with peaks, as a walk of the route would.
    void measureRoute(std::int32_t time);
    // The record the instrument gives for an item record, measured at `time`.
    static MeasuredRecord measurementFor(const QByteArray &loadRecord, int recordNo,
                                         std::int32_t time);

    UsbStatus purgeImpl(int mask) override;
    UsbStatus readImpl(int count, QByteArray &bytes) override;
    UsbStatus writeImpl(const QByteArray &bytes) override;

private:
    void opened() override { outgoing.clear(); }
    void answer(const Request &request);
    void reply(std::uint8_t command, std::uint8_t status, const QByteArray &data,
               std::int32_t address = 0);
    QByteArray routeHeader() const;

    MonotonicClock &clock;
    QByteArray outgoing;
    QList<Request> received;
    // A load in progress: the records written since the begin request.
    QMap<int, QByteArray> loading;
    int loadingCount = 0;
};
