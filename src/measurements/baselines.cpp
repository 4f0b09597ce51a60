/*
 * Sets and clears the baseline marks of a direction's measurements and deletes single measurement
 * rows. Each operation runs its statements through inTransaction, so they commit or roll back
 * together. Counts taken by countRows before a change stand in for affected-row counts. Each
 * result is true only when the transaction went through and exactly the expected row was hit.
 */
#include "measurements/baselines.h"

#include "database/queries/sql_dialect.h"
#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"

#include <optional>

namespace modDatabase {

namespace {

// The number of rows a condition selects in a table; nullopt when the count fails. Counted
// before a change, inside its transaction, as the connection reports no affected rows.
std::optional<int> countRows(Connection &connection, const QString &table, const QString &where)
{
    // An invalid scalar means the query failed. COUNT(*) always yields a row, so a condition
    // matching nothing gives 0, not nullopt.
    const QVariant count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                                             + QStringLiteral(" WHERE ") + where);
    if (!count.isValid())
        return std::nullopt;
    return count.toInt();
}

QString ofDirection(qint32 directionId)
{
    return QStringLiteral("DirectionID=") + VB::sqlNumber(directionId) + QStringLiteral(" ");
}

bool clearMarks(Connection &connection, const QString &table, qint32 directionId)
{
    // Only rows still marked are updated, so a direction with no mark leaves the table untouched,
    // and the statement still succeeds.
    return connection.exec(QStringLiteral("UPDATE ") + table
                           + QStringLiteral(" SET Baseline=0 WHERE ") + ofDirection(directionId)
                           + QStringLiteral(" AND Baseline<>0"));
}

// Deletes the row of a table by its id; true when exactly one was there to delete.
[[nodiscard]] bool deleteOne(Connection &connection, const QString &table, qint32 dataId)
{
    const QString where = QStringLiteral("DataId=") + VB::sqlNumber(dataId);
    bool deletedOne = false;
    const bool stored = inTransaction(connection, [&] {
        const std::optional<int> count = countRows(connection, table, where);
        if (!count
            || !connection.exec(QStringLiteral(" DELETE FROM ") + table
                                + QStringLiteral("  WHERE ") + where))
            return false;
        // Decided from the count taken before the delete. With 0 rows, or with 2 rows sharing the
        // id, the delete still commits but the result is false.
        deletedOne = *count == 1;
        return true;
    });
    return stored && deletedOne;
}

} // namespace

bool SetBaseline(Connection &connection, qint32 dataId, qint32 directionId, bool mark)
{
    return inTransaction(connection, [&] {
        // Both tables are cleared before anything is marked, so at most one spectrum and one time
        // signal of the direction stay marked. A failure in either table rolls back both clears.
        if (!clearMarks(connection, QStringLiteral("Data"), directionId)
            || !clearMarks(connection, QStringLiteral("TimeSignalData"), directionId))
            return false;
        // Clearing alone commits, yet the whole call returns false because of the trailing `&&
        // mark`.
        if (!mark)
            return true;

        const std::optional<ResultSet> spectrum = connection.query(AdaptSqlToDialect(
            QStringLiteral("SELECT DataID, Baseline, MeasDate FROM Data WHERE DataID=")
                + VB::sqlNumber(dataId),
            connection));
        if (!spectrum)
            return false;
        // Without the spectrum there is no date to find its time signal by.
        if (spectrum->isEmpty())
            return true;
        const double measDate = spectrum->value(0, QStringLiteral("MeasDate")).toDouble();
        if (!connection.exec(QStringLiteral("UPDATE Data SET Baseline=1 WHERE DataID=")
                             + VB::sqlNumber(dataId)))
            return false;

        // The time signal of the spectrum is the direction's one of the same date. The date
        // window finds it also where dates are stored with more digits than a text carries.
        const std::optional<ResultSet> signal = connection.query(AdaptSqlToDialect(
            QStringLiteral("SELECT DataID, Baseline, MeasDate FROM TimeSignalData WHERE ")
                + ofDirection(directionId) + QStringLiteral(" AND ")
                + DateWindowCondition(QStringLiteral("MeasDate"), measDate),
            connection));
        if (!signal)
            return false;
        // Only the first time signal found in the window is marked. Finding none still counts as
        // success and leaves the spectrum marked alone.
        if (!signal->isEmpty()
            && !connection.exec(QStringLiteral("UPDATE TimeSignalData SET Baseline=1 WHERE DataID=")
                                + VB::sqlNumber(signal->value(0, 0).toInt())))
            return false;
        return true;
    }) && mark;
}

bool SetEnvelopeBaseline(Connection &connection, qint32 dataId, qint32 directionId, bool mark)
{
    bool changedOne = false;
    const bool stored = inTransaction(connection, [&] {
        const QString marked = ofDirection(directionId) + QStringLiteral(" AND Baseline<>0");
        // Counted before the clear, inside the same transaction, because this count decides the
        // result when `mark` is false.
        const std::optional<int> cleared = countRows(connection, QStringLiteral("EnvelopeData"),
                                                     marked);
        if (!cleared || !clearMarks(connection, QStringLiteral("EnvelopeData"), directionId))
            return false;
        if (!mark) {
            // Example: one marked envelope cleared gives true. A direction with none marked gives
            // false, though the clear still commits.
            changedOne = *cleared == 1;
            return true;
        }
        const QString row = QStringLiteral("DataId=") + VB::sqlNumber(dataId);
        const std::optional<int> found = countRows(connection, QStringLiteral("EnvelopeData"), row);
        if (!found
            || !connection.exec(QStringLiteral("UPDATE EnvelopeData SET Baseline=1 WHERE ") + row))
            return false;
        // A DataId that matches no row makes the UPDATE change nothing and the result false, while
        // the clears above still commit.
        changedOne = *found == 1;
        return true;
    });
    return stored && changedOne;
}

bool DeleteMeasurement(Connection &connection, qint32 dataId)
{
    const QString where = QStringLiteral("DataId=") + VB::sqlNumber(dataId);
    bool deletedOne = false;
    const bool stored = inTransaction(connection, [&] {
        const std::optional<ResultSet> spectrum = connection.query(
            QStringLiteral("SELECT MeasDate, DirectionID FROM Data WHERE ") + where);
        if (!spectrum)
            return false;
        if (!spectrum->isEmpty()) {
            const qint32 directionId = spectrum->value(0, QStringLiteral("DirectionID")).toInt();
            const double measDate = spectrum->value(0, QStringLiteral("MeasDate")).toDouble();
            // The time signals go first, found by the direction and date read from the spectrum's
            // row before that row is deleted. Every time signal inside the date window is deleted,
            // not just one.
            if (!connection.exec(QStringLiteral(" DELETE FROM TimeSignalData WHERE ")
                                 + ofDirection(directionId) + QStringLiteral(" AND ")
                                 + DateWindowCondition(QStringLiteral("MeasDate"), measDate)))
                return false;
        }
        if (!connection.exec(QStringLiteral(" DELETE FROM Data  WHERE ") + where))
            return false;
        // An id with no spectrum deletes nothing, commits, and returns false.
        deletedOne = spectrum->size() == 1;
        return true;
    });
    return stored && deletedOne;
}

bool DeleteTimeSignal(Connection &connection, qint32 dataId)
{
    return deleteOne(connection, QStringLiteral("TimeSignalData"), dataId);
}

bool DeleteEnvelope(Connection &connection, qint32 dataId)
{
    return deleteOne(connection, QStringLiteral("EnvelopeData"), dataId);
}

} // namespace modDatabase
