/*
 * Lets a SQLite destination copy rows straight from its source with one INSERT … SELECT per call.
 * The constructor picks the schema name the source is read under: "main" when both connections use
 * one file, the attached schema when another file could be attached, or none, which leaves
 * isAttached() false. statement() builds the SQL for each table and reference choice and caches
 * it. copyRows() runs that SQL with the two parent ids and reads the row count. The destructor
 * detaches only what the constructor attached.
 */
#include "templates/attached_source.h"

#include "templates/row_copy.h"

#include <QFileInfo>
#include <tuple>

namespace modDatabase {

namespace AttachedSourceParts {

// The schema name of the attached source in the destination's statements.
const QString kSourceSchema = QStringLiteral("copysource");

// The file of an SQLite connection's main database; empty when it cannot be read.
QString mainFile(Connection &db)
{
    // Canonical paths let two spellings of one file compare equal below; a file that does not
    // exist gives an empty path.
    const QVariant file =
        db.scalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"));
    return file.isValid() ? QFileInfo(file.toString()).canonicalFilePath() : QString();
}

} // namespace AttachedSourceParts

using AttachedSourceParts::kSourceSchema;
using AttachedSourceParts::mainFile;

AttachedSource::AttachedSource(Connection &source, Connection &destination)
    : m_source(source), m_destination(destination)
{
    if (!source.isAccess() || !destination.isAccess())
        return;
    if (&source == &destination) {
        m_schema = QStringLiteral("main");
        return;
    }
    const QString from = mainFile(source);
    const QString to = mainFile(destination);
    if (from.isEmpty() || to.isEmpty())
        return;
    if (from == to) {
        m_schema = QStringLiteral("main");
        return;
    }
    // With a transaction open, the schema stays empty and isAttached() reports false.
    if (destination.transactionDepth() > 0)
        return;
    m_attachedHere =
        destination.exec(QStringLiteral("ATTACH DATABASE ? AS ") + kSourceSchema, {from});
    if (m_attachedHere)
        m_schema = kSourceSchema;
}

AttachedSource::~AttachedSource()
{
    // Nobody is left to tell: a source the detach leaves attached goes when the connection
    // closes.
    if (m_attachedHere)
        std::ignore = m_destination.exec(QStringLiteral("DETACH DATABASE ") + kSourceSchema);
}

std::optional<QString> AttachedSource::statement(const QString &table, const QString &parentColumn,
                                                 const QString &idColumn, bool referencesOnly)
{
    // The key joins the table and the flag, for example "Points/1"; parentColumn and idColumn are
    // not in it, so the SQL first built for a table and flag is the one reused.
    const QString key = table + QLatin1Char('/') + QString::number(referencesOnly);
    if (const auto kept = m_statements.constFind(key); kept != m_statements.constEnd())
        return *kept;
    const auto targetColumns = RowCopy::tableColumns(m_destination, table);
    const auto sourceColumns =
        RowCopy::tableColumns(sharesFile() ? m_destination : m_source, table);
    if (!targetColumns || !sourceColumns)
        return std::nullopt;
    // The parent column gets its own "?" bound to newParent, and the shared columns are copied by
    // name. For columns Id, MachineId and Value this gives INSERT INTO main.T (MachineId, Value)
    // SELECT ?, Value FROM copysource.T WHERE MachineId = ?, with the names quoted.
    QStringList names{RowCopy::quotedName(m_destination, parentColumn)};
    QStringList values{QStringLiteral("?")};
    for (const RowCopy::SharedColumn &column :
         RowCopy::sharedColumns(*targetColumns, *sourceColumns, {idColumn, parentColumn})) {
        const QString quoted = RowCopy::quotedName(m_destination, column.name);
        names << quoted;
        values << quoted;
    }
    const QString sql =
        QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4.%1 WHERE %5%6 = ?")
            .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                 m_schema,
                 referencesOnly ? QStringLiteral("BaseLine <> 0 AND ") : QString(), parentColumn);
    m_statements.insert(key, sql);
    return sql;
}

std::optional<int> AttachedSource::copyRows(const QString &table, const QString &parentColumn,
                                            const QString &idColumn, qint64 sourceParent,
                                            qint64 newParent, bool referencesOnly)
{
    const std::optional<QString> sql = statement(table, parentColumn, idColumn, referencesOnly);
    // Bound in order: newParent to the selected "?", then sourceParent to the WHERE clause.
    if (!sql || !m_destination.prepared(*sql).exec({newParent, sourceParent}))
        return std::nullopt;
    // changes() counts the rows that the last statement on this connection inserted.
    const QVariant changed = m_destination.scalar(QStringLiteral("SELECT changes()"));
    if (!changed.isValid())
        return std::nullopt;
    return changed.toInt();
}

} // namespace modDatabase
