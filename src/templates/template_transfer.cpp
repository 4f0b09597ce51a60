/*
 * Copies template machines between two template files: each row is read with SELECT * and inserted
 * through RowCopy::RowInserter, which matches columns by name and leaves the new ids to the
 * target. CopyTemplateMachine walks the machine, its description, its points and then each point's
 * directions, feeding each parent's new id into the inserts of its children. CopyTemplates opens
 * both files, runs every machine copy inside one transaction on the target, and skips ids the
 * source no longer holds. Every failure comes back as text through one shared error string.
 */
#include "templates/template_transfer.h"

#include "platform/sql/connection.h"
#include "templates/row_copy.h"
#include "templates/template_file.h"

#include <limits>

namespace Templates {

namespace {

// One failed step of a template copy: its reason for the caller.
struct TransferFailure {
    QString *error;
    std::nullopt_t operator()(const QString &why) const
    {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("The template file refused the copy.") : why;
        return std::nullopt;
    }
};

std::optional<std::int32_t> newId(std::optional<qint64> id)
{
    // Ids arrive as qint64; zero, a negative id or anything above 2147483647 counts as a failed
    // insert, because the result is a 32-bit id.
    if (!id || *id <= 0 || *id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*id);
}

QString whyNot(const RowCopy::RowInserter &rows, Connection &target)
{
    // An inserter that never became ready carries its own reason; otherwise the reason is the
    // engine's last error.
    return rows.isReady() ? target.lastError() : rows.error();
}

} // namespace

std::optional<std::int32_t> CopyTemplateMachine(Connection &source, Connection &target,
                                                std::int32_t sourceId, QString *error)
{
    const TransferFailure fail{error};
    const std::optional<ResultSet> machine =
        source.query(QStringLiteral("SELECT * FROM Machine WHERE MachineID = ?"), {sourceId});
    // The reads are chained, each running only when the one before it succeeded, so a null points
    // means some read failed and lastError() holds that failure.
    const std::optional<ResultSet> description =
        machine ? source.query(QStringLiteral("SELECT * FROM MachDesc WHERE MachineID = ?"), {sourceId})
                : std::nullopt;
    const std::optional<ResultSet> points =
        description ? source.query(QStringLiteral("SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID"),
                                   {sourceId})
                    : std::nullopt;
    if (!points)
        return fail(source.lastError());
    // The query succeeded but found no row, so the id is not in the source.
    if (machine->isEmpty())
        return fail(QStringLiteral("The template file holds no template %1.").arg(sourceId));

    // PlantID receives the caller's value, 0 in the call below, and MachineID is excluded so that
    // the target numbers the new row.
    RowCopy::RowInserter machineRows(target, QStringLiteral("Machine"), machine->columns,
                                     {QStringLiteral("PlantID")}, {QStringLiteral("MachineID")});
    const std::optional<std::int32_t> newMachine = newId(machineRows.insertReturningId(*machine, 0, {0}));
    if (!newMachine)
        return fail(whyNot(machineRows, target));
    // A template without a description row gets none; when there is one, only row 0 is copied.
    if (!description->isEmpty()) {
        RowCopy::RowInserter descriptionRows(target, QStringLiteral("MachDesc"),
                                             description->columns, {QStringLiteral("MachineID")});
        if (!descriptionRows.insert(*description, 0, {*newMachine}))
            return fail(whyNot(descriptionRows, target));
    }
    // One inserter serves every point, so the Point statement is built once.
    RowCopy::RowInserter pointRows(target, QStringLiteral("Point"), points->columns,
                                   {QStringLiteral("MachineID")}, {QStringLiteral("PointID")});
    for (int p = 0; p < points->size(); ++p) {
        const std::optional<std::int32_t> newPoint =
            newId(pointRows.insertReturningId(*points, p, {*newMachine}));
        if (!newPoint)
            return fail(whyNot(pointRows, target));
        // Directions are looked up by the source point's PointID, since they are read from the
        // source file.
        const std::optional<ResultSet> directions = source.query(
            QStringLiteral("SELECT * FROM Direction WHERE (Direction.PointID = ?) ORDER BY DirectionID"),
            {points->value(p, QStringLiteral("PointID"))});
        if (!directions)
            return fail(source.lastError());
        if (directions->isEmpty())
            continue;
        RowCopy::RowInserter directionRows(target, QStringLiteral("Direction"), directions->columns,
                                           {QStringLiteral("PointID")},
                                           {QStringLiteral("DirectionID")});
        // Direction ids are checked through newId but not kept; the first bad row ends the whole
        // copy.
        for (int d = 0; d < directions->size(); ++d)
            if (!newId(directionRows.insertReturningId(*directions, d, {*newPoint})))
                return fail(whyNot(directionRows, target));
    }
    return newMachine;
}

bool CopyTemplates(const QString &sourceFile, const QVector<std::int32_t> &ids,
                   const QString &targetFile, QString *error)
{
    QString why;
    const std::unique_ptr<SqlConnection> source = OpenTemplateFile(sourceFile, &why);
    // The target opens only when the source did, so why holds the reason of whichever open failed.
    const std::unique_ptr<SqlConnection> target =
        source ? OpenTemplateFile(targetFile, &why) : nullptr;
    const auto failed = [&](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!target)
        return failed(why);
    // Every machine is copied inside one transaction on the target; a false from the lambda
    // becomes the result of inTransaction.
    const bool copied = inTransaction(*target, [&] {
        for (const std::int32_t id : ids) {
            const std::optional<ResultSet> present =
                source->query(QStringLiteral("SELECT MachineID FROM Machine WHERE MachineID = ?"), {id});
            if (!present) {
                why = source->lastError();
                return false;
            }
            // An id that is missing from the source is skipped rather than treated as a failure.
            if (present->isEmpty())
                continue;
            if (!CopyTemplateMachine(*source, *target, id, &why))
                return false;
        }
        return true;
    });
    // When no step recorded a reason, the target's last error is used instead.
    if (!copied)
        return failed(why.isEmpty() ? target->lastError() : why);
    return true;
}

} // namespace Templates
