// The schema description against the tables as the measurement database and template file lay
// them: order, column kinds, per-engine types and defaults, keys, indexes and links.
#include "database/schema/schema_description.h"

#include <gtest/gtest.h>
#include <map>

using namespace Schema;

namespace {

// Finds a column by table and column name and records a non-fatal failure when either is missing.
// It then returns a static empty Column, so one bad case reports itself without stopping the loop
// over the rest. Defaults to the measurement tables; template checks pass templateTables().
const Column &col(const QString &table, const QString &column,
                  const QVector<Table> &tables = measurementTables())
{
    const Table *t = findTable(tables, table);
    EXPECT_NE(t, nullptr) << table.toStdString();
    const Column *c = t ? t->column(column) : nullptr;
    EXPECT_NE(c, nullptr) << (table + "." + column).toStdString();
    static const Column none;
    return c ? *c : none;
}

QString text(const std::optional<QString> &value) { return value.value_or("<none>"); }

} // namespace

TEST(SchemaDescription, TablesInBuildOrderWithTheirColumnCounts)
{
    // The sixteen tables in build order, the same order the Oracle builder logs them; the counts
    // total 253 columns.
    const std::vector<std::pair<QString, int>> expected = {
        {"Plant", 7},         {"Machine", 40}, {"MachDesc", 2},   {"NotePad", 6},
        {"Point", 42},        {"Direction", 27}, {"Data", 28},    {"GraphDatabase", 10},
        {"GPlant", 20},       {"GMachine", 20}, {"GDirection", 15}, {"Route", 8},
        {"RPlant", 7},        {"RMachine", 7}, {"RPoint", 7},     {"RDirection", 7},
    };
    const auto &tables = measurementTables();
    ASSERT_EQ(tables.size(), int(expected.size()));
    for (int i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].name, expected[i].first);
        EXPECT_EQ(tables[i].columns.size(), expected[i].second) << expected[i].first.toStdString();
    }
}

TEST(SchemaDescription, ColumnKindsAddUpToTheTypeMapping)
{
    // Counts every column by kind. The expected counts below also sum to 253, so no column has a
    // kind outside this list.
    std::map<ColumnKind, int> kinds;
    int booleans = 0, byteFlags = 0;
    for (const Table &t : measurementTables())
        for (const Column &c : t.columns) {
            ++kinds[c.kind];
            if (c.kind == ColumnKind::Flag)
                ++(c.accessType == AccessType::Boolean ? booleans : byteFlags);
            // A text size of 0 is allowed; any other size must be one of the five lengths listed.
            if (c.kind == ColumnKind::Text && c.accessSize != 0) {
                EXPECT_TRUE(QList<int>({10, 12, 25, 50, 255}).contains(c.accessSize));
            }
        }
    // 13 keys, as many as the Access indexes checked in a later test.
    EXPECT_EQ(kinds[ColumnKind::Key], 13);
    EXPECT_EQ(kinds[ColumnKind::Int32], 59);
    EXPECT_EQ(kinds[ColumnKind::Int16], 6);
    EXPECT_EQ(kinds[ColumnKind::Int16Short], 5);
    EXPECT_EQ(kinds[ColumnKind::Byte], 13);
    EXPECT_EQ(kinds[ColumnKind::Flag], 26);
    EXPECT_EQ(booleans, 8);
    EXPECT_EQ(byteFlags, 18);
    EXPECT_EQ(kinds[ColumnKind::Single], 36);
    EXPECT_EQ(kinds[ColumnKind::Double], 35);
    EXPECT_EQ(kinds[ColumnKind::Date], 3);
    EXPECT_EQ(kinds[ColumnKind::Text], 50);
    EXPECT_EQ(kinds[ColumnKind::Picture], 5);
    EXPECT_EQ(kinds[ColumnKind::RichText], 2);
}

struct ColumnCase {
    const char *table, *column;
    const char *sqlServerType, *sqlServerDefault, *oracleType, *oracleDefault;
    AccessType accessType;
    int accessSize;
    const char *accessDefault;
};

TEST(SchemaDescription, ColumnTypesAndDefaultsPerEngine)
{
    // Oracle defaults do not follow the SQL Server ones. Text columns whose SQL Server default is
    // a label such as 'RPMs' get '0' on Oracle, and some link columns have no Oracle default while
    // SQL Server gives 0.
    const ColumnCase cases[] = {
        {"Plant", "PlantID", "[int] IDENTITY (1, 1)", "<none>", "NUMBER (11,0)", "<none>", AccessType::Long, 0, "<none>"},
        {"Plant", "TreeOrder", "[int]", "2147480000", "NUMBER (11,0)", "0", AccessType::Long, 0, "0"},
        {"Plant", "FlagLogic", "[bit]", "0", "NUMBER (1,0)", "0", AccessType::Boolean, 0, "0"},
        {"Plant", "FlagKey", "[nvarchar] (255)", "0", "VARCHAR2 (255)", "'0'", AccessType::Text, 0, "0"},
        {"Machine", "PlantID", "[int]", "0", "NUMBER (11,0)", "<none>", AccessType::Long, 0, "0"},
        {"Machine", "LblRPMs", "[nvarchar] (12)", "'RPMs'", "VARCHAR2 (12)", "'0'", AccessType::Text, 12, "0"},
        {"Machine", "ValueRPM", "[float]", "50", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"Machine", "MachSpeedRef", "[smallint]", "2", "NUMBER (6,0)", "0", AccessType::Integer, 0, "0"},
        {"Machine", "RefSpeedMult5", "[smallint]", "0", "NUMBER (3,0)", "0", AccessType::Integer, 0, "0"},
        {"Machine", "LblMult4", "[nvarchar] (12)", "'Multiply4'", "VARCHAR2 (12)", "'0'", AccessType::Text, 12, "0"},
        {"Machine", "Note", "[nvarchar] (255)", "' '", "VARCHAR2 (255)", "'0'", AccessType::Text, 255, "0"},
        {"Machine", "MachPicture", "[image]", "<none>", "LONG RAW", "<none>", AccessType::LongBinary, 0, "<none>"},
        {"MachDesc", "MachineID", "[int]", "0", "NUMBER (11,0)", "0", AccessType::Long, 0, "0"},
        {"MachDesc", "Description", "[ntext]", "<none>", "LONG", "<none>", AccessType::LongBinary, 0, "0"},
        {"NotePad", "MachineID", "[int]", "0", "NUMBER (11,0)", "<none>", AccessType::Long, 0, "0"},
        {"NotePad", "NoteDate", "[Decimal] (20,10)", "0", "NUMBER (20,10)", "0", AccessType::Double, 0, "0"},
        {"NotePad", "Notes", "[ntext]", "<none>", "LONG", "<none>", AccessType::LongBinary, 0, "<none>"},
        {"Point", "lblPointSpeed", "[nvarchar] (50)", "'Speed'", "VARCHAR2 (50)", "'0'", AccessType::Text, 50, "0"},
        {"Point", "Z1", "[real]", "0", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"Point", "PointSpeedCoef", "[real]", "1", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"Point", "BearInner3", "[bit]", "1", "NUMBER (1,0)", "0", AccessType::Byte, 0, "0"},
        {"Point", "CoefBPFI4", "[float]", "0", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"Direction", "RSampleNos", "[tinyint]", "1", "NUMBER (3,0)", "0", AccessType::Byte, 0, "0"},
        {"Direction", "RResolution", "[float]", "0.5", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"Direction", "RcollectTime", "[bit]", "0", "NUMBER (1,0)", "0", AccessType::Byte, 0, "0"},
        {"Direction", "NarrowAL6", "[real]", "0", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"Data", "DirectionID", "[int]", "0", "NUMBER (11,0)", "<none>", AccessType::Long, 0, "0"},
        {"Data", "MeasDate", "[Decimal] (20,10)", "0", "NUMBER (20,10)", "0", AccessType::Double, 0, "0"},
        {"Data", "Unit", "[nvarchar] (10)", "0", "VARCHAR2 (10)", "'0'", AccessType::Text, 10, "0"},
        {"Data", "BaseLine", "[bit]", "0", "NUMBER (1,0)", "0", AccessType::Byte, 0, "0"},
        {"Data", "Specdata", "[image]", "<none>", "LONG RAW", "<none>", AccessType::LongBinary, 0, "<none>"},
        {"GraphDatabase", "GPIsLine", "[bit]", "0", "NUMBER (1,0)", "0", AccessType::Byte, 0, "0"},
        {"GPlant", "GPLinex2", "[real]", "0", "NUMBER (38,6)", "0", AccessType::Single, 0, "0"},
        {"GMachine", "GMComents", "[nvarchar] (255)", "0", "VARCHAR2 (255)", "'0'", AccessType::Text, 255, "0"},
        {"GDirection", "GMID", "[int]", "0", "NUMBER (11,0)", "<none>", AccessType::Long, 0, "0"},
        {"GDirection", "GDSpText", "[nvarchar] (255)", "0", "VARCHAR2 (255)", "0", AccessType::Text, 255, "0"},
        {"GDirection", "GDBackStyle", "[tinyint]", "0", "NUMBER (3,0)", "0", AccessType::Byte, 0, "0"},
        {"Route", "RRSpBoolean", "[bit]", "0", "NUMBER (1,0)", "0", AccessType::Boolean, 0, "0"},
        {"RPlant", "RFSpBoolean", "[bit]", "0", "NUMBER (1,0)", "0", AccessType::Byte, 0, "0"},
        {"RMachine", "RMSpBoolean", "[bit]", "0", "NUMBER (1,0)", "<none>", AccessType::Boolean, 0, "0"},
        {"RDirection", "DirectionID", "[int]", "0", "NUMBER (11,0)", "<none>", AccessType::Long, 0, "0"},
    };
    // Each case checks one column's type and default on all three engines at once.
    for (const ColumnCase &k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.column);
        const Column &c = col(k.table, k.column);
        EXPECT_EQ(c.name, QString(k.column));
        EXPECT_EQ(c.sqlServerType, k.sqlServerType);
        EXPECT_EQ(text(c.sqlServerDefault), k.sqlServerDefault);
        EXPECT_EQ(c.oracleType, k.oracleType);
        EXPECT_EQ(text(c.oracleDefault), k.oracleDefault);
        EXPECT_EQ(c.accessType, k.accessType);
        EXPECT_EQ(c.accessSize, k.accessSize);
        EXPECT_EQ(text(c.accessDefault), k.accessDefault);
    }
}

TEST(SchemaDescription, NullabilityPerEngine)
{
    QStringList sqlServerNull, oracleNull;
    for (const Table &t : measurementTables())
        for (const Column &c : t.columns) {
            if (c.sqlServerNullable)
                sqlServerNull << t.name + "." + c.name;
            if (c.oracleNullable)
                oracleNull << t.name + "." + c.name;
        }
    // The seven long columns (pictures and long text) in build order. The lists are compared
    // whole, so their order matters too.
    const QStringList longColumns = {"Machine.MachPicture", "MachDesc.Description",
                                     "NotePad.Notes",       "Data.Specdata",
                                     "GraphDatabase.GGPicture", "GPlant.GPPicture",
                                     "GMachine.GMPicture"};
    EXPECT_EQ(sqlServerNull, longColumns);
    // Oracle also allows null in three route entry flags; the Route and RPlant flags are not among
    // them.
    const QStringList routeFlags = {"RMachine.RMSpBoolean", "RPoint.RPSpBoolean",
                                    "RDirection.RDSpBoolean"};
    EXPECT_EQ(oracleNull, longColumns + routeFlags);
}

TEST(SchemaDescription, PointSpellsFlagLogicOddlyInItsSqlServerConstraint)
{
    // The spelling belongs to the column, not to its name: the same name FlagLogic is spelled
    // differently in Point than in Plant.
    EXPECT_EQ(col("Point", "FlagLogic").sqlServerSpelling(), "FlagLOGIC");
    EXPECT_EQ(col("Plant", "FlagLogic").sqlServerSpelling(), "FlagLogic");
}

TEST(SchemaDescription, AccessPutsTheKeyFirst)
{
    // Keeps the first three columns in Access order. findTable's result is dereferenced, so each
    // table named must exist.
    const auto names = [](const QString &table) {
        QStringList list;
        for (const Column *c : accessColumnOrder(*findTable(measurementTables(), table)))
            list << c->name;
        return list.mid(0, 3);
    };
    // Index 1 is Machine, whose first described column is PlantID, yet its Access order starts
    // with MachineID.
    EXPECT_EQ(measurementTables()[1].columns[0].name, "PlantID");
    EXPECT_EQ(names("Machine"), QStringList({"MachineID", "PlantID", "Name"}));
    EXPECT_EQ(names("Direction"), QStringList({"DirectionID", "PointID", "Name"}));
    EXPECT_EQ(names("Data"), QStringList({"DataID", "DirectionID", "PointID"}));
    // GDirection's key is GMID, the column of its Access index, not DirectionID.
    EXPECT_EQ(names("GDirection"), QStringList({"GMID", "DirectionID", "GDName"}));
}

TEST(SchemaDescription, PrimaryKeysAndIndexesPerEngine)
{
    QStringList indexes, sqlServerKeys, oracleKeys;
    for (const Table &t : measurementTables()) {
        for (const Index &i : t.accessIndexes) {
            // Every Access index must be both unique and primary.
            EXPECT_TRUE(i.unique && i.primary) << i.name.toStdString();
            indexes << i.name + "(" + i.columns.join(",") + ")";
        }
        if (t.sqlServerKey)
            sqlServerKeys << t.sqlServerKey->name + "(" + t.sqlServerKey->columns.join(",") + ")";
        if (t.oracleKey)
            oracleKeys << t.oracleKey->name + "(" + t.oracleKey->columns.join(",") + ")";
    }
    EXPECT_EQ(indexes, QStringList({"PlantIDIndex(PlantID)", "MachineIDIndex(MachineID)",
                                    "PointIDIndex(PointID)", "DirectionIDIndex(DirectionID)",
                                    "DataIDIndex(DataID)", "GGIDIndex(GGID)", "GPIDIndex(GPID)",
                                    "GMIDIndex(GMID)", "RRIDIndex(RRID)", "RFIDIndex(RFID)",
                                    "RMIDIndex(RMID)", "RPIDIndex(RPID)", "RDIDIndex(RDID)"}));
    // 14 keys per engine against 13 Access indexes, because NotePad has a composite key on
    // MACHINEID and NoteDate but no Access index.
    EXPECT_EQ(sqlServerKeys.size(), 14);
    EXPECT_TRUE(sqlServerKeys.contains("PK_NotePad(MACHINEID,NoteDate)"));
    EXPECT_TRUE(sqlServerKeys.contains("PK_GraphDatabase(GGID)"));
    EXPECT_EQ(oracleKeys.size(), 14);
    EXPECT_TRUE(oracleKeys.contains("pk_graf(GGID)"));
    // Oracle's NotePad key has an empty name and upper-case column names.
    EXPECT_TRUE(oracleKeys.contains("(MACHINEID,NOTEDATE)"));   // unnamed, added by ALTER TABLE
    // Oracle keys can place their index in a separate tablespace; Plant's uses orv_index.
    EXPECT_EQ(findTable(measurementTables(), "Plant")->oracleKey->indexTablespace, "orv_index");
    // An empty gap is a value of its own here, not an absent one.
    EXPECT_EQ(findTable(measurementTables(), "Data")->sqlServerKey->gapBeforeColumns, "");
}

TEST(SchemaDescription, TwentyRelationsInBuildOrderWithTheirNamesPerEngine)
{
    struct Expected {
        const char *access, *parent, *child, *column, *sqlServer, *oracle;
    };
    const Expected expected[] = {
        {"PlantMachine", "Plant", "Machine", "PlantID", "FK_Machine_Plant", "fk_MachinePlant"},
        {"MachinePoint", "Machine", "Point", "MachineID", "FK_Point_Machine", "fk_pointMachine"},
        {"PointDirection", "Point", "Direction", "PointID", "FK_Direction_Point", "fk_DIRECTIONPOINT"},
        {"DirectionData", "Direction", "Data", "DirectionID", "FK_Data_Direction", "fk_DATADIRECTION"},
        {"MachineNotePad", "Machine", "NotePad", "MachineID", "FK_NotePad_Machine", ""},
        {"MachineMachDesc", "Machine", "MachDesc", "MachineID", "FK_MachDesc_Machine", "MachDescMachine"},
        {"GraphDatabaseGPlant", "GraphDatabase", "GPlant", "GGID", "FK_GPlant_GraphDatabase", "fk_gplantgraf"},
        {"GPlantGMachine", "GPlant", "GMachine", "GPID", "FK_GMachine_GPlant", "fk_gmachinegplant"},
        {"GMachineGDirection", "GMachine", "GDirection", "GMID", "FK_GDirection_GMachine", "GDIRECTIONMACHINE"},
        {"RouteRPlant", "Route", "RPlant", "RRID", "FK_RPlant_Route", "RPlantpoute"},
        {"RPlantRMachine", "RPlant", "RMachine", "RFID", "FK_RMachine_RPlant", "rmachineRPlant"},
        {"RMachineRPoint", "RMachine", "RPoint", "RMID", "FK_RPoint_RMachine", "RPointrmachine"},
        {"RPointRDirection", "RPoint", "RDirection", "RPID", "FK_RDirection_RPoint", "Rdirrpoint"},
        {"PlantRPLant", "Plant", "RPlant", "PlantID", "FK_RPlant_Plant", "RPlantplant"},
        {"MachineRMachine", "Machine", "RMachine", "MachineID", "FK_RMachine_Machine", "Rmachinemachine"},
        {"PointRPoint", "Point", "RPoint", "PointID", "FK_RPoint_Point", "RPointpoint"},
        {"DirectionRDirection", "Direction", "RDirection", "DirectionID", "FK_RDirection_Direction", "Rdirdir"},
        {"PlantGPLant", "Plant", "GPlant", "PlantID", "FK_GPlant_Plant", "fk_gplantplant"},
        {"MachineGMachine", "Machine", "GMachine", "MachineID", "FK_GMachine_Machine", "fk_gmachinemachine"},
        {"DirectionGDirection", "Direction", "GDirection", "DirectionID", "FK_GDirection_Direction", "GDIRECTION2DIRECTION"},
    };
    // Twenty relations in this order: the hierarchy chain, then NotePad and MachDesc, the graph
    // and route chains, then the links from route and graph tables back to the hierarchy.
    const QVector<Relation> relations = accessRelations(measurementTables());
    ASSERT_EQ(relations.size(), 20);
    for (int i = 0; i < 20; ++i) {
        const Expected &e = expected[i];
        const Relation &r = relations[i];
        SCOPED_TRACE(e.access);
        EXPECT_EQ(r.link.accessName, e.access);
        EXPECT_EQ(r.link.parent, e.parent);
        EXPECT_EQ(r.child, e.child);
        EXPECT_EQ(r.link.column, e.column);
        EXPECT_EQ(r.link.sqlServerName, e.sqlServer);
        EXPECT_EQ(r.link.oracleName, e.oracle);
        // The parent's key has the link column's name.
        EXPECT_EQ(findTable(measurementTables(), e.parent)->autoIncrementKey()->name, e.column);
        // For all 20 relations, deletes cascade in Access and Oracle, while SQL Server takes no
        // action.
        EXPECT_EQ(r.link.accessDelete, DeleteRule::Cascade);
        EXPECT_EQ(r.link.sqlServerDelete, DeleteRule::NoAction);
        EXPECT_EQ(r.link.oracleDelete, DeleteRule::Cascade);
    }
}

TEST(SchemaDescription, SqlServerForeignKeysOfAnEntryTableComeHierarchyLinkFirst)
{
    // A table's own link list has a different order from accessRelations: RPlant lists its Plant
    // link before its Route link, while RouteRPlant (9) comes before PlantRPLant (13) among the
    // relations.
    const Table *rPlant = findTable(measurementTables(), "RPlant");
    ASSERT_EQ(rPlant->links.size(), 2);
    EXPECT_EQ(rPlant->links[0].sqlServerName, "FK_RPlant_Plant");
    EXPECT_EQ(rPlant->links[1].sqlServerName, "FK_RPlant_Route");
    // Oracle references keep their own spelling, "route(rrID)".
    EXPECT_EQ(rPlant->links[1].oracleReference, "route(rrID)");
    const Table *gDirection = findTable(measurementTables(), "GDirection");
    EXPECT_EQ(gDirection->links[0].sqlServerName, "FK_GDirection_Direction");
}

TEST(SchemaDescription, OracleSpellingAndKeyObjects)
{
    // Plant's name and columns are upper-cased for Oracle, while GraphDatabase keeps its mixed
    // case; sequence and trigger names are upper case with SEQ_ and TRG_ prefixes.
    const Table *plant = findTable(measurementTables(), "Plant");
    EXPECT_EQ(plant->oracleName(), "PLANT");
    // columns[6] is the last of Plant's seven columns.
    EXPECT_EQ(plant->oracleColumnName(plant->columns[6]), "FLAGKEY");
    const Table *graph = findTable(measurementTables(), "GraphDatabase");
    EXPECT_EQ(graph->oracleName(), "GraphDatabase");
    EXPECT_EQ(oracleSequenceName(*graph), "SEQ_GRAPHDATABASE");
    EXPECT_EQ(oracleTriggerName(*graph), "TRG_GRAPHDATABASE");
    // GMachine holds GMPicture, one of the long columns; Point holds none.
    EXPECT_TRUE(findTable(measurementTables(), "GMachine")->hasLongColumn());
    EXPECT_FALSE(findTable(measurementTables(), "Point")->hasLongColumn());
}

TEST(TemplateDescription, FourTablesTwoRelationsAndTheirIndexes)
{
    // The template's four tables in its own order, each with the same column count as its
    // measurement table.
    const auto &tables = templateTables();
    ASSERT_EQ(tables.size(), 4);
    const std::vector<std::pair<QString, int>> expected = {
        {"Direction", 27}, {"Point", 42}, {"MachDesc", 2}, {"Machine", 40}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tables[i].name, expected[i].first);
        EXPECT_EQ(tables[i].columns.size(), expected[i].second);
    }
    // The template has only two relations, Direction to Point and Point to Machine, each named
    // child first; MachDesc has no index.
    const QVector<Relation> relations = accessRelations(tables);
    ASSERT_EQ(relations.size(), 2);
    EXPECT_EQ(relations[0].link.accessName, "DirectionPoint");
    EXPECT_EQ(relations[0].link.parent, "Point");
    EXPECT_EQ(relations[0].child, "Direction");
    EXPECT_EQ(relations[1].link.accessName, "PointMachine");
    EXPECT_EQ(relations[1].child, "Point");
    EXPECT_EQ(tables[0].accessIndexes[0].name, "DirectionIDIndex");
    EXPECT_TRUE(tables[2].accessIndexes.isEmpty());
    EXPECT_EQ(tables[3].accessIndexes[0].name, "MachineIDIndex");
}

TEST(TemplateDescription, ColumnTypesAndDefaults)
{
    // Template columns differ from the measurement ones. RCollectTime is Boolean here but Byte
    // there, MachSpeedRef is Byte here but Integer there, and MachDesc.MachineID has no default
    // here.
    const ColumnCase cases[] = {
        {"Direction", "Name", "", "", "", "", AccessType::Text, 255, "D"},
        {"Direction", "RCollectTime", "", "", "", "", AccessType::Boolean, 0, "False"},
        {"Direction", "TreeOrder", "", "", "", "", AccessType::Long, 0, "2147480000"},
        {"Direction", "FlagKey", "", "", "", "", AccessType::Text, 0, "0"},
        {"Point", "lblZ1", "", "", "", "", AccessType::Text, 25, "GM"},
        {"Point", "BearInner2", "", "", "", "", AccessType::Boolean, 0, "True"},
        {"MachDesc", "MachineID", "", "", "", "", AccessType::Long, 0, "<none>"},
        {"Machine", "Name", "", "", "", "", AccessType::Text, 0, "M"},
        {"Machine", "MachSpeedRef", "", "", "", "", AccessType::Byte, 0, "2"},
        {"Machine", "LblMult5", "", "", "", "", AccessType::Text, 12, "Multiply5"},
        {"Machine", "MachPicture", "", "", "", "", AccessType::LongBinary, 0, "<none>"},
    };
    for (const ColumnCase &k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.column);
        const Column &c = col(k.table, k.column, templateTables());
        EXPECT_EQ(c.name, QString(k.column));   // spelled as the template spells it
        EXPECT_EQ(c.accessType, k.accessType);
        EXPECT_EQ(c.accessSize, k.accessSize);
        EXPECT_EQ(text(c.accessDefault), k.accessDefault);
    }
    // The template orders a bearing's columns type first and ends Point with FlagByte.
    const Table *point = findTable(templateTables(), "Point");
    // Template positions: the first bearing's type at 9, its inner value at 15, and FlagByte at 37
    // of Point's 42 columns.
    EXPECT_EQ(point->columns[9].name, "BearType1");
    EXPECT_EQ(point->columns[15].name, "BearInner1");
    EXPECT_EQ(point->columns[37].name, "FlagByte");
}
