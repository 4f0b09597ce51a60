/*
 * Writes one decoded record into the database behind a Connection. A temperature or speed record
 * goes to the manual-entry values. A vibration record is first looked up together with its machine
 * and names. Its Data row, optional EnvelopeData row and a machine note are then written in one
 * transaction, and a row matching the direction and measurement date is updated rather than added.
 * Failures come back in the Result with the connection's last error and whether that error is
 * database-wide.
 */
#include "instrument/measured_record_store.h"

#include "documents/machine_notes.h"
#include "instrument/link/instrument_values.h"
#include "manualentry/me_values.h"
#include "platform/sql/connection.h"

#include <cmath>

namespace MeasuredRecordStore {

namespace {

// Dates are day numbers held as doubles, so a row matches when its date lies within this distance
// of the record's date rather than only when the two are exactly equal.
constexpr double DateWindow = 1e-10;
// Each peak column is its RMS value times this factor; for example, a VelRMS of 2.0 gives a
// TotalPeakV of about 2.828.
constexpr double Sqrt2 = 1.4142135623730951;

// The id of the row of the direction at the date, 0 when there is none; nullopt on failure.
std::optional<qint64> rowAt(Connection &connection, const QString &table, std::int32_t directionId,
                            double date)
{
    const auto rows = connection.prepared(QStringLiteral("SELECT DataID FROM %1 WHERE DirectionID = ? "
                                                         "AND MeasDate >= ? AND MeasDate <= ?")
                                              .arg(table))
                          .query({directionId, date - DateWindow, date + DateWindow});
    if (!rows)
        return std::nullopt;
    // When several rows match, the first one returned is the one used.
    return rows->isEmpty() ? 0 : rows->value(0, 0).toLongLong();
}

// Writes the columns into the row found, or into a new one; sets added for a new row.
bool writeRow(Connection &connection, const QString &table, std::int32_t directionId, double date,
              const QStringList &columns, const QVariantList &values, bool &added)
{
    const auto found = rowAt(connection, table, directionId, date);
    if (!found)
        return false;
    // A found id of 0 means there is no row, so the insert branch follows.
    if (*found) {
        QStringList sets;
        for (const QString &column : columns)
            sets << column + QStringLiteral(" = ?");
        // The row id is appended last so that it binds the WHERE placeholder after the SET values.
        QVariantList params = values;
        params << *found;
        return connection.prepared(QStringLiteral("UPDATE %1 SET %2 WHERE DataID = ?")
                                       .arg(table, sets.join(QStringLiteral(", "))))
            .exec(params);
    }
    added = true;
    QStringList marks;
    // One placeholder per column keeps the values bound in column order.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return connection.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")),
                                        marks.join(QStringLiteral(", "))))
        .exec(values);
}

void noteFailure(const Connection &connection, Result &result)
{
    result.kind = Stored::Failed;
    result.error = connection.lastError();
    result.databaseWide = connection.lastErrorIsDatabaseWide();
}

} // namespace

double MeasurementDate(const MeasuredRecord &record)
{
    return modDRAVONTransfer::SecondsToDate(record.MeasTime);
}

Result Store(Connection &connection, const MeasuredRecord &record, double transferDate)
{
    Result result;
    // A record without a measurement writes nothing, and its path stays empty.
    if (record.MeasuredFlag == 0) {
        result.kind = Stored::NotMeasured;
        return result;
    }
    const double date = MeasurementDate(record);
    // A record with the vibration bit is stored as vibration even when its temperature or speed
    // bits are also set.
    if (!record.isVibration()) {
        if (!record.isSingleValue()) {
            result.kind = Stored::NoKind;
            return result;
        }
        // The single value travels in VelRMS, and here ItemID names the point.
        const bool saved = modManualEntry::SaveMEValue(connection, record.ItemID, record.VelRMS,
                                                       date, transferDate);
        result.kind = saved ? Stored::Stored : Stored::Failed;
        if (!saved)
            noteFailure(connection, result);
        return result;
    }

    // The direction with the names above it, its machine and whether that machine has a note of
    // the measurement day: no row, no such direction here.
    const auto known =
        connection
            .prepared(QStringLiteral(
                "SELECT Point.MachineID, (SELECT COUNT(*) FROM NotePad WHERE NotePad.MachineID = "
                "Point.MachineID AND NotePad.NoteDate = ?), Plant.Name, Machine.Name, Point.Name, "
                "Direction.Name FROM Direction INNER JOIN Point ON Point.PointID = Direction.PointID "
                "INNER JOIN Machine ON Machine.MachineID = Point.MachineID INNER JOIN Plant ON "
                "Plant.PlantID = Machine.PlantID WHERE Direction.DirectionID = ?"))
            .query({std::floor(date), record.ItemID});
    // The note count compares against floor(date), the measurement's day without its time; a
    // failed query leaves kind at its default, Failed.
    if (!known) {
        noteFailure(connection, result);
        return result;
    }
    if (known->isEmpty()) {
        result.kind = Stored::UnknownItem;
        return result;
    }
    // Columns 2 to 5 of the single row are the plant, machine, point and direction names, joined
    // with backslashes.
    result.path = QStringList{known->value(0, 2).toString(), known->value(0, 3).toString(),
                              known->value(0, 4).toString(), known->value(0, 5).toString()}
                      .join(QLatin1Char('\\'));

    // A false from any write or from the note makes written false, so the record is reported as
    // Failed.
    const bool written = inTransaction(connection, [&] {
        QStringList columns{QStringLiteral("DirectionID"), QStringLiteral("TransDate"),
                            QStringLiteral("MeasDate"), QStringLiteral("DR_FreqRange"),
                            QStringLiteral("DR_BCFreqFilter"), QStringLiteral("BandWidth"),
                            QStringLiteral("NoLines"), QStringLiteral("TotalRMSD"),
                            QStringLiteral("TotalPeakD"), QStringLiteral("TotalRMSV"),
                            QStringLiteral("TotalPeakV"), QStringLiteral("TotalRMSA"),
                            QStringLiteral("TotalPeakA"), QStringLiteral("BC")};
        // Displacement arrives in micrometres and is divided by 1000, so 25 um is stored as 0.025.
        QVariantList values{record.ItemID,
                            transferDate,
                            date,
                            MeasuredRecords::FrequencyRange(record.RangeCodes),
                            MeasuredRecords::BearingConditionFilter(record.RangeCodes),
                            1,
                            20,
                            double(record.DispRMS) / 1000.0,
                            Sqrt2 * double(record.DispRMS) / 1000.0,
                            record.VelRMS,
                            Sqrt2 * double(record.VelRMS),
                            record.AccRMS,
                            Sqrt2 * double(record.AccRMS),
                            (record.KindFlags & MeasuredRecord::BearingConditionValid)
                                ? record.BCValue
                                : -1.0f};
        // The peak image is stored sorted, with the largest converted amplitude first, unlike the
        // order in the log lines.
        if (record.hasPeaks) {
            columns << QStringLiteral("SpecData");
            values << MeasuredRecords::PeakImage(
                MeasuredRecords::OrderedPeaks(MeasuredRecords::ConvertedPeaks(record)));
        }
        // addedRow is only ever set to true, so after both writes it tells whether either row was
        // new.
        if (!writeRow(connection, QStringLiteral("Data"), record.ItemID, date, columns, values,
                      result.addedRow))
            return false;
        // The envelope row takes EnvRMS as its acceleration values and a null byte array as its
        // data.
        if (record.KindFlags & MeasuredRecord::EnvelopePresent) {
            const QStringList envelopeColumns{
                QStringLiteral("DirectionID"), QStringLiteral("TransDate"),
                QStringLiteral("MeasDate"),    QStringLiteral("TotalRMSA"),
                QStringLiteral("TotalPeakA"),  QStringLiteral("BandWidth"),
                QStringLiteral("NoLines"),     QStringLiteral("EnvelopeData")};
            const QVariantList envelopeValues{record.ItemID,  transferDate,
                                              date,           record.EnvRMS,
                                              Sqrt2 * double(record.EnvRMS), 1,
                                              20,             QVariant(QMetaType::fromType<QByteArray>())};
            if (!writeRow(connection, QStringLiteral("EnvelopeData"), record.ItemID, date,
                          envelopeColumns, envelopeValues, result.addedRow))
                return false;
        }
        // A new row gives the machine a note of the measurement day when it has none; an
        // existing note stays as it is. A note the database refuses stores nothing of the record.
        return !(result.addedRow && known->value(0, 1).toInt() == 0)
               || modDatabase::AppendNote(connection, known->value(0, 0).toInt(), date);
    });
    result.kind = written ? Stored::Stored : Stored::Failed;
    if (!written)
        noteFailure(connection, result);
    return result;
}

} // namespace MeasuredRecordStore
