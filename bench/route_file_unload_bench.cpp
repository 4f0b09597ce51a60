// Unloading a measured route of 1,000 records (four in five vibration records, each with a
// spectrum) from the simulated instrument (no link delay) into a new route file, beside a raw
// sqlite3 loop that does the same work: the same rows, one committed insert each, into a
// working file without a journal on disk or flushes of its own, then one flush and the rename
// over the route file's name. The whole unload also frames, checks and decodes every request
// and reply on the simulated link; the second pair times the store part alone, the same rows
// through our route-file writer and through the raw loop. The goal is at most 1.5x.
#include "instrument/link/frame_link.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/measured_record.h"
#include "instrument/route_file.h"
#include "instrument/route_file_unload.h"
#include "instrument/simulated_instrument.h"
#include "raw_sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

constexpr int Records = 1000;
constexpr int SpectrumBytes = 1600;

class QuietFileView : public RouteFileUnload::RouteFileView {
public:
    void processEvents() override {}
    void Refresh_NoUSB() override {}
    void Refresh_NoDRAVON() override {}
    void ShowDR_Serial_Version(const QString &) override {}
    void drawProgress(float) override {}
    void showBusyState() override {}
    void showReadyState() override {}
    void showFailedState() override {}
    void setWaitCursor(bool) override {}
    void showReport(const QString &) override {}
};

// The route: records 1 to 1,000, every fifth a temperature or a speed record, the others
// vibration records with peaks and a spectrum.
SimulatedInstrument::Route measuredRoute()
{
    SimulatedInstrument::Route route;
    route.hasRoute = true;
    route.databaseId = 1;
    route.name = "Bench route";
    route.recordCount = Records;
    for (int n = 1; n <= Records; ++n) {
        MeasuredRecord r;
        r.MeasuredFlag = 1;
        r.RecordNo = std::int16_t(n);
        r.ItemID = n;
        r.VelRMS = 2.0f + 0.001f * float(n);
        r.MeasTime = 1200000000 + n;
        if (n % 10 == 5) {
            r.KindFlags = MeasuredRecord::Temperature;
        } else if (n % 10 == 0) {
            r.KindFlags = MeasuredRecord::Speed;
        } else {
            r.KindFlags = MeasuredRecord::Vibration;
            r.hasPeaks = true;
            QByteArray spectrum(SpectrumBytes, '\0');
            for (int i = 0; i < SpectrumBytes; ++i)
                spectrum[i] = char((i * 7 + n) & 0xFF);
            route.spectra.insert(n, spectrum);
        }
        route.measured.insert(n, MeasuredRecords::Encode(r));
    }
    return route;
}

// The rows the unload stores for that route.
QList<RouteFile::DataRow> rowsOf(const SimulatedInstrument::Route &route)
{
    QList<RouteFile::DataRow> rows;
    for (auto it = route.measured.cbegin(); it != route.measured.cend(); ++it) {
        const QByteArray &payload = it.value();
        RouteFile::DataRow row;
        row.measType = RouteFile::KindOf(std::uint8_t(payload[1]));
        row.record = {0x3C, 21, 0, int(payload.size()), it.key()};
        row.recContents = payload + QByteArray(InstrumentFrame::DataSize - payload.size(), '\0');
        if (route.spectra.contains(it.key())) {
            const QByteArray &spectrum = route.spectra[it.key()];
            row.spectrum = {0x3C, 37, 0, int(spectrum.size()), it.key()};
            row.specData = spectrum + QByteArray(InstrumentFrame::DataSize - spectrum.size(), '\0');
            row.hasSpectrum = true;
        }
        rows << row;
    }
    return rows;
}

std::unique_ptr<RouteFile::Draft> newRouteFile(QTemporaryDir &dir, const char *name)
{
    return modTransferFile::CreateRouteFile(dir.filePath(QString::fromLatin1(name)));
}

void countResult(benchmark::State &state, const QString &path)
{
    RawDatabase db(path.toStdString());
    RawStatement count(db.handle(), "SELECT COUNT(*), SUM(length(RecContents)), "
                                    "SUM(length(Specdata)), SUM(Addres_M) FROM Data");
    count.step();
    state.counters["rows"] = count.real(0);
    state.counters["record bytes"] = count.real(1);
    state.counters["spectrum bytes"] = count.real(2);
    state.counters["record sum"] = count.real(3);
}

// The whole unload from the simulated instrument.
void unloadOurs(benchmark::State &state)
{
    const SimulatedInstrument::Route route = measuredRoute();
    QTemporaryDir dir;
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<RouteFile::Draft> draft = newRouteFile(dir, "unload-ours.DRR");
        path = draft->target();
        ManualClock clock;
        SimulatedInstrument instrument(clock);
        if (instrument.openBySerial(instrument.serialNumber) != UsbOk) {
            state.SkipWithError("the simulated instrument could not be opened");
            break;
        }
        instrument.route = route;
        InstrumentLink link{instrument, clock, {}};
        InstrumentSessionState session;
        if (!InstrumentSession::Proceed_GH(link, session))
            state.SkipWithError("the route header was not read");
        QuietFileView view;
        RouteFileUnload::RouteFileContext context{link, session, view, *draft, 1, QStringLiteral("DR000123")};
        state.ResumeTiming();
        const RouteFileUnload::RouteFileOutcome outcome = RouteFileUnload::TransferRecords(context);
        state.PauseTiming();
        if (outcome.stored != Records || outcome.end != RouteFileUnload::RouteFileEnd::Unloaded)
            state.SkipWithError("not every record was stored");
        state.ResumeTiming();
    }
    countResult(state, path);
}

// The store part alone through our route-file writer: one committed insert per row, then the
// file put in place.
void storeOurs(benchmark::State &state)
{
    const QList<RouteFile::DataRow> rows = rowsOf(measuredRoute());
    QTemporaryDir dir;
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<RouteFile::Draft> draft = newRouteFile(dir, "store-ours.DRR");
        path = draft->target();
        state.ResumeTiming();
        auto file = draft->open(nullptr);
        for (const RouteFile::DataRow &row : rows)
            if (!file || !RouteFile::StoreRow(*file, row))
                state.SkipWithError("a row was refused");
        file.reset();
        if (draft->putInPlace(nullptr) != Platform::Replacement::Replaced)
            state.SkipWithError("the file was not put in place");
    }
    countResult(state, path);
}

// The same rows through sqlite3, one committed insert per row.
void storeRaw(benchmark::State &state)
{
    const QList<RouteFile::DataRow> rows = rowsOf(measuredRoute());
    QTemporaryDir dir;
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<RouteFile::Draft> draft = newRouteFile(dir, "store-raw.DRR");
        path = draft->target();
        const std::string working = draft->path().toStdString();
        state.ResumeTiming();
        RawDatabase db(working);
        db.exec("PRAGMA busy_timeout = 5000; PRAGMA foreign_keys = ON; PRAGMA journal_mode = MEMORY; "
                "PRAGMA synchronous = OFF");
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db.handle(),
                           "INSERT INTO Data (MeasType, Flag_M, Cmd_M, Status_M, Lenght_M, Addres_M, "
                           "Flag_S, Cmd_S, Status_S, Lenght_S, Addres_S, RecContents, Specdata) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        for (const RouteFile::DataRow &row : rows) {
            const int values[] = {row.measType,       row.record.flag,     row.record.command,
                                  row.record.status,  row.record.length,   row.record.address,
                                  row.spectrum.flag,  row.spectrum.command, row.spectrum.status,
                                  row.spectrum.length, row.spectrum.address};
            for (int i = 0; i < 11; ++i)
                sqlite3_bind_int(insert, i + 1, values[i]);
            sqlite3_bind_blob(insert, 12, row.recContents.constData(), int(row.recContents.size()),
                              SQLITE_STATIC);
            if (row.hasSpectrum)
                sqlite3_bind_blob(insert, 13, row.specData.constData(), int(row.specData.size()),
                                  SQLITE_STATIC);
            else
                sqlite3_bind_null(insert, 13);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("a row was refused");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        const int fd = ::open(working.c_str(), O_RDONLY);
        if (fd < 0 || ::fsync(fd) != 0 || std::rename(working.c_str(), path.toStdString().c_str()) != 0)
            state.SkipWithError("the file was not put in place");
        if (fd >= 0)
            ::close(fd);
    }
    countResult(state, path);
}

const int registered = [] {
    benchmark::RegisterBenchmark("route file unload 1000 records:simulator:ours", unloadOurs)
        ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("route file unload 1000 records:simulator:raw", storeRaw)
        ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("route file store 1000 rows:rows:ours", storeOurs)
        ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("route file store 1000 rows:rows:raw", storeRaw)
        ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    return 0;
}();

} // namespace
