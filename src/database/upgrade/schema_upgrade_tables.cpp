/*
 * Builds the descriptions of the five tables and thirteen columns that the upgrade adds, each in
 * one function-local static on its first call, for the SQLite upgrade and the SQL Server steps to
 * read through addedTables, addedTable and addedColumns. GMEData and the two measurement tables
 * copy their columns from the GDirection and Data descriptions of measurementTables, so they
 * follow any change there. accessForm and currentAccessForm then turn an added table into its MS
 * Access form, and currentAccessForm appends the added columns whose table name matches without
 * regard to case.
 */
#include "database/upgrade/schema_upgrade_tables.h"

#include "database/schema/schema_columns.h"

namespace SchemaUpgrade {

using namespace Schema;
using namespace Schema::Columns;

namespace {

// Each relation cascades deletes on MS Access and Oracle but uses no action on SQL Server, and
// leaves the index order empty; measurementTable sets that order afterwards.
Link link(const QString &column, const QString &parent, const QString &accessName,
          const QString &sqlServerName, const QString &oracleName,
          const QString &oracleReference)
{
    return Link{.column = column,
                .parent = parent,
                .accessName = accessName,
                .accessOrder = 0,
                .accessDelete = DeleteRule::Cascade,
                .sqlServerName = sqlServerName,
                .sqlServerDelete = DeleteRule::NoAction,
                .oracleName = oracleName,
                .oracleReference = oracleReference,
                .oracleDelete = DeleteRule::Cascade};
}

// The DataID key of MEData and the two measurement tables, with its primary index.
QVector<Index> dataIdIndex(const QString &indexName)
{
    return {Index{indexName, {QStringLiteral("DataID")}, true, true}};
}

Table alarmStatus()
{
    // With no SQL Server key, no defaults and no links, addTable turns this table into a single
    // CREATE TABLE statement; only Oracle gets a key, on AlarmID.
    Table table{
        .name = QStringLiteral("AlarmStatus"),
        .columns = {key("AlarmID"), date("LastUpdate"), byteFlag("FlagMustUpdate"),
                    byteFlag("FlagLogic"), byte("FlagByte"), int32("FlagLong"),
                    text("FlagKey", 255)},
        .accessIndexes = {},
        .sqlServerKey = std::nullopt,
        .oracleKey = OracleKey{"pk_AlarmStatus", {"AlarmID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {},
    };
    // SQL Server lays the table bare: no default constraint at all.
    for (Column &c : table.columns)
        c.sqlServerDefault.reset();
    return table;
}

Table meData()
{
    return Table{
        .name = QStringLiteral("MEData"),
        .columns = {key("DataID"), Columns::link("PointID"), date("MeasDate"), date("TransDate"),
                    single("MEValue"), byteFlag("BaseLine"), byteFlag("FlagLogic"),
                    byte("FlagByte"), int32("FlagLong"), text("FlagKey", 255)},
        .accessIndexes = dataIdIndex(QStringLiteral("MEDataIDIndex")),
        .sqlServerKey = SqlServerKey{.name = "PK_MEData", .columns = {"DataID"}},
        .oracleKey = OracleKey{"pk_MEData", {"DataID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {link("PointID", "Point", "PointMEData", "FK_Data_Point", "fk_MEDataPoint",
                       "Point(PointID)")},
    };
}

// Laid out as GDirection, with PointID in place of DirectionID.
Table gmeData()
{
    // DirectionID is replaced where it stands, so PointID keeps that column's position.
    // findTable's result is dereferenced directly, so GDirection has to be among the measurement
    // tables.
    QVector<Column> columns = findTable(measurementTables(), QStringLiteral("GDirection"))->columns;
    for (Column &c : columns)
        if (c.name == QLatin1String("DirectionID"))
            c = Columns::link(QStringLiteral("PointID"));
    // There is no SQL Server key, so the SQL Server step adds the table, any defaults and two
    // foreign keys: PointID to Point and GMID to GMachine.
    return Table{
        .name = QStringLiteral("GMEData"),
        .columns = columns,
        .accessIndexes = {},
        .sqlServerKey = std::nullopt,
        .oracleKey = std::nullopt,
        .oracleUpperCase = true,
        .links = {link("PointID", "Point", "GMEData2MEData", "FK1_GraphMEData_Point",
                       "GGMEDATA2POINT", "POINT(POINTID)"),
                  link("GMID", "GMachine", "GMachine2MEData", "FK2_GraphMEData_GMachine",
                       "GGMEDATA2MACHINE", "GMACHINE(GMID)")},
    };
}

// The columns of Data, ending with an image column named like the table in place of Data's
// spectrum column. As in Data, a direction's rows are indexed in the order of their dates.
Table measurementTable(const QString &name, const QString &indexName, const QString &sqlServerKey,
                       const QString &oracleKey, Link direction)
{
    // Data must be among the measurement tables. Its last column is overwritten, so the image
    // column keeps that position.
    const Table *data = findTable(measurementTables(), QStringLiteral("Data"));
    QVector<Column> columns = data->columns;
    columns.last() = picture(name);
    // direction is a copy, so setting its order touches only this table's relation. The SQLite
    // upgrade clears the order again when the stored table lacks MeasDate.
    direction.indexOrder = QStringLiteral("MeasDate");
    return Table{
        .name = name,
        .columns = columns,
        .accessIndexes = dataIdIndex(indexName),
        .sqlServerKey = SqlServerKey{.name = sqlServerKey, .columns = {"DataID"}},
        .oracleKey = OracleKey{oracleKey, {"DataID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {direction},
    };
}

Table timeSignalData()
{
    return measurementTable(
        QStringLiteral("TimeSignalData"), QStringLiteral("TimeSignal_DataIDIndex"),
        QStringLiteral("PK_TimeSignalData"), QStringLiteral("pk_TimeSignalData"),
        link("DirectionID", "Direction", "GDirection2TimeSignalData",
             "FK_TimeSignalData_Direction", "fk_TimeSignalDATADIRECTION",
             "DIRECTION(DIRECTIONID)"));
}

Table envelopeData()
{
    // EnvelopeData uses PK_EnvelopeData as both server key names and FK_EnvelopeData_Direction as
    // both foreign key names.
    return measurementTable(
        QStringLiteral("EnvelopeData"), QStringLiteral("Envelope_DataIDIndex"),
        QStringLiteral("PK_EnvelopeData"), QStringLiteral("PK_EnvelopeData"),
        link("DirectionID", "Direction", "GDirection2Envelope", "FK_EnvelopeData_Direction",
             "FK_EnvelopeData_Direction", "DIRECTION(DIRECTIONID)"));
}

// A real column with the same default on every engine.
Column singleWithDefault(const QString &name, const QString &value)
{
    // The value is text for every engine, so "500" here matches DEFAULT(500) in the SQL Server
    // steps.
    return single(name).sqlServerDefault(value).oracleDefault(value).accessDefault(value);
}

// Free text of the servers' long text type: at most 255 characters on Oracle, a Text field of
// 255 that takes an empty text on MS Access, or one that holds bytes (LabelDetails).
Column longText(const QString &name, AccessType accessType)
{
    // Only the Oracle type, the MS Access type and, for Text alone, the size change; a LongBinary
    // column keeps richText's size.
    Column c = richText(name);
    c.oracleType = QStringLiteral("VARCHAR2 (255)");
    c.accessType = accessType;
    if (accessType == AccessType::Text)
        c.accessSize = 255;
    c.allowZeroLength = true;
    return c;
}

} // namespace

const QVector<Table> &addedTables()
{
    static const QVector<Table> tables = {alarmStatus(), meData(), gmeData(), timeSignalData(),
                                          envelopeData()};
    return tables;
}

const Table *addedTable(const QString &name)
{
    return findTable(addedTables(), name);
}

const QVector<AddedColumn> &addedColumns()
{
    // One UserComments description is built once and copied into the Data, TimeSignalData and
    // EnvelopeData entries.
    static const Column userComments = longText(QStringLiteral("UserComments"), AccessType::Text);
    static const QVector<AddedColumn> columns = {
        {"Plant", byte("FlagAlarm")},
        {"Machine", byte("FlagAlarm")},
        {"Point", byte("FlagAlarm")},
        {"Direction", byte("FlagAlarm")},
        {"Data", single("SavedSpeed")},
        {"Data", singleWithDefault("DR_BCFreqFilter", "500")},
        {"Data", singleWithDefault("DR_FreqRange", "1600")},
        {"Data", userComments},
        {"TimeSignalData", userComments},
        {"TimeSignalData", longText(QStringLiteral("LabelDetails"), AccessType::LongBinary)},
        {"EnvelopeData", userComments},
        {"Direction", singleWithDefault("RCollectEnv_FRange", "255")},
        {"EnvelopeData", single("SavedSpeed")},
    };
    return columns;
}

// The names are compared case-sensitively, and any other table comes back as an unchanged copy.
Table withLastUpDateSpelling(const Table &table)
{
    Table spelled = table;
    if (spelled.name == QLatin1String("AlarmStatus"))
        for (Column &c : spelled.columns)
            if (c.name == QLatin1String("LastUpdate"))
                c.name = QStringLiteral("LastUpDate");
    return spelled;
}

Table accessForm(const Table &table)
{
    Table form = withLastUpDateSpelling(table);
    if (form.name == QLatin1String("GMEData"))
        form.columns << int32("GDLineColor") << int32("GDLabelSize") << byteFlag("GDIsLine")
                     << picture("GDPicture");
    return form;
}

Table currentAccessForm(const Table &table)
{
    Table form = accessForm(table);
    // Tables match without regard to case, so TimeSignalData gains UserComments, then
    // LabelDetails. completeRelations relays only a table whose every stored column is in this
    // list.
    for (const AddedColumn &added : addedColumns())
        if (added.table.compare(table.name, Qt::CaseInsensitive) == 0)
            form.columns << added.column;
    return form;
}

} // namespace SchemaUpgrade
