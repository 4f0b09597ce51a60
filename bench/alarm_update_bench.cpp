// How long the "Update alarm status" command takes on a database of many directions with a
// year of measurements each. The goal: a plant of 2,000 directions in a few seconds on SQLite.
#include "database/connection/schema_upgrade_sqlite.h"
#include "database/schema/create_database_dao.h"
#include "measurements/alarm_update.h"
#include "platform/connection.h"
#include "platform/sql_connection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int MachinesPerPlant = 20;
constexpr int PointsPerMachine = 4;
constexpr int DirectionsPerPoint = 3;
constexpr int MeasurementsPerDirection = 12;

// A database of `plants` plants laid out as above, every direction with limits and a
// measurement a month.
std::unique_ptr<SqlConnection> makeDatabase(const QString &path, int plants)
{
    QString error;
    if (!modCreateDatabaseDAO::CreateMsAccessSchema(path)
        || !SchemaUpgrade::upgradeSqliteFile(path, &error))
        return nullptr;
    auto db = SqlConnection::openSqlite(path, &error);
    if (!db)
        return nullptr;
    const bool filled = inTransaction(*db, [&] {
        for (int p = 0; p < plants; ++p) {
            if (!db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {QStringLiteral("Plant")}))
                return false;
            const QVariant plant = db->lastInsertId();
            for (int m = 0; m < MachinesPerPlant; ++m) {
                db->exec(QStringLiteral("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')"), {plant});
                const QVariant machine = db->lastInsertId();
                for (int pt = 0; pt < PointsPerMachine; ++pt) {
                    db->exec(QStringLiteral("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'P', '0')"),
                             {machine});
                    const QVariant point = db->lastInsertId();
                    for (int d = 0; d < DirectionsPerPoint; ++d) {
                        db->exec(QStringLiteral("INSERT INTO Direction (PointID, Name, OverallW, OverallD, "
                                                "AlarmUnit, AlarmAverage) VALUES (?, 'H', 2, 4, 1, 50)"),
                                 {point});
                        const QVariant direction = db->lastInsertId();
                        for (int k = 0; k < MeasurementsPerDirection; ++k) {
                            if (!db->exec(QStringLiteral(
                                              "INSERT INTO Data (DirectionID, MeasDate, UnitCode, TotalRMSV, "
                                              "TotalPeakV, FlagByte, BaseLine) VALUES (?, ?, 2, ?, ?, 0, 0)"),
                                          {direction, 45000 + 30 * k, 1.0 + k % 5, 1.5 + k % 5}))
                                return false;
                        }
                    }
                }
            }
        }
        return true;
    });
    return filled ? std::move(db) : nullptr;
}

void WholeDatabaseAlarmUpdate(benchmark::State &state)
{
    const int plants = int(state.range(0));
    QTemporaryDir folder;
    auto db = makeDatabase(folder.filePath(QStringLiteral("Bench.lv3")), plants);
    if (!db) {
        state.SkipWithError("cannot make the benchmark database");
        return;
    }
    for (auto _ : state) {
        if (!modDatabase::UpdateAllAlarmStatus(*db))
            state.SkipWithError("the alarm update failed");
    }
    state.counters["directions"] =
        double(plants * MachinesPerPlant * PointsPerMachine * DirectionsPerPoint);
}

} // namespace

BENCHMARK(WholeDatabaseAlarmUpdate)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The update yields to the event loop between its batches.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
