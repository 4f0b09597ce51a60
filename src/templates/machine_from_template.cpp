/*
 * Turns a machine of a measurement database into a copy of a template machine read from a template
 * file. readTemplate loads the template's machine, description, points and each point's directions
 * into a TemplateMachine before anything in the database changes. One transaction on the database
 * then deletes the target's points, overwrites its machine row and description, and inserts the
 * template's points and directions through RowCopy inserters. It then re-points Z2ID references
 * using the template's FlagLong values. The optional TemplateCopyView sees start, progress, the
 * new tree nodes after the commit, and the end through a guard that runs on every return.
 */
#include "templates/machine_from_template.h"

#include "hierarchy/cascade_deletes.h"
#include "platform/sql/connection.h"
#include "shared/translation.h"
#include "templates/row_copy.h"
#include "templates/template_library.h"
#include "templates/template_file.h"

#include <QHash>
#include <limits>
#include <optional>

namespace modDatabase {

namespace {

// A template machine read whole from its file.
struct TemplateMachine {
    ResultSet machine;
    ResultSet description;
    ResultSet points;
    QVector<ResultSet> directions;   // one set per point, in the points' order
};

std::optional<TemplateMachine> readTemplate(Connection &file, std::int32_t templateId,
                                            QString &why)
{
    TemplateMachine read;
    // Runs one query with one bound id into `into`; a failed query puts the file's error in `why`,
    // while an empty result still counts as success.
    const auto take = [&](const QString &sql, const QVariant &id, ResultSet &into) {
        const std::optional<ResultSet> rows = file.query(sql, {id});
        if (!rows) {
            why = file.lastError();
            return false;
        }
        into = *rows;
        return true;
    };
    if (!take(QStringLiteral("SELECT * FROM Machine WHERE Machine.MachineID = ?"), templateId,
              read.machine))
        return std::nullopt;
    // The query succeeded here, so the missing template needs its own message.
    if (read.machine.isEmpty()) {
        why = QStringLiteral("The template file holds no template %1.").arg(templateId);
        return std::nullopt;
    }
    if (!take(QStringLiteral("SELECT * FROM MachDesc WHERE MachineID = ?"), templateId,
              read.description)
        || !take(QStringLiteral("SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID"),
                 templateId, read.points))
        return std::nullopt;
    // One query per point, walked in the points' PointID order, so directions[p] always belongs to
    // points row p.
    for (int p = 0; p < read.points.size(); ++p) {
        ResultSet ofPoint;
        if (!take(QStringLiteral("SELECT * FROM Direction WHERE Direction.PointID = ?"
                                 " ORDER BY DirectionID"),
                  read.points.value(p, QStringLiteral("PointID")), ofPoint))
            return std::nullopt;
        read.directions << ofPoint;
    }
    return read;
}

std::optional<std::int32_t> engineId(std::optional<qint64> id)
{
    // Rejects a missing id, 0, negatives and anything above INT32_MAX; 2147483648 gives nullopt.
    if (!id || *id <= 0 || *id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*id);
}

// The point kind as stored: the template's, "0" for a Null or blank one.
QVariant storedFlagKey(const QVariant &flagKey)
{
    // A Null or all-blank value such as "  " becomes "0"; any other value, e.g. " 2", is kept
    // untrimmed.
    if (flagKey.isNull() || flagKey.toString().trimmed().isEmpty())
        return QStringLiteral("0");
    return flagKey;
}

// Overwrites the target's machine row with the template's columns that both tables have,
// except its own id, plant, name and place among its siblings; a Null template picture leaves
// the target's.
bool overwriteMachine(Connection &db, const ResultSet &machine, std::int32_t targetId,
                      QString &why)
{
    QStringList kept = RowCopy::machineOwnColumns();
    const int picture = machine.columnIndex(QStringLiteral("MachPicture"));
    // A template without a MachPicture column adds nothing here; overwriteRow writes only the
    // columns both tables share.
    if (picture >= 0 && machine.value(0, picture).isNull())
        kept << QStringLiteral("MachPicture");
    return RowCopy::overwriteRow(db, QStringLiteral("Machine"), QStringLiteral("MachineID"),
                                 targetId, machine, kept, &why);
}

// The template's description goes to the target: a row is added when the target has none, and
// a stored description is replaced only by one that is not Null.
bool takeDescription(Connection &db, const ResultSet &description, std::int32_t targetId)
{
    // With no template description row the target's description is left untouched.
    if (description.isEmpty())
        return true;
    const QVariant text = description.value(0, QStringLiteral("Description"));
    const std::optional<ResultSet> own = db.query(
        QStringLiteral("SELECT MachineID FROM MachDesc WHERE MachineID = ?"), {targetId});
    if (!own)
        return false;
    // A missing row is added even when the template text is Null, so the target ends up with a
    // description row.
    if (own->isEmpty())
        return db.exec(QStringLiteral("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)"),
                       {targetId, text});
    if (text.isNull())
        return true;
    return db.exec(QStringLiteral("UPDATE MachDesc SET Description = ? WHERE MachineID = ?"),
                   {text, targetId});
}

} // namespace

CopiedNode pointNode(const QVariant &flagKey, std::int32_t pointId, const QString &name,
                     std::int32_t machineId)
{
    // The kind is trimmed before comparing: "1", "2" and "3" pick H, T and Z, and anything else,
    // "0" included, gives S with image 5. Example: flagKey "2", point 17, machine 4 gives parent
    // "M4", key "T17".
    const QString kind = flagKey.toString().trimmed();
    QString letter = QStringLiteral("S");
    int image = 5;
    if (kind == QLatin1String("1")) {
        letter = QStringLiteral("H");
        image = 53;
    } else if (kind == QLatin1String("2")) {
        letter = QStringLiteral("T");
        image = 65;
    } else if (kind == QLatin1String("3")) {
        letter = QStringLiteral("Z");
        image = 70;
    }
    return {QStringLiteral("M") + QString::number(machineId), letter + QString::number(pointId),
            name, image};
}

FromTemplateResult CopyMachineFromTemplate(Connection &db, std::int32_t templateId,
                                           std::int32_t targetId, TemplateCopyView *view,
                                           bool deleteTemplateCopy, const QString &templateFile)
{
    FromTemplateResult result;
    if (view) {
        view->copyStarted(ModShare::TranslateMessage(QStringLiteral("Copying"), 406)
                          + QStringLiteral("..."));
        view->copyProgress(0);
    }
    // The guard's destructor calls copyEnded on every return below, early failures included.
    struct EndView {
        TemplateCopyView *view;
        ~EndView()
        {
            if (view)
                view->copyEnded();
        }
    } endView{view};
    const auto progress = [&](int percent) {
        if (view)
            view->copyProgress(percent);
    };

    // The template is read and checked whole before anything of the target changes.
    QString why;
    // A file that cannot be opened ends the copy before the database is touched.
    std::unique_ptr<SqlConnection> file = Templates::OpenTemplateFile(templateFile, &why);
    if (!file) {
        result.error = why;
        return result;
    }
    const std::optional<TemplateMachine> source = readTemplate(*file, templateId, why);
    if (!source) {
        result.error = why;
        return result;
    }
    progress(10);

    QVector<CopiedNode> nodes;
    const QString machineKey = QStringLiteral("M") + QString::number(targetId);
    // A false return from the lambda fails the whole transaction. Some steps set `why`, and others
    // leave only the connection's lastError, which is used afterwards.
    const bool stored = inTransaction(db, [&] {
        // The target is checked inside the transaction, so it cannot vanish between the check and
        // the writes.
        const std::optional<ResultSet> target = db.query(
            QStringLiteral("SELECT MachineID FROM Machine WHERE MachineID = ?"), {targetId});
        if (!target)
            return false;
        if (target->isEmpty()) {
            why = QStringLiteral("The database holds no machine %1.").arg(targetId);
            return false;
        }
        const std::optional<ResultSet> oldPoints = db.query(
            QStringLiteral("SELECT PointID FROM Point WHERE MachineID = ?"), {targetId});
        if (!oldPoints)
            return false;
        // The old points go first, so everything below them is removed inside this same
        // transaction before the new points arrive.
        for (int p = 0; p < oldPoints->size(); ++p) {
            bool deleted = false;
            if (!DeletePointInOpenTransaction(db, oldPoints->value(p, 0).toInt(), deleted))
                return false;
        }
        if (!overwriteMachine(db, source->machine, targetId, why))
            return false;
        if (!takeDescription(db, source->description, targetId))
            return false;
        progress(20);

        // MachineID and FlagKey are bound explicitly in that order, and PointID is left out so the
        // engine assigns it. Every other shared column, Z2ID and FlagLong included, is copied from
        // the template as it is.
        RowCopy::RowInserter pointRows(db, QStringLiteral("Point"), source->points.columns,
                                       {QStringLiteral("MachineID"), QStringLiteral("FlagKey")},
                                       {QStringLiteral("PointID")});
        // The new point of each source PointID the template kept in FlagLong, first one first.
        QHash<qint64, std::int32_t> newOfSource;
        QVector<QPair<std::int32_t, qint64>> references;   // new point, its template Z2ID
        for (int p = 0; p < source->points.size(); ++p) {
            const QVariant flagKey =
                storedFlagKey(source->points.value(p, QStringLiteral("FlagKey")));
            const std::optional<std::int32_t> point =
                engineId(pointRows.insertReturningId(source->points, p, {targetId, flagKey}));
            if (!point) {
                // An inserter that never became ready carries its own reason; otherwise the
                // engine's error explains the refused insert.
                why = pointRows.isReady() ? db.lastError() : pointRows.error();
                return false;
            }
            const qint64 sourceId = source->points.value(p, QStringLiteral("FlagLong")).toLongLong();
            // The first point with a given FlagLong wins. If two template points both hold 50 and
            // get new ids 200 and 201, then 50 maps to 200.
            if (!newOfSource.contains(sourceId))
                newOfSource.insert(sourceId, *point);
            references << qMakePair(*point,
                                    source->points.value(p, QStringLiteral("Z2ID")).toLongLong());
            const CopiedNode node =
                pointNode(flagKey, *point, source->points.value(p, QStringLiteral("Name")).toString(),
                          targetId);
            // Each point node is followed by its direction nodes, the order machineReplaced hands
            // to the tree.
            nodes << node;

            // This relies on the index alignment readTemplate built.
            const ResultSet &ofPoint = source->directions.at(p);
            if (ofPoint.isEmpty())
                continue;
            // Each point with directions gets its own inserter, binding PointID to the new point
            // and leaving DirectionID to the engine.
            RowCopy::RowInserter directionRows(db, QStringLiteral("Direction"), ofPoint.columns,
                                               {QStringLiteral("PointID")},
                                               {QStringLiteral("DirectionID")});
            for (int d = 0; d < ofPoint.size(); ++d) {
                const std::optional<std::int32_t> direction =
                    engineId(directionRows.insertReturningId(ofPoint, d, {*point}));
                if (!direction) {
                    why = directionRows.isReady() ? db.lastError() : directionRows.error();
                    return false;
                }
                nodes << CopiedNode{node.key, QStringLiteral("D") + QString::number(*direction),
                                    ofPoint.value(d, QStringLiteral("Name")).toString(), 6};
            }
        }
        progress(60);
        // A reference to a point of the machine the template came from now names that point's
        // copy. 0 is no reference and stays 0.
        for (const auto &[point, reference] : references) {
            // Example: a point inserted with Z2ID 50, where 50 maps to 200, is updated to 200. A
            // Z2ID of 77 that no template FlagLong holds keeps the 77 it was inserted with.
            if (reference == 0 || !newOfSource.contains(reference))
                continue;
            if (!db.exec(QStringLiteral("UPDATE Point SET Z2ID = ? WHERE PointID = ?"),
                         {newOfSource.value(reference), point}))
                return false;
        }
        return true;
    });
    if (!stored) {
        // The first non-empty reason wins: the step's `why`, then the connection's error, then a
        // fixed text.
        result.error = !why.isEmpty() ? why : db.lastError();
        if (result.error.isEmpty())
            result.error = QStringLiteral("The database refused the copy.");
        return result;
    }
    // The copy counts as stored from here on. A later failure to remove the template only fills
    // `error`.
    result.copied = true;
    // The tree is told only after the commit, so it never shows rows a rollback took back.
    if (view)
        view->machineReplaced(machineKey, nodes);

    if (deleteTemplateCopy) {
        // The removal runs on the template file after the database committed, so its failure
        // cannot undo the copy.
        const bool removed = Templates::RemoveTemplate(*file, templateId);
        if (!removed)
            result.error = file->lastError();
    }
    progress(100);
    return result;
}

FromTemplateResult CopyMachineFromTemplate(Connection &db, std::int32_t templateId,
                                           std::int32_t targetId, TemplateCopyView *view,
                                           bool deleteTemplateCopy)
{
    // Uses the template library's default file.
    return CopyMachineFromTemplate(db, templateId, targetId, view, deleteTemplateCopy,
                                   Templates::DefaultTemplateFile());
}

} // namespace modDatabase
