/*
 * Copies one machine of a measurement database into a template file as a new template. The machine
 * row, its points in tree order, each point's directions and the description are all read before
 * the template file is opened. They are then written in one transaction on the file through
 * RowCopy inserters, so the file's engine assigns new ids and each child row is bound to its
 * parent's new id. Every failure goes through ToTemplateFailure, which fills the caller's error
 * text and yields 0.
 */
#include "templates/machine_to_template.h"

#include "platform/sql/connection.h"
#include "platform/windows/prompter.h"
#include "shared/translation.h"
#include "templates/row_copy.h"
#include "templates/template_file.h"

#include <limits>
#include <optional>

namespace modDatabase {

namespace {

using ModShare::TranslateMessage;

// A failed read or write: its reason for the caller, 0 as the copy's result.
struct ToTemplateFailure {
    QString *error;
    std::int32_t operator()(const QString &why) const
    {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("The template file refused the copy.") : why;
        return 0;
    }
};

// A new id that fits the 32-bit ids of the tables.
std::optional<std::int32_t> narrowId(std::optional<qint64> id)
{
    // The file's ids must be positive and fit 32 bits; 0, negatives or 2147483648 give nullopt.
    if (!id || *id <= 0 || *id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*id);
}

} // namespace

std::int32_t CopyMachineToTemplate(Connection &db, std::int32_t machineId, bool keepAsTemplate,
                                   const QString &templateFile, QString *error)
{
    const ToTemplateFailure fail{error};
    // Cleared first, so after a success or a missing machine *error is empty.
    if (error)
        error->clear();

    // Everything is read from the source first: a read that fails copies nothing.
    const std::optional<ResultSet> machine =
        db.query(QStringLiteral("SELECT * FROM Machine WHERE Machine.MachineID = ?"), {machineId});
    if (!machine)
        return fail(db.lastError());
    // A missing row returns 0 with *error empty, which tells it apart from a failed read; the
    // message appears only with keepAsTemplate.
    if (machine->isEmpty()) {
        if (keepAsTemplate)
            prompter().message(TranslateMessage(QStringLiteral("This machine does already exist in the route"), 390)
                                   + QStringLiteral("!\r\n")
                                   + TranslateMessage(QStringLiteral("Can't be copied"), 405),
                               MsgButtons::OK, MsgIcon::Critical);
        return 0;
    }
    // Ordering by TreeOrder and then PointID gives points with equal TreeOrder a fixed order.
    const std::optional<ResultSet> points = db.query(
        QStringLiteral("SELECT * FROM Point WHERE Point.MachineID = ?"
                       " ORDER BY Point.TreeOrder, Point.PointID "),
        {machineId});
    if (!points)
        return fail(db.lastError());
    QVector<ResultSet> directions;
    // directions[p] is filled in the same order, so it belongs to points row p.
    for (int p = 0; p < points->size(); ++p) {
        const std::optional<ResultSet> ofPoint = db.query(
            QStringLiteral("SELECT * FROM Direction WHERE Direction.PointID = ?"
                           " ORDER BY Direction.TreeOrder, Direction.DirectionID "),
            {points->value(p, QStringLiteral("PointID"))});
        if (!ofPoint)
            return fail(db.lastError());
        directions << *ofPoint;
    }
    const std::optional<ResultSet> description =
        db.query(QStringLiteral("SELECT * FROM MachDesc WHERE MachineID=?"), {machineId});
    if (!description)
        return fail(db.lastError());

    QString why;
    // The file is opened only after every read succeeded.
    const std::unique_ptr<SqlConnection> file = Templates::OpenTemplateFile(templateFile, &why);
    if (!file)
        return fail(why);

    std::int32_t templateId = 0;
    const bool copied = inTransaction(*file, [&] {
        // Nothing is bound and only MachineID is left out, so every other shared column, PlantID
        // and the picture included, is copied from row 0.
        RowCopy::RowInserter machineRows(*file, QStringLiteral("Machine"), machine->columns, {},
                                         {QStringLiteral("MachineID")});
        const std::optional<std::int32_t> newMachine =
            narrowId(machineRows.insertReturningId(*machine, 0));
        if (!newMachine) {
            why = machineRows.isReady() ? file->lastError() : machineRows.error();
            return false;
        }
        // FlagLong is overridden with the source PointID. This is the value
        // CopyMachineFromTemplate later uses to re-point Z2ID references.
        RowCopy::RowInserter pointRows(*file, QStringLiteral("Point"), points->columns,
                                       {QStringLiteral("MachineID"), QStringLiteral("FlagLong")},
                                       {QStringLiteral("PointID")});
        for (int p = 0; p < points->size(); ++p) {
            const QVariant sourcePoint = points->value(p, QStringLiteral("PointID"));
            const std::optional<std::int32_t> newPoint =
                narrowId(pointRows.insertReturningId(*points, p, {*newMachine, sourcePoint}));
            if (!newPoint) {
                why = pointRows.isReady() ? file->lastError() : pointRows.error();
                return false;
            }
            const ResultSet &ofPoint = directions.at(p);
            if (ofPoint.isEmpty())
                continue;
            RowCopy::RowInserter directionRows(*file, QStringLiteral("Direction"), ofPoint.columns,
                                               {QStringLiteral("PointID")},
                                               {QStringLiteral("DirectionID")});
            // Direction ids are only checked, since nothing hangs below directions here.
            for (int d = 0; d < ofPoint.size(); ++d)
                if (!narrowId(directionRows.insertReturningId(ofPoint, d, {*newPoint}))) {
                    why = directionRows.isReady() ? file->lastError() : directionRows.error();
                    return false;
                }
        }
        // The description row is optional; when present its MachineID is bound to the new machine
        // and its other shared columns are copied.
        if (!description->isEmpty()) {
            RowCopy::RowInserter descriptionRows(*file, QStringLiteral("MachDesc"),
                                                 description->columns,
                                                 {QStringLiteral("MachineID")});
            if (!descriptionRows.insert(*description, 0, {*newMachine})) {
                why = descriptionRows.isReady() ? file->lastError() : descriptionRows.error();
                return false;
            }
        }
        // Set only at the end of the body, so it stays 0 unless every write succeeded.
        templateId = *newMachine;
        return true;
    });
    if (!copied)
        return fail(why.isEmpty() ? file->lastError() : why);
    return templateId;
}

std::int32_t CopyMachineToTemplate(Connection &db, std::int32_t machineId, bool keepAsTemplate)
{
    // Uses the default template library and reports no error text.
    return CopyMachineToTemplate(db, machineId, keepAsTemplate, Templates::DefaultTemplateFile());
}

} // namespace modDatabase
