// The maintenance of a database of 1,000,000 measurements (10,000 directions of 100): deleting
// everything up to a date but the baselines, keeping the newest 30 of each direction, and the
// repair and compaction of the file, each beside raw sqlite3 doing the same work.
#include "bench_plant.h"
#include "database/admin/database_compact.h"
#include "database/admin/maintenance_deletes.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Half the measurements of each direction lie up to this day.
constexpr int CutOffDay = 44175;
// The number of newest measurements per direction that keep-newest leaves; the raw side also ranks
// MEData per point against it, as r <= 30.
constexpr int KeepCount = 30;
// The tables in which both raw deletes spare rows whose BaseLine is not 0; MEData has its own
// statement without that test.
const char *const Tables[] = {"Data", "TimeSignalData", "EnvelopeData"};

// Both the working copies and the registered names come from this layout, so the size in a
// benchmark's name matches the file it runs on.
PlantLayout millionRows()
{
    return directionsLayout(10000);
}

// Called once after the loop, so it counts the file of the last iteration; the counters let the
// ours and raw results be compared.
void countLeft(benchmark::State &state, const QString &path)
{
    state.counters["spectra left"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
    state.counters["signals left"] = double(countRows(path, "SELECT COUNT(*) FROM TimeSignalData"));
    state.counters["envelopes left"] = double(countRows(path, "SELECT COUNT(*) FROM EnvelopeData"));
}

// Each iteration makes a fresh copy and opens it while timing is paused, so only run is timed and
// every run starts from the same rows. A failed or aborted count marks the benchmark as skipped.
template <typename Run> void ours(benchmark::State &state, const char *name, Run run)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = workingCopy(millionRows(), QString::fromLatin1(name));
        QString error;
        const auto db = SqlConnection::openSqlite(path, &error);
        state.ResumeTiming();
        const modMaintenance::DeleteCounts counts = run(*db);
        if (counts.failed() || counts.aborted)
            state.SkipWithError("the maintenance delete failed");
    }
    countLeft(state, path);
}

// Same shape for raw sqlite3. Foreign keys are switched on before timing because sqlite3 leaves
// them off on each new connection. Any sqlite3 error inside run ends the process through
// RawDatabase.
template <typename Run> void raw(benchmark::State &state, const char *name, Run run)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = rawWorkingCopy(millionRows(), QString::fromLatin1(name));
        RawDatabase db(path.toStdString());
        db.exec("PRAGMA foreign_keys = ON");
        state.ResumeTiming();
        run(db);
    }
    countLeft(state, path);
}

void upToDateOurs(benchmark::State &state)
{
    ours(state, "maintenance-date-ours", [](Connection &db) {
        return modMaintenance::DeleteUpToDate(db, CutOffDay, false);
    });
}

void upToDateRaw(benchmark::State &state)
{
    raw(state, "maintenance-date-raw", [](RawDatabase &db) {
        // One batch in one transaction: each of the three tables loses its non-baseline rows dated
        // up to CutOffDay, then MEData loses every row up to that day with no baseline test.
        std::string sql = "BEGIN;";
        for (const char *table : Tables)
            sql += std::string("DELETE FROM ") + table + " WHERE BaseLine = 0 AND MeasDate <= "
                   + std::to_string(CutOffDay) + ";";
        sql += "DELETE FROM MEData WHERE MeasDate <= " + std::to_string(CutOffDay) + "; COMMIT";
        db.exec(sql.c_str());
    });
}

void keepNewestOurs(benchmark::State &state)
{
    ours(state, "maintenance-keep-ours",
         [](Connection &db) { return modMaintenance::KeepNewest(db, KeepCount, false); });
}

void keepNewestRaw(benchmark::State &state)
{
    raw(state, "maintenance-keep-raw", [](RawDatabase &db) {
        std::string sql = "BEGIN;";
        // ROW_NUMBER ranks each direction's rows newest first, with the higher DataID first on
        // equal dates, and ranks 1 to 30 are kept. In a direction of 100 rows, ranks 31 to 100 go
        // unless their BaseLine is set. Baselines still take a rank.
        for (const char *table : Tables)
            sql += std::string("DELETE FROM ") + table
                   + " WHERE BaseLine = 0 AND DataID NOT IN (SELECT DataID FROM (SELECT DataID, "
                     "ROW_NUMBER() OVER (PARTITION BY DirectionID ORDER BY MeasDate DESC, DataID "
                     "DESC) AS r FROM "
                   + table + ") WHERE r <= " + std::to_string(KeepCount) + ");";
        // MEData is ranked per PointID instead, and only rows of points whose FlagKey is not '0'
        // are touched.
        sql += "DELETE FROM MEData WHERE PointID IN (SELECT PointID FROM Point WHERE FlagKey <> "
               "'0') AND DataID NOT IN (SELECT DataID FROM (SELECT DataID, ROW_NUMBER() OVER "
               "(PARTITION BY PointID ORDER BY MeasDate DESC, DataID DESC) AS r FROM MEData) "
               "WHERE r <= " + std::to_string(KeepCount) + "); COMMIT";
        db.exec(sql.c_str());
    });
}

void compactOurs(benchmark::State &state)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = workingCopy(millionRows(), QStringLiteral("maintenance-compact-ours"));
        state.ResumeTiming();
        // Called with a null first argument and a callback that returns true every time; a result
        // whose done is false marks the benchmark as skipped.
        const modMaintenance::CompactOutcome outcome =
            modMaintenance::RepairAndCompact(nullptr, path, [] { return true; });
        if (!outcome.done)
            state.SkipWithError("the compaction failed");
    }
    countLeft(state, path);
}

// Raw sqlite3: VACUUM INTO a copy beside the file and the rename over it, without the check of
// the copy and the flush to the disk that ours adds.
void compactRaw(benchmark::State &state)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = workingCopy(millionRows(), QStringLiteral("maintenance-compact-raw"));
        const std::string file = path.toStdString();
        const std::string copy = file + ".raw.tmp";
        // VACUUM INTO refuses a target that already holds data, so a copy left by an earlier
        // iteration is removed first.
        std::remove(copy.c_str());
        state.ResumeTiming();
        {
            // The scope closes the connection before the rename replaces the file it had open.
            RawDatabase db(file);
            db.exec(("VACUUM INTO '" + copy + "'").c_str());
        }
        std::rename(copy.c_str(), file.c_str());
    }
    countLeft(state, path);
}

// Runs during static initialization. Each name is split at its last colon and the layout size is
// put between the parts, so "maintenance up to a date:ours" becomes that text with ":" + size
// inserted before ":ours". Each benchmark runs two iterations, reported in milliseconds of
// wall-clock time.
const int registered = [] {
    const std::string size = layoutName(millionRows());
    const auto add = [&](const std::string &name, void (*run)(benchmark::State &)) {
        const std::string what = name.substr(0, name.rfind(':'));
        const std::string side = name.substr(name.rfind(':'));
        benchmark::RegisterBenchmark((what + ":" + size + side).c_str(), run)
            ->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    add("maintenance up to a date:ours", upToDateOurs);
    add("maintenance up to a date:raw", upToDateRaw);
    add("maintenance keep newest 30:ours", keepNewestOurs);
    add("maintenance keep newest 30:raw", keepNewestRaw);
    add("maintenance repair and compact:ours", compactOurs);
    add("maintenance repair and compact:raw", compactRaw);
    return 0;
}();

} // namespace
