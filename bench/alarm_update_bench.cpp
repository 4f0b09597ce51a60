// The "Update alarm status" command on a whole database, beside a raw sqlite3 loop that reads
// and writes the same: every direction's limits and newest rows, its level, and the levels
// rolled up to points, machines and plants.
#include "bench_plant.h"
#include "measurements/alarm_limits.h"
#include "measurements/alarm_update.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"
#include "shared/units.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The levels the update left, folded into one number, so that the table can show that both
// sides judged alike.
double levelChecksum(const QString &path)
{
    // Each level is weighted by its row's id modulo a prime plus one, so the sum changes when a
    // level lands on another row, not only when the number of alarms changes. Direction 90 at
    // level 2 adds 2 * (90 % 89 + 1) = 4. The direction, point and plant sums are scaled apart by
    // 1, 1e6 and 1e9.
    return double(countRows(path, "SELECT SUM(FlagAlarm * (DirectionID % 89 + 1)) FROM Direction"))
           + 1e6 * double(countRows(path, "SELECT SUM(FlagAlarm * (PointID % 83 + 1)) FROM Point"))
           + 1e9 * double(countRows(path, "SELECT SUM(FlagAlarm) FROM Plant"));
}

void updateOurs(benchmark::State &state, int directions)
{
    // Every iteration runs on this one file, so the second iteration onwards starts from the
    // levels the first one left.
    const QString path = workingCopy(directionsLayout(directions), QStringLiteral("update-ours"));
    QString error;
    const auto db = SqlConnection::openSqlite(path, &error);
    if (!db) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    for (auto _ : state)
        if (!modDatabase::UpdateAllAlarmStatus(*db))
            state.SkipWithError("the alarm update failed");
    // The checksum opens the file through a connection of its own once the loop is over, so it
    // shows what the last iteration wrote.
    state.counters["levels"] = levelChecksum(path);
}

// The judgement as the update makes it, on values read by the raw loop.
int judge(const RawStatement &limits, const RawStatement *data, const RawStatement *envelope)
{
    using namespace modDatabase;
    // The limits statement's columns are read by position: 0 AlarmUnit, 1 AlarmAverage, 2 and 3
    // the overall warning and danger, 4 and 5 OverallWg and OverallDg, 6 and 7 NarrowAL1 and
    // NarrowAL2.
    const float warning = EffectiveOverallLimit(float(limits.real(2)), true);
    const float danger = EffectiveOverallLimit(float(limits.real(3)), true);
    const float bcWarning = EffectiveLimit(float(limits.real(4)));
    const float bcDanger = EffectiveLimit(float(limits.real(5)));
    const float envWarning = EffectiveLimit(float(limits.real(6)));
    const float envDanger = EffectiveLimit(float(limits.real(7)));
    // Returning 0 when all six limits are NoLimit makes the caller write nothing, so the direction
    // keeps the 0 of the reset.
    if (warning == NoLimit && danger == NoLimit && bcWarning == NoLimit && bcDanger == NoLimit
        && envWarning == NoLimit && envDanger == NoLimit)
        return 0;
    float overall = 0;
    float bearing = 0;
    if (data) {
        quint8 detector = quint8(limits.integer(1));
        int unitCode = 0;
        QString unitName, detectorName;
        // The alarm unit, the detector and the six totals go to the shared selection, which writes
        // the chosen value into overall. The unit and name outputs are not used here.
        ModShare::SelectOverallValue(true, limits.integer(0), detector, float(data->real(1)),
                                     float(data->real(2)), float(data->real(3)),
                                     float(data->real(4)), float(data->real(5)),
                                     float(data->real(6)), overall, unitCode, unitName,
                                     detectorName, 0, QString());
        bearing = float(data->real(0));
    }
    // Without a newest row, the value that is tested is 0.
    const float envelopeValue = envelope ? float(envelope->real(0)) : 0.0f;
    int level = 1;
    const float tests[][3] = {{overall, warning, danger},
                              {bearing, bcWarning, bcDanger},
                              {envelopeValue, envWarning, envDanger}};
    // Reaching a warning raises the level to 2 and moves on to the next test, while reaching a
    // danger returns 3 at once. With warning 2 and danger 4, a value of 3 gives 2. A later
    // envelope value of 7 against 3 and 6 then returns 3.
    for (const auto &t : tests) {
        if (t[0] >= t[1])
            level = 2;
        if (t[0] >= t[2])
            return 3;
    }
    return level;
}

void rawUpdate(RawDatabase &db)
{
    // Every level is zeroed first, so each iteration does the same work, and the guarded write and
    // the roll-ups below start from zeros.
    db.exec("BEGIN; UPDATE Direction SET FlagAlarm=0; UPDATE Point SET FlagAlarm=0; "
            "UPDATE Machine SET FlagAlarm=0; UPDATE Plant SET FlagAlarm=0; COMMIT");
    std::vector<int> ids;
    {
        RawStatement all(db.handle(), "SELECT DirectionID FROM Direction");
        while (all.step())
            ids.push_back(all.integer(0));
    }
    RawStatement limits(db.handle(),
                        "SELECT AlarmUnit, AlarmAverage, OverallW, OverallD, OverallWg, OverallDg, "
                        "NarrowAL1, NarrowAL2 FROM Direction WHERE DirectionID = ?");
    // Only rows with FlagByte 0 and UnitCode up to 8 count. When two rows share the newest date,
    // the larger DataID wins.
    RawStatement newest(db.handle(),
                        "SELECT BC, TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, "
                        "TotalPeakA FROM Data WHERE DirectionID = ? AND FlagByte = 0 AND "
                        "UnitCode <= 8 ORDER BY MeasDate DESC, DataID DESC LIMIT 1");
    RawStatement envelope(db.handle(),
                          "SELECT TotalRMSA FROM EnvelopeData WHERE DirectionID = ? AND "
                          "FlagByte = 0 AND UnitCode <= 8 ORDER BY MeasDate DESC, DataID DESC "
                          "LIMIT 1");
    // The FlagAlarm < ? guard only ever raises a level.
    RawStatement write(db.handle(),
                       "UPDATE Direction SET FlagAlarm = ? WHERE DirectionID = ? AND FlagAlarm < ?");
    // Commits every 500 directions, so 10,000 directions take 20 transactions.
    constexpr size_t Batch = 500;
    for (size_t first = 0; first < ids.size(); first += Batch) {
        db.exec("BEGIN");
        for (size_t i = first; i < std::min(ids.size(), first + Batch); ++i) {
            limits.bind(1, ids[i]);
            // When the direction has no row, the statement still has to be reset before it can be
            // bound again for the next id.
            if (!limits.step()) {
                limits.reset();
                continue;
            }
            newest.bind(1, ids[i]);
            envelope.bind(1, ids[i]);
            const bool hasData = newest.step();
            const bool hasEnvelope = envelope.step();
            const int level = judge(limits, hasData ? &newest : nullptr,
                                    hasEnvelope ? &envelope : nullptr);
            // The resets come after judge because it reads the columns of the rows that are still
            // current.
            limits.reset();
            newest.reset();
            envelope.reset();
            if (level > 0)
                write.bind(1, level).bind(2, ids[i]).bind(3, level).run();
        }
        db.exec("COMMIT");
    }
    // The roll-up runs points, then machines, then plants, because each reads the level just
    // written below it. A parent with no children gets a NULL MAX, fails the comparison and keeps
    // 0.
    db.exec("BEGIN;"
            "UPDATE Point SET FlagAlarm = (SELECT MAX(FlagAlarm) FROM Direction WHERE "
            "Direction.PointID = Point.PointID) WHERE FlagAlarm < (SELECT MAX(FlagAlarm) FROM "
            "Direction WHERE Direction.PointID = Point.PointID);"
            "UPDATE Machine SET FlagAlarm = (SELECT MAX(FlagAlarm) FROM Point WHERE "
            "Point.MachineID = Machine.MachineID) WHERE FlagAlarm < (SELECT MAX(FlagAlarm) FROM "
            "Point WHERE Point.MachineID = Machine.MachineID);"
            "UPDATE Plant SET FlagAlarm = (SELECT MAX(FlagAlarm) FROM Machine WHERE "
            "Machine.PlantID = Plant.PlantID) WHERE FlagAlarm < (SELECT MAX(FlagAlarm) FROM "
            "Machine WHERE Machine.PlantID = Plant.PlantID);"
            "COMMIT");
}

void updateRaw(benchmark::State &state, int directions)
{
    // The raw copy also gets (DirectionID, MeasDate) indexes on the measurement tables.
    const QString path = rawWorkingCopy(directionsLayout(directions), QStringLiteral("update-raw"));
    RawDatabase db(path.toStdString());
    db.exec("PRAGMA foreign_keys = ON");
    for (auto _ : state)
        rawUpdate(db);
    state.counters["levels"] = levelChecksum(path);
}

// Registration runs while statics are initialised, for the names "alarm update:1k directions:ours"
// and so on; the 10k layout runs 2 iterations instead of 5.
const int registered = [] {
    for (const int directions : {1000, 10000}) {
        const std::string size = layoutName(directionsLayout(directions));
        const int iterations = directions == 1000 ? 5 : 2;
        benchmark::RegisterBenchmark(("alarm update:" + size + ":ours").c_str(), updateOurs,
                                     directions)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("alarm update:" + size + ":raw").c_str(), updateRaw,
                                     directions)
            ->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return 0;
}();

} // namespace
