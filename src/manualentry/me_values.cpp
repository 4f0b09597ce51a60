/*
 * Reads and writes the MEData rows of manual-entry points through the connection. Saving updates
 * the row matched by the date window, or inserts one and then notes the day on the machine.
 * Deleting first checks that the id names exactly one row. Two readers fetch the newest value and
 * the plant, machine and point names above a point. Each write runs inside inTransaction, and the
 * lambda's result is what the caller gets back.
 */
#include "manualentry/me_values.h"

#include "database/queries/sql_dialect.h"
#include "documents/machine_notes.h"
#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"

namespace modManualEntry {

bool SaveMEValue(Connection &connection, qint32 pointId, float value, double measDate,
                 double transDate)
{
    return inTransaction(connection, [&] {
        // A row of the same point inside the date window is reused, so saving twice for one date
        // edits the value instead of adding a second row.
        const auto existing = connection.query(
            QStringLiteral("SELECT DataID From MEData WHERE PointID=? AND ")
                + modDatabase::DateWindowCondition(QStringLiteral("MeasDate"), measDate),
            {pointId});
        // A failed query returns false instead of being read as "no row", which would insert a
        // duplicate.
        if (!existing)
            return false;
        if (!existing->isEmpty()) {
            // Only the first matching row is updated should the window catch several.
            return connection.exec(
                QStringLiteral("UPDATE MEData SET MeasDate=?, TransDate=?, MEValue=? "
                               "WHERE DataID=?"),
                {measDate, transDate, value, existing->value(0, 0)});
        }
        // The id returned by the insert is not kept; only whether the insert succeeded matters.
        if (!connection.insertReturningId(
                QStringLiteral("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) "
                               "VALUES (?, ?, ?, ?)"),
                {pointId, measDate, transDate, value}, QStringLiteral("SEQ_MEDATA")))
            return false;
        // The first value of a day leaves the machine a note of that day; a machine that could
        // not be read, or a note the database refuses, stores nothing of the value.
        const auto machine = connection.query(
            QStringLiteral(" SELECT MachineID  FROM Point WHERE PointID = ?"), {pointId});
        if (!machine)
            return false;
        // A point without a row or with a NULL machine id needs no note and the save succeeds;
        // otherwise the note's success decides it.
        return machine->isEmpty() || machine->value(0, 0).isNull()
               || modDatabase::AppendNote(connection, machine->value(0, 0).toInt(), measDate);
    });
}

bool DeleteMEValue(Connection &connection, qint32 dataId)
{
    const QString sql = QStringLiteral(" DELETE FROM MEData  WHERE DataId=?");
    const QString counted = QStringLiteral("SELECT COUNT(*) FROM MEData WHERE DataID=?");
    // Deleted only when the delete ran and its transaction was committed.
    return inTransaction(connection, [&] {
        // Counting inside the transaction lets an id that matches no row, or more than one, return
        // false without running the delete.
        const QVariant before = connection.scalar(counted, {dataId});
        if (!before.isValid() || before.toInt() != 1)
            return false;
        // The result is whether the statement ran, not a count of deleted rows.
        return connection.exec(sql, {dataId});
    });
}

float GetLastMEValue(Connection &connection, qint32 pointId)
{
    // Only the first row of the descending order is read; among rows sharing the newest MeasDate
    // the database decides which comes first.
    const auto rows = connection.query(
        QStringLiteral("SELECT MEValue, PointID From MEData WHERE PointID=? ORDER BY MeasDate DESC"),
        {pointId});
    if (!rows || rows->isEmpty())
        return 0;
    // The value is read as double and narrowed to float; a NULL MEValue gives 0.
    return float(rows->value(0, 0).toDouble());
}

bool GetPointPath(Connection &connection, qint32 pointId, PointPath &path)
{
    std::optional<ResultSet> rows;
    try {
        // The join is adapted to the connection's dialect; an exception from adapting or querying
        // is handled like a failed read.
        rows = connection.query(modDatabase::AdaptSqlToDialect(
            QStringLiteral(
                " SELECT PLANT.Name AS PLANTNAME, MACHINE.Name AS MACHINENAME, POINT.Name AS "
                "POINTNAME, Plant.PlantID, Machine.MachineID, Point.PointID "
                " FROM PLANT INNER JOIN (MACHINE INNER JOIN POINT ON MACHINE.MachineID = "
                "POINT.MachineID) ON PLANT.PlantID = MACHINE.PlantID "
                " WHERE PointID=?"),
            connection),
            {pointId});
    } catch (const std::exception &) {
        rows.reset();
    }
    // Only the names are cleared on failure; the ids keep whatever the caller put in them.
    if (!rows || rows->isEmpty()) {
        path.plantName.clear();
        path.machineName.clear();
        path.pointName.clear();
        return false;
    }
    const auto text = [&](const char *column, QString &out) {
        // A missing or NULL column leaves the caller's text as it was.
        const QVariant v = rows->value(0, QString::fromLatin1(column));
        if (v.isValid() && !v.isNull())
            out = v.toString();
    };
    text("PlantName", path.plantName);
    text("MachineName", path.machineName);
    text("PointName", path.pointName);
    // PointID is selected but not copied back, since the caller passed it in.
    if (const QVariant v = rows->value(0, QStringLiteral("PlantID")); !v.isNull())
        path.plantId = v.toInt();
    if (const QVariant v = rows->value(0, QStringLiteral("MachineID")); !v.isNull())
        path.machineId = v.toInt();
    return true;
}

} // namespace modManualEntry
