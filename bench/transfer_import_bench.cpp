// Importing a transfer file of 1,000 measurements onto 1,000 directions of a database of 10,000
// directions, record by record as the import window files them (the file attached to the
// database's connection, the record read from it, stored and removed from it in one transaction
// of its own), beside a raw sqlite3 loop doing the same reads, inserts and deletes in the same
// way. The goal is at most 1.5 times the raw loop.
#include "bench_plant.h"
#include "instrument/transfer_file.h"
#include "instrument/transfer_file_import.h"
#include "platform/sql/sql_connection.h"
#include "raw_sqlite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Records = 1000;
constexpr double OpenedAt = 46100.5;

struct Filing {
    qint32 recordId;
    qint32 directionId;
};

// A transfer file with one measurement for each of the first 1,000 directions, and where each goes.
QList<Filing> transferFile(const QString &database, const QString &path)
{
    QList<Filing> filings;
    QList<TransferFile::Row> rows;
    RawDatabase db(database.toStdString());
    RawStatement directions(db.handle(), "SELECT DirectionID FROM Direction ORDER BY DirectionID");
    for (int n = 1; n <= Records && directions.step(); ++n) {
        MeasurementRecord r;
        r.MeasDate = 46000 + n / 100.0;
        r.NoLines = 400;
        r.BandWidth = 2.5f;
        r.TotalRMSD = r.TotalRMSV = r.TotalRMSA = 1.0f + float(n) / 1000.0f;
        r.SpecData = QByteArray(400 * 4, '\x01');
        rows << TransferFile::Row{n, 0, r, QVariant()};
        filings << Filing{n, directions.integer(0)};
    }
    QFile::remove(path);
    QString error;
    // A bench without its transfer file measures nothing.
    if (!TransferFile::Write(path, rows, &error))
        qFatal("The transfer file could not be written: %s", qPrintable(error));
    return filings;
}

void importOurs(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("TAVREL_HOME", home.path().toLocal8Bit());
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = workingCopy(directionsLayout(10000), QStringLiteral("import-ours"));
        const QString file = home.filePath(QStringLiteral("ours.tr3"));
        const QList<Filing> filings = transferFile(path, file);
        QString error;
        const auto db = SqlConnection::openSqlite(path, &error);
        state.ResumeTiming();
        int filed = 0;
        // The window holds the listed file open while it is shown.
        const auto open = modDatabaseDAO::OpenedTransferFile::open(file);
        for (const Filing &f : filings)
            filed += TransferImport::FileRecord(*db, *open,
                                                {modDatabaseDAO::TransferKind::Measurement, f.recordId},
                                                {true, f.directionId}, OpenedAt)
                             .outcome
                         == TransferImport::Outcome::Filed;
        state.PauseTiming();
        if (filed != Records)
            state.SkipWithError("not every record was filed");
        state.ResumeTiming();
    }
    state.counters["data rows"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
}

// The same work through sqlite3: the transfer file attached to the database's connection for
// the run; per record one transaction reads the row from the file, finds the direction's
// machine and row of the date, adds the Data row and the day's note, and deletes the row from
// the file, so that both files commit together.
void importRaw(benchmark::State &state)
{
    QTemporaryDir home;
    QString path;
    for (auto _ : state) {
        state.PauseTiming();
        path = rawWorkingCopy(directionsLayout(10000), QStringLiteral("import-raw"));
        const QString fileName = home.filePath(QStringLiteral("raw.tr3"));
        const QList<Filing> filings = transferFile(path, fileName);
        RawDatabase db(path.toStdString());
        db.exec("PRAGMA foreign_keys = ON");
        state.ResumeTiming();
        RawStatement attach(db.handle(), "ATTACH DATABASE ? AS transferfile");
        attach.bind(1, fileName.toStdString()).run();
        // Every column of the record, as the import reads it.
        RawStatement read(db.handle(),
                          "SELECT rowid, measDate, UnitCode, AverageCode, MeasSpeed, BC, NoLines, "
                          "BandWidth, ValuePeakMaxV, FreqPeakMaxV, totalrmsd, totalrmsv, totalrmsa, "
                          "totalpeakd, TotalPeakV, TotalPeakA, specDATA, Destination, Sensitivity, "
                          "Unit, RecordID, FlagByte FROM transferfile.Data WHERE RecordID = ? AND "
                          "FlagByte = 0 ORDER BY rowid LIMIT 1");
        RawStatement remove(db.handle(), "DELETE FROM transferfile.Data WHERE rowid = ?");
        RawStatement machine(db.handle(), "SELECT Point.MachineID FROM Direction INNER JOIN Point ON "
                                          "Point.PointID = Direction.PointID WHERE DirectionID = ?");
        RawStatement find(db.handle(), "SELECT DataID FROM Data WHERE DirectionID = ? AND FlagByte = 0 "
                                       "AND MeasDate >= ? AND MeasDate <= ?");
        // Every column the import stores, the record's spectrum among them.
        RawStatement data(db.handle(),
                          "INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, MeasSpeed, "
                          "UnitCode, AverageCode, BandWidth, NoLines, ValuePeakMaxV, FreqPeakMaxV, "
                          "TotalRMSD, TotalRMSV, TotalRMSA, TotalPeakD, TotalPeakV, TotalPeakA, "
                          "SpecData, Sensitivity, Unit, FlagByte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
        RawStatement note(db.handle(), "SELECT Notes FROM NotePad WHERE MachineID = ? AND NoteDate >= ? "
                                       "AND NoteDate < ?");
        RawStatement addNote(db.handle(), "INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, '')");
        for (const Filing &f : filings) {
            db.exec("BEGIN");
            read.bind(1, f.recordId);
            read.step();
            const int row = read.integer(0);
            const double date = read.real(1);
            machine.bind(1, f.directionId);
            machine.step();
            const int machineId = machine.integer(0);
            machine.reset();
            find.bind(1, f.directionId).bind(2, date - 1e-10).bind(3, date + 1e-10);
            while (find.step()) {
            }
            find.reset();
            data.bind(1, f.directionId).bind(2, date).bind(3, OpenedAt);
            // BC, speed, unit code, detector, band width, lines, peak, totals, spectrum.
            const int from[] = {5, 4, 2, 3, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16};
            for (int k = 0; k < 15; ++k)
                data.bind(4 + k, read.value(from[k]));
            data.bind(19, read.value(18)).bind(20, read.value(19)).run();
            read.reset();
            note.bind(1, machineId).bind(2, double(int(date))).bind(3, double(int(date)) + 1);
            const bool hasNote = note.step();
            note.reset();
            if (!hasNote)
                addNote.bind(1, machineId).bind(2, double(int(date))).run();
            remove.bind(1, row).run();
            db.exec("COMMIT");
        }
    }
    state.counters["data rows"] = double(countRows(path, "SELECT COUNT(*) FROM Data"));
}

const int registered = [] {
    const std::string size = layoutName(directionsLayout(10000));
    benchmark::RegisterBenchmark(("transfer file import 1000 records:" + size + ":ours").c_str(), importOurs)
        ->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("transfer file import 1000 records:" + size + ":raw").c_str(), importRaw)
        ->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
    return 0;
}();

} // namespace
