#include "measurements/measurement_deletes.h"

#include "database/queries/id_batches.h"
#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"

#include <QSet>

namespace modDatabase {

namespace {

// The time signals of the listed spectra: rows of the spectrum's direction dated within the
// window of its date. The first condition lets the engine look at the directions of the batch
// only, and the window names the spectrum's date alone on its side, so that the spectrum is
// found through the index of its direction's dates; the list is bound twice.
QString timeSignalsOf(const QString &list)
{
    return QStringLiteral(" DELETE FROM TimeSignalData WHERE DirectionID IN (SELECT DirectionID "
                          "FROM Data WHERE DataID IN (")
           + list
           + QStringLiteral(")) AND EXISTS (SELECT DataID FROM Data WHERE Data.DataID IN (")
           + list + QStringLiteral(") AND Data.DirectionID = TimeSignalData.DirectionID AND")
           + DateWindowBetween(QStringLiteral("Data.MeasDate"),
                               QStringLiteral("TimeSignalData.MeasDate"))
           + QLatin1Char(')');
}

std::optional<QList<qint32>> deleteRows(Connection &connection, const QString &table,
                                        const QList<qint32> &dataIds, bool withTimeSignals)
{
    const QString list = BatchList();
    const QString inList = QStringLiteral(" WHERE DataID IN (") + list + QLatin1Char(')');
    PreparedStatement &found = connection.prepared(QStringLiteral("SELECT DataID FROM ") + table + inList);
    PreparedStatement &rows = connection.prepared(QStringLiteral(" DELETE FROM ") + table + inList);
    QSet<qint32> present;
    const bool done = inTransaction(connection, [&] {
        for (const QList<qint32> &batch : IdBatches(dataIds)) {
            const QVariantList ids = BoundBatch(batch);
            const std::optional<ResultSet> there = found.query(ids);
            if (!there)
                return false;
            if (there->isEmpty())
                continue;
            if (withTimeSignals
                && !connection.prepared(timeSignalsOf(list)).exec(BoundBatch(batch, 2)))
                return false;
            if (!rows.exec(ids))
                return false;
            for (int r = 0; r < there->size(); ++r)
                present.insert(there->value(r, 0).toInt());
        }
        return true;
    });
    if (!done)
        return std::nullopt;
    QList<qint32> deleted;
    for (qint32 id : dataIds)
        if (present.remove(id))
            deleted << id;
    return deleted;
}

} // namespace

std::optional<QList<qint32>> DeleteMeasurements(Connection &connection, const QList<qint32> &dataIds)
{
    return deleteRows(connection, QStringLiteral("Data"), dataIds, true);
}

std::optional<QList<qint32>> DeleteTimeSignals(Connection &connection, const QList<qint32> &dataIds)
{
    return deleteRows(connection, QStringLiteral("TimeSignalData"), dataIds, false);
}

std::optional<QList<qint32>> DeleteEnvelopes(Connection &connection, const QList<qint32> &dataIds)
{
    return deleteRows(connection, QStringLiteral("EnvelopeData"), dataIds, false);
}

} // namespace modDatabase
