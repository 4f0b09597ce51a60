/*
 * Copies one machine from a source connection into a plant of a destination database, all inside
 * one destination transaction. CopyMachineToDatabase attaches the source, opens the transaction
 * and runs MachineCopier::copy. The copy goes through the machine row, its description, notes and
 * points; each point brings its manual entries and directions, and each direction its rows in
 * three measurement tables. Point references are relinked last. The first failure ends the chain,
 * keeps its message in result.error and rolls the transaction back. Row inserters are built once
 * per table and reused, and progress is drawn on an optional picture box as measurement rows are
 * copied.
 */
#include "templates/machine_copy.h"

#include "hierarchy/hierarchy_records.h"
#include "platform/sql/connection.h"
#include "templates/attached_source.h"
#include "platform/views/picture_box.h"
#include "shared/progress_bar.h"
#include "shared/translation.h"
#include "templates/row_copy.h"

#include <QHash>
#include <QVector>
#include <cmath>
#include <map>
#include <memory>

namespace modDatabase {

namespace MachineCopyParts {

// The blue of the copy's progress bar (0x00BBGGRR).
constexpr quint32 kProgressColour = 0xC00000;
// The bar is redrawn when it has grown by this share of its width.
constexpr int kProgressSteps = 400;

class MachineCopier {
public:
    // Keeps references to both connections and the attached source, so all of them must outlive
    // the copier. The progress box may be null.
    MachineCopier(Connection &source, Connection &destination, AttachedSource &attached,
                  PictureBox *progress, const MachineCopyOptions &options)
        : m_source(source), m_destination(destination), m_attached(attached),
          m_progress(progress), m_options(options)
    {
    }

    // The copy inside the destination's transaction; false at the first failure.
    bool copy(std::int32_t sourceMachineId, std::int32_t plantId);

    // The full bar with the copy's text, once the copy is stored.
    void drawDone()
    {
        if (m_progress)
            ModShare::DrawProgressBar(*m_progress, 1, m_progressText, kProgressColour, false);
    }

    // Read by CopyMachineToDatabase after the copy: the new machine id, the count of measurement
    // rows, the first error and whether the copy was stored.
    MachineCopyResult result;

private:
    // Only the first failure's text is kept, and an empty reason becomes a general message. It
    // always returns false, so callers can write "return fail(...)" or "|| fail(...)".
    bool fail(const QString &why)
    {
        if (result.error.isEmpty())
            result.error = why.isEmpty() ? QStringLiteral("The destination database refused the copy.")
                                         : why;
        return false;
    }
    bool failWrite() { return fail(m_destination.lastError()); }
    // Returns the rows, or nullopt after recording the source's error.
    std::optional<ResultSet> read(const QString &sql, const QVariantList &params);
    // The kept insert of a table, made on its first use from the columns the source brought.
    RowCopy::RowInserter *inserter(const QString &table, const ResultSet &rows,
                                   const QStringList &setColumns, const QString &idColumn);

    bool copyMachineRow(const ResultSet &machine, std::int32_t plantId);
    bool copyDescription(qint64 sourceMachineId);
    bool copyNotes(qint64 sourceMachineId);
    bool copyPoints(qint64 sourceMachineId);
    bool copyManualEntries(qint64 sourcePointId, qint64 newPointId);
    bool copyDirections(qint64 sourcePointId, qint64 newPointId);
    bool copyMeasurements(const QString &table, qint64 sourceDirectionId, qint64 newDirectionId);
    bool relinkReferences();
    void drawProgress(float fraction);

    Connection &m_source;
    Connection &m_destination;
    AttachedSource &m_attached;
    PictureBox *m_progress;
    MachineCopyOptions m_options;
    QString m_progressText;
    int m_total = 0;
    int m_drawnStep = -1;
    std::map<QString, std::unique_ptr<RowCopy::RowInserter>> m_inserters;
    QHash<qint64, qint64> m_newPointOf;              // source PointID -> new PointID
    QVector<QPair<qint64, qint64>> m_references;     // new PointID, source Z2ID
};

std::optional<ResultSet> MachineCopier::read(const QString &sql, const QVariantList &params)
{
    std::optional<ResultSet> rows = m_source.query(sql, params);
    if (!rows)
        fail(QStringLiteral("The source database cannot be read: %1").arg(m_source.lastError()));
    return rows;
}

RowCopy::RowInserter *MachineCopier::inserter(const QString &table, const ResultSet &rows,
                                              const QStringList &setColumns,
                                              const QString &idColumn)
{
    // The map keeps one inserter per table. It is built from the columns of the first result set
    // seen for that table, and later calls reuse it whatever rows they bring. An inserter that
    // failed to prepare stays in the map and fails on every later request.
    std::unique_ptr<RowCopy::RowInserter> &kept = m_inserters[table];
    if (!kept)
        kept = std::make_unique<RowCopy::RowInserter>(m_destination, table, rows.columns,
                                                      setColumns, QStringList{idColumn});
    if (!kept->isReady()) {
        fail(kept->error());
        return nullptr;
    }
    return kept.get();
}

void MachineCopier::drawProgress(float fraction)
{
    if (!m_progress)
        return;
    // The bar is redrawn only when the step changes. Example: fraction 0.3 gives step 120, and
    // 0.3012 also gives 120, so nothing is drawn. m_drawnStep starts at -1, so the first call
    // always draws. A fraction above 1 is capped at step 400.
    const int step = int(std::min(fraction, 1.0f) * kProgressSteps);
    if (step == m_drawnStep)
        return;
    m_drawnStep = step;
    ModShare::DrawProgressBar(*m_progress, fraction, m_progressText, kProgressColour, false);
}

bool MachineCopier::copy(std::int32_t sourceMachineId, std::int32_t plantId)
{
    const std::optional<ResultSet> machine =
        read(QStringLiteral("SELECT * FROM Machine WHERE MachineID = ?"), {sourceMachineId});
    if (!machine)
        return false;
    // A missing machine is a failure. The message is recorded in this case; it is not left empty.
    if (machine->isEmpty())
        return fail(QStringLiteral("The source database has no machine %1.").arg(sourceMachineId));

    m_progressText = ModShare::TranslateMessage(QStringLiteral("Copy machine"), 123)
                     + QLatin1Char(' ') + machine->value(0, QStringLiteral("Name")).toString();
    drawProgress(0);

    // Rows are counted only when measurements are copied. With m_total at 0, no progress past the
    // first draw is shown.
    if (m_options.measurements) {
        const std::optional<ResultSet> count = read(
            QStringLiteral("SELECT COUNT(*) FROM Data, Direction, Point "
                           "WHERE Data.DirectionID = Direction.DirectionID "
                           "AND Direction.PointID = Point.PointID AND Point.MachineID = ?"),
            {sourceMachineId});
        if (!count)
            return false;
        // Only Data rows are counted, but measurementRows also grows with TimeSignalData and
        // EnvelopeData rows. Example: 100 Data rows and 20 others give a fraction of 1.2, which
        // drawProgress caps.
        m_total = count->value(0, 0).toInt();
    }

    // The order matters. The machine row must exist before its children refer to
    // result.newMachineId, and relinking needs every point's new id, so it comes last.
    return copyMachineRow(*machine, plantId) && copyDescription(sourceMachineId)
           && copyNotes(sourceMachineId) && copyPoints(sourceMachineId) && relinkReferences();
}

// The new machine is added as every new machine is, at the end of its plant, then takes the
// source's values of every column both have but its key, its plant, its name and its place.
bool MachineCopier::copyMachineRow(const ResultSet &machine, std::int32_t plantId)
{
    std::int32_t newId = 0;
    const HierarchyResult added = AddMachine(
        m_destination, plantId, machine.value(0, QStringLiteral("Name")).toString(), newId);
    // A reported success with no usable id also fails. fail replaces an empty error with the
    // general message.
    if (!added.done || newId <= 0)
        return fail(added.error);
    result.newMachineId = newId;

    QString why;
    return RowCopy::overwriteRow(m_destination, QStringLiteral("Machine"),
                                 QStringLiteral("MachineID"), newId, machine,
                                 RowCopy::machineOwnColumns(), &why)
           || fail(why);
}

bool MachineCopier::copyDescription(qint64 sourceMachineId)
{
    const std::optional<ResultSet> rows =
        read(QStringLiteral("SELECT Description FROM MachDesc WHERE MachineID = ?"),
             {sourceMachineId});
    if (!rows)
        return false;
    // Having no description is not a failure. Only the first row's description is copied.
    if (rows->isEmpty())
        return true;
    return m_destination.exec(
               QStringLiteral("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)"),
               {result.newMachineId, rows->value(0, 0)})
           || failWrite();
}

// Note rows come with measurements or notes; their texts only with notes. A note is dated by
// its day.
bool MachineCopier::copyNotes(qint64 sourceMachineId)
{
    // With neither option set, no NotePad rows are copied.
    if (!m_options.notes && !m_options.measurements)
        return true;
    const std::optional<ResultSet> rows = read(
        QStringLiteral("SELECT NoteDate, FlagLogic, FlagLong, FlagByte, Notes FROM NotePad "
                       "WHERE MachineID = ?"),
        {sourceMachineId});
    if (!rows)
        return false;
    const QString sql =
        m_options.notes
            ? QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, FlagLogic, FlagLong, "
                             "FlagByte, Notes) VALUES (?, ?, ?, ?, ?, ?)")
            : QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, FlagLogic, FlagLong, "
                             "FlagByte) VALUES (?, ?, ?, ?, ?)");
    for (int row = 0; row < rows->size(); ++row) {
        // std::floor drops the fractional part of NoteDate, for example 45000.75 becomes 45000.
        QVariantList values{result.newMachineId,
                            std::floor(rows->value(row, 0).toDouble()), rows->value(row, 1),
                            rows->value(row, 2), rows->value(row, 3)};
        if (m_options.notes)
            values << rows->value(row, 4);
        if (!m_destination.prepared(sql).exec(values))
            return failWrite();
    }
    return true;
}

bool MachineCopier::copyPoints(qint64 sourceMachineId)
{
    const std::optional<ResultSet> points = read(
        QStringLiteral("SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID"),
        {sourceMachineId});
    if (!points)
        return false;
    // A machine without points has nothing more to copy except relinking, which then has nothing
    // to do.
    if (points->isEmpty())
        return true;
    // For each point, MachineID is set to the new machine's id and FlagLong to the source PointID.
    // The new row's FlagLong therefore records which point it came from.
    RowCopy::RowInserter *insert =
        inserter(QStringLiteral("Point"), *points,
                 {QStringLiteral("MachineID"), QStringLiteral("FlagLong")},
                 QStringLiteral("PointID"));
    if (!insert)
        return false;
    for (int row = 0; row < points->size(); ++row) {
        const qint64 sourceId = points->value(row, QStringLiteral("PointID")).toLongLong();
        const std::optional<qint64> newId =
            insert->insertReturningId(*points, row, {result.newMachineId, sourceId});
        if (!newId)
            return failWrite();
        m_newPointOf.insert(sourceId, *newId);
        // The source Z2ID is only recorded here. The point it names may come later in PointID
        // order, so its new id may not exist yet.
        m_references.push_back({*newId, points->value(row, QStringLiteral("Z2ID")).toLongLong()});
        const QVariant kind = points->value(row, QStringLiteral("FlagKey"));
        // Manual entries are copied only with measurements, and only for points whose FlagKey is
        // set and is not "0".
        if (m_options.measurements && !kind.isNull()
            && kind.toString() != QLatin1String("0")
            && !copyManualEntries(sourceId, *newId))
            return false;
        if (!copyDirections(sourceId, *newId))
            return false;
    }
    return true;
}

bool MachineCopier::copyManualEntries(qint64 sourcePointId, qint64 newPointId)
{
    const std::optional<ResultSet> rows =
        read(QStringLiteral("SELECT * FROM MEData WHERE PointID = ?"), {sourcePointId});
    if (!rows)
        return false;
    if (rows->isEmpty())
        return true;
    RowCopy::RowInserter *insert =
        inserter(QStringLiteral("MEData"), *rows, {QStringLiteral("PointID")},
                 QStringLiteral("DataID"));
    if (!insert)
        return false;
    // Each MEData row is inserted under the new point's id.
    for (int row = 0; row < rows->size(); ++row)
        if (!insert->insert(*rows, row, {newPointId}))
            return failWrite();
    return true;
}

bool MachineCopier::copyDirections(qint64 sourcePointId, qint64 newPointId)
{
    const std::optional<ResultSet> directions = read(
        QStringLiteral("SELECT * FROM Direction WHERE PointID = ? ORDER BY DirectionID"),
        {sourcePointId});
    if (!directions)
        return false;
    if (directions->isEmpty())
        return true;
    RowCopy::RowInserter *insert =
        inserter(QStringLiteral("Direction"), *directions, {QStringLiteral("PointID")},
                 QStringLiteral("DirectionID"));
    if (!insert)
        return false;
    for (int row = 0; row < directions->size(); ++row) {
        const qint64 sourceId = directions->value(row, QStringLiteral("DirectionID")).toLongLong();
        const std::optional<qint64> newId = insert->insertReturningId(*directions, row, {newPointId});
        if (!newId)
            return failWrite();
        // Each new direction receives its rows from the three measurement tables, in this order.
        for (const char *table : {"Data", "TimeSignalData", "EnvelopeData"})
            if (!copyMeasurements(QString::fromLatin1(table), sourceId, *newId))
                return false;
    }
    return true;
}

// Every measurement row with the options, or only the reference rows; none without either.
// A row keeps its own PointID column as the source has it.
bool MachineCopier::copyMeasurements(const QString &table, qint64 sourceDirectionId,
                                     qint64 newDirectionId)
{
    // Reference-only mode copies only the reference rows. With neither option set, no measurement
    // rows are copied.
    if (!m_options.measurements && !m_options.referenceOnly)
        return true;
    if (m_attached.isAttached()) {
        // Between SQLite files: the rows of the direction in one statement.
        const std::optional<int> copied =
            m_attached.copyRows(table, QStringLiteral("DirectionID"), QStringLiteral("DataID"),
                                sourceDirectionId, newDirectionId, !m_options.measurements);
        if (!copied)
            return failWrite();
        result.measurementRows += *copied;
        if (m_total > 0)
            drawProgress(float(result.measurementRows) / float(m_total));
        return true;
    }
    const QString sql = m_options.measurements
                            ? QStringLiteral("SELECT * FROM %1 WHERE DirectionID = ?")
                            : QStringLiteral("SELECT * FROM %1 WHERE BaseLine <> 0 "
                                             "AND DirectionID = ?");
    const std::optional<ResultSet> rows = read(sql.arg(table), {sourceDirectionId});
    if (!rows)
        return false;
    if (rows->isEmpty())
        return true;
    RowCopy::RowInserter *insert =
        inserter(table, *rows, {QStringLiteral("DirectionID")}, QStringLiteral("DataID"));
    if (!insert)
        return false;
    for (int row = 0; row < rows->size(); ++row) {
        // Progress is drawn before each insert, so the bar shows the count from before the current
        // row.
        if (m_total > 0)
            drawProgress(float(result.measurementRows) / float(m_total));
        if (!insert->insert(*rows, row, {newDirectionId}))
            return failWrite();
        ++result.measurementRows;
    }
    return true;
}

// A point that referred to another copied point refers to that point's copy.
bool MachineCopier::relinkReferences()
{
    for (const auto &[newPointId, sourceReference] : m_references) {
        // A reference of 0, or one to a point that was not copied in this run, is left as the
        // insert wrote it.
        if (sourceReference == 0 || !m_newPointOf.contains(sourceReference))
            continue;
        if (!m_destination.exec(QStringLiteral("UPDATE Point SET Z2ID = ? WHERE PointID = ?"),
                                {m_newPointOf.value(sourceReference), newPointId}))
            return failWrite();
    }
    return true;
}

} // namespace MachineCopyParts

MachineCopyResult CopyMachineToDatabase(Connection &source, std::int32_t sourceMachineId,
                                        Connection &destination,
                                        std::int32_t destinationPlantId, PictureBox *progress,
                                        const MachineCopyOptions &options)
{
    // Attached before the transaction begins and detached after it has ended.
    AttachedSource attached(source, destination);
    // A source in the destination's own file is read inside the destination's transaction.
    MachineCopyParts::MachineCopier copier(attached.sharesFile() ? destination : source,
                                           destination, attached, progress, options);
    Transaction transaction(destination);
    // If no transaction can be opened, nothing is written and copied stays false.
    if (!transaction.isOpen()) {
        copier.result.error = destination.lastError();
        return copier.result;
    }
    if (!copier.copy(sourceMachineId, destinationPlantId)) {
        // On failure everything written is rolled back and the id and row count are cleared, so
        // the result never names a row that was not stored.
        transaction.rollback();
        copier.result.newMachineId = 0;
        copier.result.measurementRows = 0;
        return copier.result;
    }
    if (!transaction.commit()) {
        // A refused commit also clears the result. An empty error text is replaced by the general
        // message.
        copier.result.error = destination.lastError().isEmpty()
                                  ? QStringLiteral("The destination database refused the copy.")
                                  : destination.lastError();
        copier.result.newMachineId = 0;
        copier.result.measurementRows = 0;
        return copier.result;
    }
    // copied is set and the full bar drawn only after the commit has succeeded.
    copier.result.copied = true;
    copier.drawDone();
    return copier.result;
}

} // namespace modDatabase
