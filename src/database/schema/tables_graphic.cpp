// GraphDatabase, GPlant, GMachine and GDirection: graphic pages and the items on them.
#include "database/schema/schema_columns.h"
#include "database/schema/schema_tables.h"

namespace Schema::Tables {

using namespace Schema::Columns;

namespace {

// What every item carries, its columns bearing the item's prefix ("GP", "GM", "GD"); the
// lower-case x of "Linex2" and the single m of "Coments" are the columns' real names.
QVector<Column> itemColumns(const QString &p)
{
    // For example, prefix GP gives GPName, GPComents, then GPLineX1, GPLinex2, GPLineY1, GPLineY2,
    // GPLabelTop and GPLabelLeft, then the back-style and Sp columns. The column order follows
    // this list.
    QVector<Column> columns = {text(p + "Name", 255), text(p + "Coments", 255)};
    for (const char *c : {"LineX1", "Linex2", "LineY1", "LineY2", "LabelTop", "LabelLeft"})
        columns << single(p + QString::fromLatin1(c));
    columns << byte(p + "BackStyle") << int32(p + "BackColor") << text(p + "SpText", 255)
            << int32(p + "SpLong") << byteFlag(p + "SpBoolean");
    return columns;
}

// What a page or item holds for the level below it (prefix of that level), and its picture.
QVector<Column> levelBelowColumns(const QString &below, const QString &pictureName)
{
    // Only the first three names take the prefix. The picture column is named whole, so
    // GraphDatabase gets GPLineColor, GPLabelSize, GPIsLine and GGPicture.
    return {int32(below + "LineColor"), int32(below + "LabelSize"), byteFlag(below + "IsLine"),
            picture(pictureName)};
}

} // namespace

Table graphDatabase()
{
    // The top level: it has no links, so the builder runs only its defaults-and-key step and never
    // a relation step for it.
    QVector<Column> columns = {
        key("GGID"),
        text("GGName", 255),
        text("GGComents", 255),
        text("GGSpText", 255),
        int32("GGSpLong"),
        byteFlag("GGSpBoolean"),
    };
    // GP is the prefix because GPlant is the level below a page.
    columns << levelBelowColumns("GP", "GGPicture");
    // The Access primary index, the SQL Server key and the Oracle key all lie on the single column
    // GGID.
    return Table{
        .name = QStringLiteral("GraphDatabase"),
        .columns = columns,
        .accessIndexes = primaryIndex("GGID"),
        .sqlServerKey = SqlServerKey{.name = "PK_GraphDatabase", .columns = {"GGID"}},
        .oracleKey = OracleKey{"pk_graf", {"GGID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {},
    };
}

Table gPlant()
{
    // Key first, then the columns linking to GraphDatabase and Plant. Each link column has the
    // same name as its parent's key, which the SQLite foreign keys require.
    QVector<Column> columns = {key("GPID"), link("GGID"), link("PlantID")};
    // The items own columns carry GP, and the columns for the machines below carry GM.
    columns << itemColumns("GP") << levelBelowColumns("GM", "GPPicture");
    // In SQLite the primary index leads with GPID, not with GGID or PlantID, so both links get
    // their own indexes, named GraphDatabaseGPlant and PlantGPLant.
    return Table{
        .name = QStringLiteral("GPlant"),
        .columns = columns,
        .accessIndexes = primaryIndex("GPID"),
        .sqlServerKey = SqlServerKey{.name = "PK_GPlant", .columns = {"GPID"}},
        .oracleKey = OracleKey{"pk_gplant", {"GPID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {Link{.column = "GGID",
                       .parent = "GraphDatabase",
                       .accessName = "GraphDatabaseGPlant",
                       .accessOrder = 7,
                       .sqlServerName = "FK_GPlant_GraphDatabase",
                       .oracleName = "fk_gplantgraf",
                       .oracleReference = "graphdatabase(ggid )"},
                  Link{.column = "PlantID",
                       .parent = "Plant",
                       .accessName = "PlantGPLant",
                       .accessOrder = 18,
                       .sqlServerName = "FK_GPlant_Plant",
                       .oracleName = "fk_gplantplant",
                       .oracleReference = "plant(plantID )"}},
    };
}

Table gMachine()
{
    // The same shape one level down: the links go to GPlant and Machine, and the level below takes
    // the GD prefix.
    QVector<Column> columns = {key("GMID"), link("GPID"), link("MachineID")};
    columns << itemColumns("GM") << levelBelowColumns("GD", "GMPicture");
    return Table{
        .name = QStringLiteral("GMachine"),
        .columns = columns,
        .accessIndexes = primaryIndex("GMID"),
        .sqlServerKey = SqlServerKey{.name = "PK_GMachine", .columns = {"GMID"}},
        .oracleKey = OracleKey{"pk_gmachine", {"GMID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {Link{.column = "GPID",
                       .parent = "GPlant",
                       .accessName = "GPlantGMachine",
                       .accessOrder = 8,
                       .sqlServerName = "FK_GMachine_GPlant",
                       .oracleName = "fk_gmachinegplant",
                       .oracleReference = "gplant(gpid )"},
                  Link{.column = "MachineID",
                       .parent = "Machine",
                       .accessName = "MachineGMachine",
                       .accessOrder = 19,
                       .sqlServerName = "FK_GMachine_Machine",
                       .oracleName = "fk_gmachinemachine",
                       .oracleReference = "machine(machineid )"}},
    };
}

Table gDirection()
{
    // Has no key column and no level-below columns. Having no index of its own, both links get
    // SQLite link indexes, and with no SQL Server key only defaults are added.
    QVector<Column> columns = {link("GMID"), link("DirectionID")};
    columns << itemColumns("GD");
    // The one Oracle text default written in the numeric form DEFAULT(0); it stores the text 0.
    for (Column &c : columns)
        if (c.name == QLatin1String("GDSpText"))
            c.oracleDefault = QStringLiteral("0");
    // The links list DirectionID before GMID, so the SQLite and SQL Server foreign-key clauses
    // come out in that order.
    return Table{
        .name = QStringLiteral("GDirection"),
        .columns = columns,
        .accessIndexes = {},
        .sqlServerKey = std::nullopt,
        .oracleKey = std::nullopt,
        .oracleUpperCase = false,
        .links = {Link{.column = "DirectionID",
                       .parent = "Direction",
                       .accessName = "DirectionGDirection",
                       .accessOrder = 20,
                       .sqlServerName = "FK_GDirection_Direction",
                       .oracleName = "GDIRECTION2DIRECTION",
                       .oracleReference = "DIRECTION(DIRECTIONID)"},
                  Link{.column = "GMID",
                       .parent = "GMachine",
                       .accessName = "GMachineGDirection",
                       .accessOrder = 9,
                       .sqlServerName = "FK_GDirection_GMachine",
                       .oracleName = "GDIRECTIONMACHINE",
                       .oracleReference = "GMACHINE(GMID)"}},
    };
}

} // namespace Schema::Tables
