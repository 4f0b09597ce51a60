// Deleting a tenth of the measurements of a database (each spectrum with the time signal of its
// date), as the database editor deletes the measurements selected in its list, beside a raw
// sqlite3 bulk DELETE of the same rows.
#include "bench_plant.h"
#include "measurements/measurement_deletes.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"

#include <benchmark/benchmark.h>

namespace {

// What is left, so that the table can show that both sides deleted the same rows.
void countLeft(benchmark::State &state, const QString &path)
{
    state.counters["spectra left"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
    state.counters["signals left"] = double(countRows(path, "SELECT COUNT(*) FROM TimeSignalData"));
}

void deleteOurs(benchmark::State &state, int directions)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = workingCopy(directionsLayout(directions), QStringLiteral("delete-ours"));
        const QList<qint32> doomed = measurementsToDelete(path);
        QString error;
        const auto db = SqlConnection::openSqlite(path, &error);
        state.ResumeTiming();
        if (!modDatabase::DeleteMeasurements(*db, doomed))
            state.SkipWithError("the delete failed");
    }
    countLeft(state, path);
}

void deleteRaw(benchmark::State &state, int directions)
{
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = rawWorkingCopy(directionsLayout(directions), QStringLiteral("delete-raw"));
        const QList<qint32> doomed = measurementsToDelete(path);
        RawDatabase db(path.toStdString());
        db.exec("PRAGMA foreign_keys = ON");
        state.ResumeTiming();
        db.exec("BEGIN; CREATE TEMP TABLE doomed (id INTEGER PRIMARY KEY)");
        {
            RawStatement add(db.handle(), "INSERT INTO doomed (id) VALUES (?)");
            for (qint32 id : doomed)
                add.bind(1, int(id)).run();
        }
        db.exec("DELETE FROM TimeSignalData WHERE DataID IN (SELECT t.DataID FROM doomed "
                "JOIN Data d ON d.DataID = doomed.id JOIN TimeSignalData t ON t.DirectionID = "
                "d.DirectionID AND t.MeasDate >= d.MeasDate - 1e-10 AND t.MeasDate <= "
                "d.MeasDate + 1e-10);"
                "DELETE FROM Data WHERE DataID IN (SELECT id FROM doomed);"
                "DROP TABLE doomed; COMMIT");
    }
    countLeft(state, path);
}

const int registered = [] {
    for (const int directions : {1000, 10000}) {
        const std::string size = layoutName(directionsLayout(directions));
        const int iterations = directions == 1000 ? 5 : 2;
        benchmark::RegisterBenchmark(("measurement delete:" + size + ":ours").c_str(), deleteOurs,
                                     directions)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("measurement delete:" + size + ":raw").c_str(), deleteRaw,
                                     directions)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return 0;
}();

} // namespace
