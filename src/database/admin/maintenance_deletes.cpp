#include "database/admin/maintenance_deletes.h"

#include "database/queries/id_batches.h"
#include "platform/sql/connection.h"
#include "shared/numeric_key.h"
#include "shared/translation.h"

#include <array>
#include <cmath>

namespace modMaintenance {

namespace {

// The three tables of measurements taken per direction, in the order the report names them.
constexpr std::array<const char *, 3> MeasurementTables{"Data", "TimeSignalData", "EnvelopeData"};

RowCount &countOf(DeleteCounts &counts, int table)
{
    return table == 0 ? counts.data : table == 1 ? counts.timeSignals : counts.envelopes;
}

// Runs one delete inside the open transaction and adds the rows it removed to `counted`: the
// count the engine reports for the statement itself, so rows that other clients add or delete
// meanwhile never enter it. An engine that does not count (a negative count) leaves the count
// not known.
[[nodiscard]] bool deleteCounted(Connection &connection, const QString &deletion,
                                 const QVariantList &params, RowCount &counted)
{
    if (!connection.prepared(deletion).exec(params))
        return false;
    counted.add(connection.lastRowsAffected());
    return true;
}

// Notes why the run ends here: the statement that failed, and whether another program's lock
// refused it.
void fail(DeleteCounts &counts, const Connection &connection)
{
    counts.error = connection.lastError();
    counts.locked = connection.lastErrorIsLocked();
}

// Ids of a one-column query, in order; nullopt on failure.
std::optional<QList<qint32>> idsOf(Connection &connection, const QString &sql)
{
    const std::optional<ResultSet> rows = connection.query(sql);
    if (!rows)
        return std::nullopt;
    QList<qint32> ids;
    ids.reserve(rows->size());
    for (int r = 0; r < rows->size(); ++r)
        ids << rows->value(r, 0).toInt();
    return ids;
}

// A measurement row of `table` on a day of the note's machine: the machine's directions, and a
// date within the note's day (notes carry whole day numbers).
QString onNoteDay(const char *table, const QString &extra)
{
    const QString t = QString::fromLatin1(table);
    return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Point INNER JOIN (Direction INNER JOIN ")
           + t + QStringLiteral(" ON Direction.DirectionID = ") + t
           + QStringLiteral(".DirectionID) ON Point.PointID = Direction.PointID WHERE "
                            "Point.MachineID = NotePad.MachineID AND ")
           + t + QStringLiteral(".MeasDate >= NotePad.NoteDate AND ") + t
           + QStringLiteral(".MeasDate < NotePad.NoteDate + 1") + extra + QLatin1Char(')');
}

// Deletes the notes that `condition` picks, in one transaction, counting them.
[[nodiscard]] bool deleteNotes(Connection &connection, const QString &condition,
                               const QVariantList &params, DeleteCounts &counts)
{
    return inTransaction(connection, [&] {
        return deleteCounted(connection, QStringLiteral("DELETE FROM NotePad WHERE ") + condition,
                             params, counts.notes);
    });
}

// The statements of one kind of run: the rows of a batch of directions that go.
struct DirectionDeletes {
    // The delete condition of one table for a batch, behind "DirectionID IN (list)"; `list`
    // is the batch's placeholder list should the condition name it again.
    std::function<QString(const QString &table, const QString &list)> condition;
    // The values the condition binds after the batch's own list.
    std::function<QVariantList(const QList<qint32> &batch)> values;
    // The same for the rows whose direction no longer exists.
    std::function<QString(const QString &table)> orphanCondition;
    QVariantList orphanValues;
};

// Runs the deletes batch by batch of directions, each batch one transaction over the three
// tables, then the rows of directions that no longer exist. Reports progress between batches
// over [from, to) and stops when told to.
[[nodiscard]] bool deleteByDirections(Connection &connection, const DirectionDeletes &deletes,
                                      DeleteCounts &counts, const DeleteProgress &progress,
                                      double from, double to)
{
    const std::optional<QList<qint32>> directions =
        idsOf(connection, QStringLiteral("SELECT DirectionID FROM Direction ORDER BY DirectionID"));
    if (!directions) {
        fail(counts, connection);
        return false;
    }
    const QList<QList<qint32>> batches = modDatabase::IdBatches(*directions);
    const QString list = modDatabase::BatchList();
    for (qsizetype b = 0; b < batches.size(); ++b) {
        const QList<qint32> &batch = batches[b];
        const QVariantList scope = modDatabase::BoundBatch(batch);
        DeleteCounts batchCounts;
        const bool done = inTransaction(connection, [&] {
            for (int t = 0; t < int(MeasurementTables.size()); ++t) {
                const QString table = QString::fromLatin1(MeasurementTables[size_t(t)]);
                const QString inBatch = QStringLiteral(" WHERE DirectionID IN (") + list
                                        + QLatin1Char(')');
                if (!deleteCounted(connection,
                                   QStringLiteral("DELETE FROM ") + table + inBatch
                                       + deletes.condition(table, list),
                                   scope + deletes.values(batch), countOf(batchCounts, t)))
                    return false;
            }
            return true;
        });
        if (!done) {
            fail(counts, connection);
            return false;
        }
        for (int t = 0; t < int(MeasurementTables.size()); ++t)
            countOf(counts, t).add(countOf(batchCounts, t));
        const double share = double(b + 1) / double(batches.size() + 1);
        if (progress && !progress(from + (to - from) * share)) {
            counts.aborted = true;
            return false;
        }
    }
    DeleteCounts orphanCounts;   // counted once their transaction is committed
    const bool orphansDone = inTransaction(connection, [&] {
        for (int t = 0; t < int(MeasurementTables.size()); ++t) {
            const QString table = QString::fromLatin1(MeasurementTables[size_t(t)]);
            const QString orphans = QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Direction "
                                                   "WHERE Direction.DirectionID = ")
                                    + table + QStringLiteral(".DirectionID)");
            if (!deleteCounted(connection, QStringLiteral("DELETE FROM ") + table + orphans
                                   + deletes.orphanCondition(table),
                               deletes.orphanValues, countOf(orphanCounts, t)))
                return false;
        }
        return true;
    });
    if (!orphansDone) {
        fail(counts, connection);
        return false;
    }
    for (int t = 0; t < int(MeasurementTables.size()); ++t)
        countOf(counts, t).add(countOf(orphanCounts, t));
    if (progress && !progress(to)) {
        counts.aborted = true;
        return false;
    }
    return true;
}

// The rows of a batch that keeping the newest N removes: past the newest N of their direction
// (ties at the N-th place broken by the newer id) and no baseline. They are named by id, which
// the engine deletes faster than it checks every row of the batch against the kept ones.
QString outsideNewest(const QString &table, const QString &list)
{
    return QStringLiteral(" AND DataID IN (SELECT DataID FROM (SELECT DataID, BaseLine, "
                          "ROW_NUMBER() OVER (PARTITION BY DirectionID ORDER BY MeasDate DESC, "
                          "DataID DESC) AS NewestRank FROM ")
           + table + QStringLiteral(" WHERE DirectionID IN (") + list
           + QStringLiteral(")) Ranked WHERE NewestRank > ? AND BaseLine = 0)");
}

} // namespace

DeleteCounts DeleteUpToDate(Connection &connection, int cutOffDay, bool withNotes,
                            const DeleteProgress &progress)
{
    DeleteCounts counts;
    const QVariant day(cutOffDay);
    if (withNotes) {
        QString baselineDay;
        for (const char *table : MeasurementTables)
            baselineDay += onNoteDay(table, QStringLiteral(" AND ") + QString::fromLatin1(table)
                                                + QStringLiteral(".BaseLine <> 0"));
        if (!deleteNotes(connection, QStringLiteral("NoteDate <= ?") + baselineDay, {day},
                         counts)) {
            fail(counts, connection);
            return counts;
        }
    }
    const DirectionDeletes deletes{
        .condition = [](const QString &, const QString &) {
            return QStringLiteral(" AND BaseLine = 0 AND MeasDate <= ?");
        },
        .values = [&](const QList<qint32> &) { return QVariantList{day}; },
        .orphanCondition = [](const QString &) {
            return QStringLiteral(" AND BaseLine = 0 AND MeasDate <= ?");
        },
        .orphanValues = {day},
    };
    if (!deleteByDirections(connection, deletes, counts, progress, 0.0, 0.9))
        return counts;
    const bool meDone = inTransaction(connection, [&] {
        return deleteCounted(connection, QStringLiteral("DELETE FROM MEData WHERE MeasDate <= ?"),
                             {day}, counts.meValues);
    });
    if (!meDone)
        fail(counts, connection);
    else if (progress)
        progress(1.0);
    return counts;
}

DeleteCounts KeepNewest(Connection &connection, int newest, bool withNotes,
                        const DeleteProgress &progress)
{
    DeleteCounts counts;
    if (newest < 1) {
        counts.error = QStringLiteral("The number of measurements to keep must be at least 1.");
        return counts;
    }
    const QVariant keep(newest);
    const DirectionDeletes deletes{
        .condition = outsideNewest,
        .values = [&](const QList<qint32> &batch) {
            return modDatabase::BoundBatch(batch) + QVariantList{keep};
        },
        .orphanCondition = [](const QString &) { return QStringLiteral(" AND BaseLine = 0"); },
        .orphanValues = {},
    };
    if (!deleteByDirections(connection, deletes, counts, progress, 0.0, 0.8))
        return counts;

    // Manual-entry values, batch by batch of manual-entry points.
    const std::optional<QList<qint32>> points = idsOf(
        connection,
        QStringLiteral("SELECT PointID FROM Point WHERE FlagKey <> '0' ORDER BY PointID"));
    if (!points) {
        fail(counts, connection);
        return counts;
    }
    const QString list = modDatabase::BatchList();
    const QString inBatch = QStringLiteral(" WHERE PointID IN (") + list + QLatin1Char(')');
    for (const QList<qint32> &batch : modDatabase::IdBatches(*points)) {
        const QVariantList scope = modDatabase::BoundBatch(batch);
        const bool done = inTransaction(connection, [&] {
            return deleteCounted(
                connection, QStringLiteral("DELETE FROM MEData") + inBatch
                    + QStringLiteral(" AND DataID NOT IN (SELECT DataID FROM (SELECT DataID, "
                                     "ROW_NUMBER() OVER (PARTITION BY PointID ORDER BY MeasDate "
                                     "DESC, DataID DESC) AS NewestRank FROM MEData WHERE PointID "
                                     "IN (")
                    + list + QStringLiteral(")) Ranked WHERE NewestRank <= ?)"),
                scope + scope + QVariantList{keep}, counts.meValues);
        });
        if (!done) {
            fail(counts, connection);
            return counts;
        }
        if (progress && !progress(0.9)) {
            counts.aborted = true;
            return counts;
        }
    }

    if (withNotes) {
        QString keptDay;
        for (const char *table : MeasurementTables)
            keptDay += onNoteDay(table, {});
        if (!deleteNotes(connection, QStringLiteral("1 = 1") + keptDay, {}, counts)) {
            fail(counts, connection);
            return counts;
        }
    }
    if (progress)
        progress(1.0);
    return counts;
}

int ReadKeepCount(const QString &text)
{
    const std::optional<double> value = modGeneral::NumericBoxValue(text);
    if (!value || !std::isfinite(*value) || *value < 0.5 || *value > 2147483647.0)
        return 0;
    return int(std::nearbyint(*value));
}

QString DeletionReport(const DeleteCounts &counts)
{
    using ModShare::TranslateMessage;
    if (counts.failed()) {
        // What the run came to, why, and what went before it stopped.
        const QString head =
            counts.any() ? TranslateMessage(QStringLiteral("The deletion stopped before its end."), 10153)
                         : TranslateMessage(QStringLiteral("Nothing was deleted."), 10152);
        const QString why = head + QStringLiteral("\r\n\r\n") + counts.error;
        DeleteCounts done = counts;
        done.error.clear();
        return counts.any() ? why + QStringLiteral("\r\n\r\n") + DeletionReport(done) : why;
    }
    if (!counts.any())
        return TranslateMessage(QStringLiteral("No records has been deleted"), 142);
    const QString notKnown = TranslateMessage(QStringLiteral("not known"), 10111);
    const auto line = [&](const QString &text, const RowCount &count) {
        return text + QStringLiteral(" : ")
               + (count.known() ? QString::number(count.rows()) : notKnown);
    };
    QStringList lines{
        TranslateMessage(QStringLiteral("Total records deleted"), 143),
        QString(),
        line(TranslateMessage(QStringLiteral("Spectra measurements"), 144), counts.data),
        line(TranslateMessage(QStringLiteral("Time signal measurements"), 145), counts.timeSignals),
        line(TranslateMessage(QStringLiteral("Envelope spectra measurements"), 146),
             counts.envelopes),
        line(TranslateMessage(QStringLiteral("Manual entry measurements"), 147), counts.meValues),
        line(TranslateMessage(QStringLiteral("Notes"), 148), counts.notes),
    };
    if (!counts.allKnown())
        lines << QString()
              << TranslateMessage(QStringLiteral("The database server does not report how many "
                                                 "records a delete removes."),
                                  10112);
    return lines.join(QStringLiteral("\r\n"));
}

QString DeletionEndText(const DeleteCounts &counts)
{
    using ModShare::TranslateMessage;
    if (counts.failed() && counts.locked)
        return counts.any()
                   ? TranslateMessage(QStringLiteral("Stopped: the database is locked"), 10155)
                   : TranslateMessage(QStringLiteral("Nothing deleted: the database is locked"), 10154);
    if (counts.failed() || counts.aborted)
        return TranslateMessage(QStringLiteral("Stopped"), 10156);
    return TranslateMessage(QStringLiteral("Done"), 141);
}

} // namespace modMaintenance
