// Copying a machine of 40 directions with a year of measurements each (730 rows a direction,
// with their time signals and envelopes) into a second database, as the machine-exchange window
// does, beside a raw sqlite3 loop that makes the same inserts the same way: one transaction on
// the destination with the source attached to it; the machine, its points and directions read
// and inserted row by row with the new ids, the measurements of each direction inserted from the
// attached source in one statement a table. The goal is at most 1.5 times the raw loop.
#include "bench_plant.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"
#include "templates/machine_copy.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// One plant, one machine of 8 points with 5 directions each, 730 measurements a direction.
const PlantLayout kMachine{1, 1, 8, 5, 730};
// The destination: one plant and nothing under it.
const PlantLayout kEmptyPlant{1, 0, 0, 0, 0};

QTemporaryDir &copyFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QString made(const PlantLayout &layout, const char *name)
{
    static std::map<std::string, QString> files;
    auto &path = files[name];
    if (path.isEmpty())
        path = MakePlantDatabase(layout, copyFolder().filePath(QString::fromLatin1(name) + ".lv3"));
    return path;
}

QString freshDestination(const char *name)
{
    const QString to = copyFolder().filePath(QString::fromLatin1(name) + ".lv3");
    QFile::remove(to);
    QFile::copy(made(kEmptyPlant, "empty-plant"), to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

void copyOurs(benchmark::State &state)
{
    const QString source = made(kMachine, "machine");
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = freshDestination("copy-ours");
        state.ResumeTiming();
        QString error;
        const auto from = SqlConnection::openSqlite(source, &error);
        const auto to = SqlConnection::openSqlite(path, &error);
        const auto result =
            modDatabase::CopyMachineToDatabase(*from, 1, *to, 1, nullptr, {true, true, true});
        if (!result.copied)
            state.SkipWithError(qPrintable(result.error));
    }
    state.counters["data rows"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
    state.counters["directions"] = double(countRows(path, "SELECT COUNT(*) FROM Direction"));
}

// Copies the rows a select brings into a table, with every column but the key and the parent
// taken as read and the parent set; answers the old and new keys of the rows.
class RawRowCopy {
public:
    RawRowCopy(sqlite3 *source, sqlite3 *destination, const std::string &table,
               const std::string &key, const std::string &parent)
        : m_destination(destination), m_table(table), m_key(key), m_parent(parent)
    {
        const std::string sql = "SELECT * FROM " + table + " WHERE " + parent + " = ?";
        if (sqlite3_prepare_v2(source, sql.c_str(), -1, &m_select, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~RawRowCopy()
    {
        sqlite3_finalize(m_select);
        sqlite3_finalize(m_insert);
    }
    RawRowCopy(const RawRowCopy &) = delete;
    RawRowCopy &operator=(const RawRowCopy &) = delete;

    std::vector<std::pair<int, int>> copy(int sourceParent, int newParent)
    {
        std::vector<std::pair<int, int>> keys;
        sqlite3_stmt *read = m_select;
        sqlite3_bind_int(read, 1, sourceParent);
        while (sqlite3_step(read) == SQLITE_ROW) {
            if (!m_insert)
                prepareInsert(read);
            int position = 1;
            int oldKey = 0;
            for (int c = 0; c < sqlite3_column_count(read); ++c) {
                const std::string name = sqlite3_column_name(read, c);
                if (name == m_key)
                    oldKey = sqlite3_column_int(read, c);
                else if (name == m_parent)
                    sqlite3_bind_int(m_insert, position++, newParent);
                else
                    sqlite3_bind_value(m_insert, position++, sqlite3_column_value(read, c));
            }
            if (sqlite3_step(m_insert) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(m_insert);
            keys.emplace_back(oldKey, int(sqlite3_last_insert_rowid(m_destination)));
        }
        sqlite3_reset(read);
        return keys;
    }

private:
    void prepareInsert(sqlite3_stmt *read)
    {
        std::string names, marks;
        for (int c = 0; c < sqlite3_column_count(read); ++c) {
            const std::string name = sqlite3_column_name(read, c);
            if (name == m_key)
                continue;
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
            marks += marks.empty() ? "?" : ", ?";
        }
        const std::string sql = "INSERT INTO " + m_table + " (" + names + ") VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(m_destination, sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
            std::abort();
    }

    sqlite3_stmt *m_select = nullptr;
    sqlite3 *m_destination;
    sqlite3_stmt *m_insert = nullptr;
    std::string m_table, m_key, m_parent;
};

// The measurement rows of one table under a direction, in one statement from the attached
// source: every column but the key, the direction replaced.
class RawMeasurementCopy {
public:
    RawMeasurementCopy(sqlite3 *source, sqlite3 *destination, const std::string &table)
    {
        RawStatement columns(source, ("SELECT name FROM pragma_table_info('" + table + "')").c_str());
        std::string names = "\"DirectionID\"", values = "?";
        while (columns.step()) {
            const std::string name = columns.text(0);
            if (name == "DataID" || name == "DirectionID")
                continue;
            names += ", \"" + name + "\"";
            values += ", \"" + name + "\"";
        }
        m_insert = std::make_unique<RawStatement>(
            destination, ("INSERT INTO main." + table + " (" + names + ") SELECT " + values
                          + " FROM source." + table + " WHERE DirectionID = ?")
                             .c_str());
    }
    void copy(int sourceDirection, int newDirection)
    {
        m_insert->bind(1, newDirection).bind(2, sourceDirection).run();
    }

private:
    std::unique_ptr<RawStatement> m_insert;
};

void copyRaw(benchmark::State &state)
{
    const QString source = made(kMachine, "machine");
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = freshDestination("copy-raw");
        state.ResumeTiming();
        RawDatabase from(source.toStdString());
        RawDatabase to(path.toStdString());
        to.exec("PRAGMA foreign_keys = ON");
        RawStatement(to.handle(), "ATTACH DATABASE ? AS source").bind(1, source.toStdString()).run();
        to.exec("BEGIN");
        {
            RawRowCopy machines(from.handle(), to.handle(), "Machine", "MachineID", "MachineID");
            RawRowCopy descriptions(from.handle(), to.handle(), "MachDesc", "", "MachineID");
            RawRowCopy notes(from.handle(), to.handle(), "NotePad", "", "MachineID");
            RawRowCopy points(from.handle(), to.handle(), "Point", "PointID", "MachineID");
            RawRowCopy entries(from.handle(), to.handle(), "MEData", "DataID", "PointID");
            RawRowCopy directions(from.handle(), to.handle(), "Direction", "DirectionID", "PointID");
            RawMeasurementCopy data(from.handle(), to.handle(), "Data");
            RawMeasurementCopy timeSignals(from.handle(), to.handle(), "TimeSignalData");
            RawMeasurementCopy envelopes(from.handle(), to.handle(), "EnvelopeData");
            // The machine row keeps its key column out and takes the destination plant.
            RawStatement machine(to.handle(), "UPDATE Machine SET PlantID = 1 WHERE MachineID = ?");
            const int newMachine = machines.copy(1, 1).front().second;
            machine.bind(1, newMachine).run();
            descriptions.copy(1, newMachine);
            notes.copy(1, newMachine);
            for (const auto &[oldPoint, newPoint] : points.copy(1, newMachine)) {
                entries.copy(oldPoint, newPoint);
                for (const auto &[oldDirection, newDirection] : directions.copy(oldPoint, newPoint)) {
                    data.copy(oldDirection, newDirection);
                    timeSignals.copy(oldDirection, newDirection);
                    envelopes.copy(oldDirection, newDirection);
                }
            }
        }
        to.exec("COMMIT");
        to.exec("DETACH DATABASE source");
    }
    state.counters["data rows"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
    state.counters["directions"] = double(countRows(path, "SELECT COUNT(*) FROM Direction"));
}

const int registered = [] {
    benchmark::RegisterBenchmark("machine copy to another database:40 directions:ours", copyOurs)
        ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("machine copy to another database:40 directions:raw", copyRaw)
        ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
    return 0;
}();

} // namespace
