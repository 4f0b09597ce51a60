/*
 * Lists, reads, edits and removes the Machine rows of one template file through the Connection's
 * query and exec calls, binding each "?" parameter in order. Listing and reading answer nullopt on
 * a failed query. Updating builds its SET clause from only the fields the caller supplied.
 * Removing runs four deletes inside one transaction, directions before the points through which
 * they are found.
 */
#include "templates/template_library.h"

#include "platform/sql/connection.h"

namespace Templates {

std::optional<QVector<TemplateEntry>> ListTemplates(Connection &file)
{
    const std::optional<ResultSet> rows =
        file.query(QStringLiteral("SELECT MachineID, Name, Note FROM Machine ORDER BY MachineID"));
    if (!rows)
        return std::nullopt;
    QVector<TemplateEntry> entries;
    for (int r = 0; r < rows->size(); ++r)
        entries.push_back({rows->value(r, 0).toInt(), rows->value(r, 1).toString(),
                           rows->value(r, 2).toString()});
    return entries;
}

std::optional<TemplateRow> ReadTemplate(Connection &file, std::int32_t machineId, QString *whyNot)
{
    const std::optional<ResultSet> rows = file.query(
        QStringLiteral("SELECT Name, Note, MachPicture FROM Machine WHERE MachineID = ?"),
        {machineId});
    // whyNot is set before the empty check, so a missing row leaves it empty while a failed query
    // fills it with lastError(); that is how a caller tells the two nullopt cases apart.
    if (whyNot)
        *whyNot = rows ? QString() : file.lastError();
    if (!rows || rows->isEmpty())
        return std::nullopt;
    TemplateRow row{rows->value(0, 0).toString(), rows->value(0, 1).toString(), std::nullopt};
    const QVariant picture = rows->value(0, 2);
    // A NULL MachPicture stays nullopt; a blob that is present but empty becomes an empty
    // QByteArray.
    if (!picture.isNull())
        row.picture = picture.toByteArray();
    return row;
}

bool UpdateTemplate(Connection &file, std::int32_t machineId, const QString &name,
                    const QString &note, const std::optional<QByteArray> &picture)
{
    QStringList assignments;
    QVariantList values;
    if (picture) {
        assignments << QStringLiteral("MachPicture = ?");
        values << *picture;
    }
    // Blankness is judged after trimming, but the untrimmed text is what gets stored.
    if (!note.trimmed().isEmpty()) {
        assignments << QStringLiteral("Note = ?");
        values << note;
    }
    if (!name.trimmed().isEmpty()) {
        assignments << QStringLiteral("Name = ?");
        values << name;
    }
    // With nothing to change, no statement runs and the call counts as a success.
    if (assignments.isEmpty())
        return true;
    // The id binds last because its "?" closes the statement, after the SET values in the order
    // they were appended.
    values << machineId;
    return file.exec(QStringLiteral("UPDATE Machine SET ") + assignments.join(QStringLiteral(", "))
                         + QStringLiteral(" WHERE MachineID = ?"),
                     values);
}

bool RemoveTemplate(Connection &file, std::int32_t machineId)
{
    return inTransaction(file, [&] {
        // Direction rows go first because their subquery finds them through the Point rows that
        // the next statement deletes; a false here becomes inTransaction's result.
        for (const char *sql :
             {"DELETE FROM Direction WHERE PointID IN (SELECT PointID FROM Point WHERE MachineID = ?)",
              "DELETE FROM Point WHERE MachineID = ?", "DELETE FROM Machine WHERE MachineID = ?",
              "DELETE FROM MachDesc WHERE MachineID = ?"})
            if (!file.exec(QString::fromLatin1(sql), {machineId}))
                return false;
        return true;
    });
}

} // namespace Templates
