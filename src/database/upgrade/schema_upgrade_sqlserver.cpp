// The upgrade's statements in the SQL Server dialect.
#include "database/upgrade/schema_upgrade_steps.h"
#include "database/upgrade/schema_upgrade_tables.h"

#include <QStringList>
#include <algorithm>

namespace SchemaUpgrade {

namespace {

using Schema::Column;
using Schema::Link;
using Schema::Table;

// Square brackets delimit a name as a SQL Server identifier, and dboName qualifies it with the dbo
// schema: "MEData" becomes "[dbo].[MEData]".
QString bracketed(const QString &name) { return QLatin1Char('[') + name + QLatin1Char(']'); }
QString dboName(const QString &table) { return QStringLiteral("[dbo].") + bracketed(table); }

// Every call below passes one of the five added table names, so the lookup always finds a table.
const Table &table(const char *name) { return *addedTable(QString::fromLatin1(name)); }

// Each column becomes "[name] type NULL" or "[name] type NOT NULL", joined by " ,". When
// hasLongColumn() is true, TEXTIMAGE_ON puts the large data in the OrvImage filegroup. Defaults,
// key and relations come in later statements.
QString createTable(const Table &table)
{
    QStringList columns;
    for (const Column &c : table.columns)
        columns << bracketed(c.name) + QLatin1Char(' ') + c.sqlServerType
                       + (c.sqlServerNullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    QString sql = QStringLiteral("CREATE TABLE ") + dboName(table.name) + QStringLiteral(" (")
        + columns.join(QStringLiteral(" ,")) + QStringLiteral(") ON [PRIMARY]");
    if (table.hasLongColumn())
        sql += QStringLiteral(" TEXTIMAGE_ON OrvImage");
    return sql;
}

// The name of a column's default constraint: MEValue keeps the name of the column it took the
// place of.
QString defaultName(const Table &table, const Column &column)
{
    // MEValue of MEData yields "DF_MEData_TotalRMSD", and FlagLogic of MEData yields
    // "DF_MEData_FlagLogic". Both names are compared case-sensitively.
    const QString spelled = table.name == QLatin1String("MEData")
                                && column.name == QLatin1String("MEValue")
                            ? QStringLiteral("TotalRMSD")
                            : column.name;
    return QStringLiteral("DF_") + table.name + QLatin1Char('_') + spelled;
}

// One statement for every default constraint and the primary key, so that it makes all of
// them or none.
QString addDefaultsAndKey(const Table &table)
{
    QStringList clauses;
    for (const Column &c : table.columns)
        if (c.sqlServerDefault)
            clauses << QStringLiteral("CONSTRAINT ") + bracketed(defaultName(table, c))
                           + QStringLiteral(" DEFAULT (") + *c.sqlServerDefault
                           + QStringLiteral(") FOR ") + bracketed(c.name);
    // The key columns are joined with "],[" inside one pair of brackets, so {"DataID"} gives
    // "([DataID])" and {"A","B"} gives "([A],[B])".
    if (const auto &key = table.sqlServerKey)
        clauses << QStringLiteral("CONSTRAINT ") + bracketed(key->name)
                       + QStringLiteral(" PRIMARY KEY NONCLUSTERED (")
                       + bracketed(key->columns.join(QStringLiteral("],[")))
                       + QStringLiteral(") ON OrvIndex");
    // With neither a default nor a key the statement would end in a bare ADD, so addTable calls
    // this only when one of them exists.
    return QStringLiteral("ALTER TABLE ") + dboName(table.name) + QStringLiteral(" ADD ")
        + clauses.join(QLatin1Char(','));
}

QString addForeignKey(const Table &table, const Link &link)
{
    // The child column refers to the parent column of the same name: PointID of MEData gives
    // "REFERENCES [dbo].[Point] ([PointID])".
    return QStringLiteral("ALTER TABLE ") + dboName(table.name) + QStringLiteral(" ADD CONSTRAINT ")
        + bracketed(link.sqlServerName) + QStringLiteral(" FOREIGN KEY (") + bracketed(link.column)
        + QStringLiteral(") REFERENCES ") + dboName(link.parent) + QStringLiteral(" (")
        + bracketed(link.column) + QLatin1Char(')');
}

// The step of an added table: the table, its defaults (and key), then each foreign key on its
// own, so that a missing parent costs only its own key.
Step addTable(const Table &table)
{
    Step step{{createTable(table)}};
    const bool hasDefault = std::any_of(table.columns.begin(), table.columns.end(),
                                        [](const Column &c) { return c.sqlServerDefault.has_value(); });
    if (table.sqlServerKey || hasDefault)
        step << Statement{addDefaultsAndKey(table)};
    for (const Link &link : table.links)
        step << Statement{addForeignKey(table, link)};
    return step;
}

Statement sql(const char *text) { return Statement{QString::fromLatin1(text)}; }

} // namespace

QVector<Step> sqlServerSteps()
{
    // Order matters here. The steps that add columns to TimeSignalData and EnvelopeData come after
    // the steps that create those tables. These column statements are literal text kept apart from
    // addedColumns, so a changed default there is not carried here.
    return {
        {sql("ALTER TABLE [PLANT] ADD [FlagAlarm] tinyint  NOT NULL  DEFAULT(0)"),
         sql("ALTER TABLE [MACHINE] ADD [FlagAlarm] tinyint  NOT NULL  DEFAULT(0)"),
         sql("ALTER TABLE [POINT] ADD [FlagAlarm] tinyint  NOT NULL  DEFAULT(0)"),
         sql("ALTER TABLE [DIRECTION] ADD [FlagAlarm] tinyint  NOT NULL  DEFAULT(0)")},
        addTable(table("AlarmStatus")),
        addTable(table("MEData")),
        addTable(table("GMEData")),
        {sql("ALTER TABLE [Data] ADD [SavedSpeed] real  NOT NULL DEFAULT(0)")},
        {sql("ALTER TABLE [Data] ADD [DR_BCFreqFilter] real  NOT NULL DEFAULT(500)"),
         sql("ALTER TABLE [Data] ADD [DR_FreqRange] real  NOT NULL DEFAULT(1600)")},
        addTable(table("TimeSignalData")),
        addTable(table("EnvelopeData")),
        {sql("ALTER TABLE [Data] ADD [UserComments] [ntext] NULL"),
         sql("ALTER TABLE [EnvelopeData] ADD [UserComments] [ntext] NULL"),
         sql("ALTER TABLE [TimeSignalData] ADD [UserComments] [ntext] NULL")},
        {sql("ALTER TABLE [TimeSignalData] ADD [LabelDetails] [ntext] NULL")},
        {sql("ALTER TABLE [Direction] ADD [RCollectEnv_FRange] real  NOT NULL DEFAULT(255)")},
        {sql("ALTER TABLE [EnvelopeData] ADD [SavedSpeed] real  NOT NULL DEFAULT(0)")},
    };
}

} // namespace SchemaUpgrade
