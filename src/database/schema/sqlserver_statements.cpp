/*
 * Builds the SQL Server texts of a new measurement database by joining strings taken from the
 * description. Table data goes on PRIMARY, primary keys on the OrvIndex filegroup and long columns
 * on OrvImage. CreateSqlServerSchema runs createDatabase once, then createTable for each table,
 * then addDefaultsAndKey or addForeignKeys for each step in its list. Names are only wrapped in
 * brackets, not escaped, so the caller passes names it has checked, as that builder does for the
 * database name and folder.
 */
#include "database/schema/sqlserver_statements.h"

#include "database/schema/schema_description.h"

#include <QStringList>

namespace SqlServerStatements {

namespace {

QString bracketed(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
// For example, Machine becomes [dbo].[Machine].
QString dboName(const QString &table) { return QStringLiteral("[dbo].") + bracketed(table); }

// One file clause of CREATE DATABASE: its opening, the file name and the size clause.
QString fileClause(const QString &opening, const QString &fileStem, const QString &suffix,
                   const QString &closing)
{
    // For example, stem C:\Data\Orv with suffix _table.lv7 gives FILENAME =
    // 'C:\Data\Orv_table.lv7', followed by the size clause.
    return opening + QStringLiteral(" FILENAME = '") + fileStem + suffix + QStringLiteral("',")
        + closing;
}

} // namespace

QString createDatabase(const QString &databaseName, const QString &folder)
{
    // The folder must already end with a backslash; otherwise the database name runs on into the
    // folder's last part.
    const QString stem = folder + databaseName;
    // The comma is appended per clause because it must separate the data clauses. The image clause
    // has none, since LOG ON follows it directly.
    const QString growing = QStringLiteral(" SIZE = 1MB,MAXSIZE = UNLIMITED,FILEGROWTH=10%)");
    return QStringLiteral("CREATE DATABASE ") + databaseName
        + fileClause(QStringLiteral(" ON PRIMARY ( NAME = OrvTable_dat,"), stem,
                     QStringLiteral("_table.lv7"), growing + QLatin1Char(','))
        + fileClause(QStringLiteral(" FILEGROUP OrvIndex(NAME = OrvIndex_dat,"), stem,
                     QStringLiteral("_index.lv7"), growing + QLatin1Char(','))
        + fileClause(QStringLiteral(" FILEGROUP OrvImage (NAME = OrvImage_dat,"), stem,
                     QStringLiteral("_image.lv7"), growing)
        + fileClause(QStringLiteral(" LOG ON(NAME = Orv_log,"), stem, QStringLiteral("_log.lv7"),
                     QStringLiteral(" SIZE = 1MB,MAXSIZE=100,FILEGROWTH=10%)"));
}

QString createTable(const Schema::Table &table)
{
    QStringList columns;
    // Every column, in the description's order, with its type text copied as written.
    for (const Schema::Column &column : table.columns)
        columns << bracketed(column.name) + QLatin1Char(' ') + column.sqlServerType
                       + (column.sqlServerNullable ? QStringLiteral(" NULL")
                                                   : QStringLiteral(" NOT NULL"));
    QString sql = QStringLiteral("CREATE TABLE ") + dboName(table.name) + QStringLiteral(" (")
        + columns.join(QStringLiteral(" ,")) + QStringLiteral(") ON [PRIMARY]");
    // Sends large-value data to the OrvImage filegroup, but only for tables that have a long
    // column.
    if (table.hasLongColumn())
        sql += QStringLiteral(" TEXTIMAGE_ON OrvImage");
    return sql;
}

QString addDefaultsAndKey(const Schema::Table &table)
{
    QStringList clauses;
    for (const Schema::Column &column : table.columns) {
        if (!column.sqlServerDefault)
            continue;
        // Both the constraint name and the FOR target use the column's SQL Server spelling, not
        // its name. For example, table Plant and spelling X give [DF_Plant_X] DEFAULT (...) FOR
        // [X].
        const QString spelling = column.sqlServerSpelling();
        clauses << QStringLiteral("CONSTRAINT [DF_") + table.name + QLatin1Char('_') + spelling
                       + QStringLiteral("] DEFAULT (") + *column.sqlServerDefault
                       + QStringLiteral(") FOR ") + bracketed(spelling);
    }
    if (const auto &key = table.sqlServerKey) {
        QStringList keyColumns;
        for (const QString &name : key->columns)
            keyColumns << bracketed(name);
        // The gap strings go in verbatim between the parts; the key is nonclustered and placed on
        // OrvIndex.
        clauses << QStringLiteral("CONSTRAINT ") + bracketed(key->name)
                       + QStringLiteral(" PRIMARY KEY  NONCLUSTERED") + key->gapBeforeColumns
                       + QLatin1Char('(') + keyColumns.join(QLatin1Char(',')) + QLatin1Char(')')
                       + key->gapBeforeOn + QStringLiteral("ON OrvIndex");
    }
    return QStringLiteral("ALTER TABLE ") + dboName(table.name) + QStringLiteral(" ADD ")
        + clauses.join(QLatin1Char(','));
}

QString addForeignKeys(const Schema::Table &table)
{
    QStringList clauses;
    for (const Schema::Link &link : table.links) {
        // Links without a SQL Server name add no constraint.
        if (link.sqlServerName.isEmpty())
            continue;
        // The referenced column has the same name in the parent. Only Cascade adds an ON DELETE
        // clause; any other rule leaves the server's default.
        clauses << QStringLiteral("CONSTRAINT ") + bracketed(link.sqlServerName)
                       + QStringLiteral(" FOREIGN KEY (") + bracketed(link.column)
                       + QStringLiteral(") REFERENCES ") + dboName(link.parent)
                       + QStringLiteral(" (") + bracketed(link.column) + QLatin1Char(')')
                       + (link.sqlServerDelete == Schema::DeleteRule::Cascade
                              ? QStringLiteral(" ON DELETE CASCADE")
                              : QString());
    }
    // An empty text rather than an ALTER with nothing after ADD.
    if (clauses.isEmpty())
        return {};
    return QStringLiteral("ALTER TABLE ") + dboName(table.name) + QStringLiteral(" ADD ")
        + clauses.join(QLatin1Char(','));
}

} // namespace SqlServerStatements
