/*
 * Builds the benchmark databases: each file gets the program's schema and upgrade, then a fill of
 * seeded rows in one raw transaction. pristineDatabase makes one file per layout name in a folder
 * that lasts for the process, and the working-copy functions hand out writable copies of it. Every
 * failure ends the process with exit code 2.
 */
#include "bench_plant.h"

#include "database/upgrade/schema_upgrade_sqlite.h"
#include "database/schema/create_database_dao.h"
#include "raw_sqlite.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

QTemporaryDir &folder()
{
    // The folder outlives every benchmark, and QTemporaryDir removes it when the process exits.
    static QTemporaryDir dir;
    return dir;
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "benchmark database: %s\n", qPrintable(what));
    std::exit(2);
}

std::string path8(const QString &path) { return path.toStdString(); }

// Fills the file, all in one transaction, with values drawn from a fixed seed, so that every
// run measures the same plant. The rows vary the way the alarm judgement cares about: limits
// unset, only envelope limits, incomplete and mV measurements, equal dates.
void fill(const QString &path, const PlantLayout &layout)
{
    RawDatabase db(path8(path));
    // Turning off synchronous writes and using one transaction keep the fill fast.
    db.exec("PRAGMA synchronous = OFF");
    db.exec("BEGIN");
    RawStatement plant(db.handle(), "INSERT INTO Plant (Name, TreeOrder, FlagAlarm) VALUES (?, ?, ?)");
    RawStatement machine(db.handle(), "INSERT INTO Machine (PlantID, Name, TreeOrder, FlagAlarm) "
                                      "VALUES (?, ?, ?, ?)");
    RawStatement point(db.handle(), "INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, "
                                    "FlagAlarm) VALUES (?, ?, '0', ?, ?)");
    // Every direction gets AlarmUnit 1 and AlarmAverage 50. The later placeholders are OverallW,
    // OverallD, OverallWg, OverallDg, NarrowAL1 and NarrowAL2.
    RawStatement direction(
        db.handle(), "INSERT INTO Direction (PointID, Name, TreeOrder, FlagAlarm, AlarmUnit, "
                     "AlarmAverage, OverallW, OverallD, OverallWg, OverallDg, NarrowAL1, NarrowAL2) "
                     "VALUES (?, ?, ?, ?, 1, 50, ?, ?, ?, ?, ?, ?)");
    RawStatement data(db.handle(),
                      "INSERT INTO Data (DirectionID, MeasDate, UnitCode, BC, TotalRMSD, TotalRMSV, "
                      "TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, FlagByte, BaseLine) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    RawStatement envelope(db.handle(), "INSERT INTO EnvelopeData (DirectionID, MeasDate, UnitCode, "
                                       "TotalRMSA, TotalPeakA, FlagByte, BaseLine) "
                                       "VALUES (?, ?, 3, ?, ?, 0, 0)");
    RawStatement signal(db.handle(), "INSERT INTO TimeSignalData (DirectionID, MeasDate, UnitCode, "
                                     "FlagByte, BaseLine) VALUES (?, ?, 2, 0, 0)");

    // The fixed seed gives the same values on every run, as long as the draws happen in the same
    // order.
    std::mt19937 random(20240613);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int directionCount = 0;
    for (int p = 0; p < layout.plants; ++p) {
        // Levels are seeded with nonzero values, so an update has to clear them.
        plant.bind(1, "Plant " + std::to_string(p + 1)).bind(2, p).bind(3, p % 4).run();
        const int plantId = db.lastInsertId();
        for (int m = 0; m < layout.machinesPerPlant; ++m) {
            machine.bind(1, plantId).bind(2, "Machine " + std::to_string(m + 1)).bind(3, m)
                .bind(4, m % 4).run();
            const int machineId = db.lastInsertId();
            for (int pt = 0; pt < layout.pointsPerMachine; ++pt) {
                point.bind(1, machineId).bind(2, "Point " + std::to_string(pt + 1)).bind(3, pt)
                    .bind(4, pt % 4).run();
                const int pointId = db.lastInsertId();
                for (int d = 0; d < layout.directionsPerPoint; ++d, ++directionCount) {
                    // Direction 0 is of kind 0, so it has no overall or bearing limits, but 0 % 4
                    // == 0 still gives it envelope limits 3 and 6. Direction 10 has no limits at
                    // all. Directions that are not of kind 0 or 1 have overall limits 2 and 4, and
                    // those whose number is a multiple of 3 also have 1 and 2 for the next pair.
                    const int kind = directionCount % 10;
                    const bool noLimits = kind == 0;
                    const bool envelopeOnly = kind == 1;
                    const bool overall = !noLimits && !envelopeOnly;
                    direction.bind(1, pointId).bind(2, std::string(1, "HVAXY"[d % 5]))
                        .bind(3, d).bind(4, d % 4)
                        .bind(5, overall ? 2.0 : 0.0).bind(6, overall ? 4.0 : 0.0)
                        .bind(7, overall && directionCount % 3 == 0 ? 1.0 : 0.0)
                        .bind(8, overall && directionCount % 3 == 0 ? 2.0 : 0.0)
                        .bind(9, envelopeOnly || directionCount % 4 == 0 ? 3.0 : 0.0)
                        .bind(10, envelopeOnly || directionCount % 4 == 0 ? 6.0 : 0.0)
                        .run();
                    const int directionId = db.lastInsertId();
                    const int measurements = layout.measurementsPerDirection;
                    for (int k = 0; k < measurements; ++k) {
                        // Some directions end with two measurements of the same date.
                        const bool twin = directionCount % 7 == 0 && k == measurements - 1;
                        // Measurements are 3.5 days apart. With 100 measurements, a twin's k = 99
                        // takes the date of k = 98, which is 44343.25.
                        const double date = 44000.0 + 3.5 * (twin ? k - 1 : k) + 0.25;
                        const double velocity = 0.5 + 4.5 * unit(random);
                        // UnitCode 9 (every 17th) and FlagByte 1 (every 13th) mark rows that the
                        // alarm queries filter out. The totals are fixed multiples of a velocity
                        // drawn between 0.5 and 5.
                        data.bind(1, directionId).bind(2, date).bind(3, k % 17 == 16 ? 9 : 2)
                            .bind(4, 2.5 * unit(random)).bind(5, velocity * 0.2)
                            .bind(6, velocity).bind(7, velocity * 0.05).bind(8, velocity * 0.28)
                            .bind(9, velocity * 1.41).bind(10, velocity * 0.07)
                            .bind(11, k % 13 == 12 ? 1 : 0)
                            .run();
                        // Measurements 0, 10, 20 and so on get a time signal with the same date.
                        if (k % 10 == 0)
                            signal.bind(1, directionId).bind(2, date).run();
                    }
                    // Odd directions get a tenth as many envelope rows, 35 days apart, with values
                    // between 0 and 8.
                    if (directionCount % 2 == 1)
                        for (int k = 0; k < measurements / 10; ++k) {
                            const double value = 8.0 * unit(random);
                            envelope.bind(1, directionId).bind(2, 44000.0 + 35.0 * k + 0.5)
                                .bind(3, value).bind(4, value * 1.41).run();
                        }
                }
            }
        }
    }
    db.exec("COMMIT");
}

QString make(const PlantLayout &layout)
{
    if (!folder().isValid())
        fail(QStringLiteral("no temporary folder"));
    // The file name is the layout name with hyphens for spaces, for example 1k-directions.lv3.
    return MakePlantDatabase(layout, folder().filePath(QString::fromStdString(layoutName(layout))
                                                           .replace(' ', '-')
                                                       + QStringLiteral(".lv3")));
}

} // namespace

QString MakePlantDatabase(const PlantLayout &layout, const QString &path)
{
    QString error;
    // Only the upgrade fills error, so a failure of the schema builder ends with an empty detail.
    if (!modCreateDatabaseDAO::CreateMsAccessSchema(path)
        || !SchemaUpgrade::upgradeSqliteFile(path, &error))
        fail(QStringLiteral("cannot lay the schema: ") + error);
    fill(path, layout);
    return path;
}

namespace {

QString copy(const PlantLayout &layout, const QString &name)
{
    const QString from = pristineDatabase(layout);
    const QString to = folder().filePath(name + QStringLiteral(".lv3"));
    // The old file is removed first because QFile::copy does not overwrite. The copy is then made
    // readable and writable by its owner.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        fail(QStringLiteral("cannot copy to ") + to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

} // namespace

PlantLayout directionsLayout(int directions)
{
    // Integer division: 1000 gives 1 plant of 50 * 4 * 5 = 1000 directions, and 1500 also gives
    // 1000 directions.
    return PlantLayout{directions / 1000, 50, 4, 5, 100};
}

PlantLayout fiveHundredMachinePlant()
{
    return PlantLayout{1, 500, 4, 3, 0};
}

std::string layoutName(const PlantLayout &layout)
{
    // The name is also the cache key in pristineDatabase, so two layouts with the same name share
    // one file.
    if (layout.measurementsPerDirection == 0)
        return std::to_string(layout.machines()) + " machines";
    return std::to_string(layout.directions() / 1000) + "k directions";
}

QString pristineDatabase(const PlantLayout &layout)
{
    static QHash<QString, QString> made;
    const QString name = QString::fromStdString(layoutName(layout));
    if (!made.contains(name))
        made.insert(name, make(layout));
    return made.value(name);
}

QString workingCopy(const PlantLayout &layout, const QString &name)
{
    return copy(layout, name);
}

QString rawWorkingCopy(const PlantLayout &layout, const QString &name)
{
    const QString path = copy(layout, name);
    RawDatabase db(path8(path));
    // These indexes exist only in raw copies.
    for (const char *table : {"Data", "EnvelopeData", "TimeSignalData"})
        db.exec((std::string("CREATE INDEX IF NOT EXISTS raw_") + table + "_direction_date ON "
                 + table + " (DirectionID, MeasDate)")
                    .c_str());
    return path;
}

QList<qint32> measurementsToDelete(const QString &path)
{
    RawDatabase db(path8(path));
    // Data ids run on across directions from 1. With a multiple of 10 measurements a direction,
    // the ids ending in 1 are the k % 10 == 0 rows that have time signals.
    RawStatement ids(db.handle(), "SELECT DataID FROM Data WHERE DataID % 10 = 1");
    QList<qint32> result;
    while (ids.step())
        result << ids.integer(0);
    return result;
}

long long countRows(const QString &path, const char *sql)
{
    RawDatabase db(path8(path));
    RawStatement count(db.handle(), sql);
    // Answers the first column of the first row, or 0 when there is no row.
    return count.step() ? count.integer(0) : 0;
}
