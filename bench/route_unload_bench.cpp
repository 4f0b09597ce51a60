// Unloading a measured route of 1,000 records with their peaks from the simulated instrument
// (no link delay) into a database of 10,000 directions, beside a raw sqlite3 loop that writes
// the same rows. The counters set the database's time per record beside what the record costs
// on the real link at 230400 baud (its bytes at 23,040 bytes a second): the goal is at most 5 %.
#include "bench_plant.h"
#include "instrument/link/frame_link.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/measured_record.h"
#include "instrument/measured_record_store.h"
#include "instrument/route_transfer_view.h"
#include "instrument/route_unload.h"
#include "instrument/simulated_instrument.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

// The records per unload. The outcome's stored count must equal this number, and the time per
// record is divided by it.
constexpr int Records = 1000;
// The same id goes into the simulated route's databaseId and into the unload context.
constexpr std::int32_t RegisterId = 1;
// A record's link cost is its bytes divided by this: a 100-byte record takes 100 / 23040 * 1000 ≈
// 4.34 ms.
constexpr double LinkBytesPerSecond = 23040;
// Written as TransDate by the raw loop and handed to the unload context by ours.
constexpr double TransferDate = 46000.5;

// Every callback does nothing and askReport answers true, so no window work or waiting enters the
// timed transfer.
class SilentView : public RouteTransferView {
public:
    void processEvents() override {}
    void Refresh_NoUSB() override {}
    void Refresh_NoDRAVON() override {}
    void ShowDR_Serial_Version(const QString &) override {}
    void drawProgress(float, const QString &, bool) override {}
    void showBusyState() override {}
    void showReadyState() override {}
    void showFailedState() override {}
    void setWaitCursor(bool) override {}
    void showReport(const QString &) override {}
    bool askReport(const QString &, const QString &) override { return true; }
    void refreshAlarmStatus() override {}
};

// The route's records: one vibration record with bearing condition, envelope and peaks for each
// of the first 1,000 directions.
QList<MeasuredRecord> measuredRoute(const QString &path)
{
    QList<MeasuredRecord> records;
    RawDatabase db(path.toStdString());
    RawStatement directions(db.handle(), "SELECT DirectionID FROM Direction ORDER BY DirectionID");
    // Stops at 1,000 records or when the directions run out. ItemID takes each DirectionID in
    // ascending order, so every record points at an existing direction.
    for (int n = 1; n <= Records && directions.step(); ++n) {
        MeasuredRecord r;
        r.MeasuredFlag = 1;
        r.KindFlags = MeasuredRecord::Vibration | MeasuredRecord::BearingConditionValid
                      | MeasuredRecord::EnvelopePresent;
        r.RecordNo = std::int16_t(n);
        r.ItemID = directions.integer(0);
        r.AccRMS = 0.5f;
        // The velocity differs per record: record 1 has 2.001 and record 1,000 has 3.0.
        r.VelRMS = 2.0f + 0.001f * float(n);
        r.DispRMS = 25;
        r.BCValue = 1.5f;
        r.EnvRMS = 0.25f;
        // A distinct time per record gives each record its own measurement date.
        r.MeasTime = 1200000000 + n;
        r.PeakUnitCode = 1;
        r.RangeCodes = 0x12;
        r.hasPeaks = true;
        // Ten falling peaks: for record 1, peak 0 is 2.001 / 2 ≈ 1.0 at 25, and peak 9 is 2.001 /
        // 11 ≈ 0.18 at 250.
        for (int i = 0; i < 10; ++i) {
            r.PeakAmplitude[std::size_t(i)] = r.VelRMS / float(i + 2);
            r.PeakFrequency[std::size_t(i)] = 25.0f * float(i + 1);
        }
        records << r;
    }
    return records;
}

void unloadOurs(benchmark::State &state)
{
    QTemporaryDir home;
    // Points TAVREL_HOME at a temporary directory that lives as long as this benchmark function.
    qputenv("TAVREL_HOME", home.path().toLocal8Bit());
    QString path;
    // Its own stopwatch, summed over iterations around the transfer alone, because the per-record
    // counters must leave out the setup and checks.
    double seconds = 0;
    qsizetype recordBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        path = workingCopy(directionsLayout(10000), QStringLiteral("unload-ours"));
        const QList<MeasuredRecord> records = measuredRoute(path);
        ManualClock clock;
        SimulatedInstrument instrument(clock);
        if (instrument.openBySerial(instrument.serialNumber) != UsbOk) {
            state.SkipWithError("the simulated instrument could not be opened");
            // Nothing else can run without the instrument, so the loop is left.
            break;
        }
        instrument.route.hasRoute = true;
        instrument.route.databaseId = RegisterId;
        instrument.route.recordCount = int(records.size());
        for (const MeasuredRecord &r : records)
            instrument.route.measured.insert(r.RecordNo, MeasuredRecords::Encode(r));
        // Record 1's encoded size plus 11 bytes stands for every record's link cost.
        recordBytes = instrument.route.measured.value(1).size() + 11;
        QString error;
        const auto db = SqlConnection::openSqlite(path, &error);
        SilentView view;
        InstrumentLink link{instrument, clock, {}};
        // The route header, as the window's handshake asks for it.
        InstrumentSessionState session;
        // Reads the header before timing, because the transfer takes the session it fills.
        if (!InstrumentSession::Proceed_GH(link, session))
            state.SkipWithError("the route header was not read");
        RouteUnload::UnloadContext context{link, session, view, *db, TransferDate, RegisterId,
                                           QStringLiteral("Bench"), path};
        // Taken just before ResumeTiming, so that seconds and the benchmark's own time cover the
        // same call.
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const RouteUnload::UnloadOutcome outcome = RouteUnload::TransferDR2ROUTE(context);
        state.PauseTiming();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (outcome.stored != Records)
            state.SkipWithError("not every record was stored");
        state.ResumeTiming();
    }
    // For example, two iterations taking 0.4 s in all give 0.4 * 1000 / 2 / 1000 = 0.2 ms per
    // record.
    const double perRecordMs = seconds * 1000.0 / double(state.iterations()) / Records;
    const double linkMs = double(recordBytes) / LinkBytesPerSecond * 1000.0;
    state.counters["db ms/record"] = perRecordMs;
    state.counters["link ms/record"] = linkMs;
    // With the figures above, 0.2 / 4.34 * 100 ≈ 4.6 %, which is under the 5 % goal.
    state.counters["db/link %"] = perRecordMs / linkMs * 100.0;
    // These rows are counted in the file of the last iteration.
    state.counters["data rows"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
    state.counters["envelope rows"] = double(countRows(path, "SELECT COUNT(*) FROM EnvelopeData"));
}

// The same rows through sqlite3: per record one transaction that looks for the row of the
// date and adds the Data and EnvelopeData rows.
void unloadRaw(benchmark::State &state)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = rawWorkingCopy(directionsLayout(10000), QStringLiteral("unload-raw"));
        const QList<MeasuredRecord> records = measuredRoute(path);
        RawDatabase db(path.toStdString());
        db.exec("PRAGMA foreign_keys = ON");
        state.ResumeTiming();
        // Prepared inside the timed part once per iteration and reused for every record; run
        // resets and clears each statement after its row.
        RawStatement find(db.handle(), "SELECT DataID FROM Data WHERE DirectionID = ? AND "
                                       "MeasDate >= ? AND MeasDate <= ?");
        RawStatement data(db.handle(),
                          "INSERT INTO Data (DirectionID, TransDate, MeasDate, DR_FreqRange, "
                          "DR_BCFreqFilter, BandWidth, NoLines, TotalRMSD, TotalPeakD, TotalRMSV, "
                          "TotalPeakV, TotalRMSA, TotalPeakA, BC, SpecData) VALUES (?, ?, ?, 1600, "
                          "1000, 1, 20, ?, ?, ?, ?, ?, ?, ?, zeroblob(80))");
        RawStatement envelope(db.handle(),
                              "INSERT INTO EnvelopeData (DirectionID, TransDate, MeasDate, "
                              "TotalRMSA, TotalPeakA, BandWidth, NoLines) VALUES (?, ?, ?, ?, ?, 1, 20)");
        for (const MeasuredRecord &r : records) {
            const double date = MeasuredRecordStore::MeasurementDate(r);
            db.exec("BEGIN");
            // Looks for a Data row of the same direction within 1e-10 of the date. The rows are
            // stepped through and ignored, so the raw loop pays for the same lookup.
            find.bind(1, int(r.ItemID)).bind(2, date - 1e-10).bind(3, date + 1e-10);
            while (find.step()) {
            }
            find.reset();
            // Displacement is divided by 1000, and each peak is stored as 1.414 times its RMS.
            data.bind(1, int(r.ItemID)).bind(2, TransferDate).bind(3, date)
                .bind(4, r.DispRMS / 1000.0).bind(5, 1.414 * r.DispRMS / 1000.0)
                .bind(6, double(r.VelRMS)).bind(7, 1.414 * r.VelRMS).bind(8, double(r.AccRMS))
                .bind(9, 1.414 * r.AccRMS).bind(10, double(r.BCValue)).run();
            envelope.bind(1, int(r.ItemID)).bind(2, TransferDate).bind(3, date)
                .bind(4, double(r.EnvRMS)).bind(5, 1.414 * r.EnvRMS).run();
            // A commit per record, so each record's two rows land together, as in a per-record
            // store.
            db.exec("COMMIT");
        }
    }
    state.counters["data rows"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
    state.counters["envelope rows"] = double(countRows(path, "SELECT COUNT(*) FROM EnvelopeData"));
}

// Registers the two benchmarks, each with two iterations in milliseconds of wall-clock time, under
// names that carry the layout size.
const int registered = [] {
    const std::string size = layoutName(directionsLayout(10000));
    benchmark::RegisterBenchmark(("route unload 1000 records:" + size + ":ours").c_str(), unloadOurs)
        ->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("route unload 1000 records:" + size + ":raw").c_str(), unloadRaw)
        ->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    return 0;
}();

} // namespace
