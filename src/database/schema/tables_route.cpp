// Route, RPlant, RMachine, RPoint and RDirection: routes and filters and their entries.
#include "database/schema/schema_columns.h"
#include "database/schema/schema_tables.h"

namespace Schema::Tables {

using namespace Schema::Columns;

namespace {

// How an entry table keeps its SpBoolean column.
enum class EntryFlag {
    ByteFlag,            // MS Access Byte, NOT NULL with default on Oracle (RPlant)
    BooleanNullable,     // MS Access Boolean, NULL without default on Oracle
};

// The shape every entry table shares: key, route parent, hierarchy row, order column and three
// spare columns, named with the table's two-letter prefix.
QVector<Column> entryColumns(const QString &prefix, const QString &keyName, const QString &parentKey,
                             const QString &hierarchyKey, EntryFlag spFlag)
{
    // A ByteFlag entry takes byteFlag as it is; any other takes flag with no Oracle default and a
    // nullable Oracle column. Wrapping both arms in Column gives the conditional one type.
    Column spBoolean = spFlag == EntryFlag::ByteFlag
                           ? Column(byteFlag(prefix + "SpBoolean"))
                           : Column(flag(prefix + "SpBoolean").noOracleDefault().oracleNullable());
    // The key must stay first, since entryTable reads its key from the first column. For rMachine
    // this yields RMID, RFID, MachineID, RMIndex, RMSpText, RMSpLong, RMSpBoolean.
    return {key(keyName), link(parentKey), link(hierarchyKey), int32(prefix + "Index"),
            text(prefix + "SpText", 255), int32(prefix + "SpLong"), spBoolean};
}

// Only the fields given here are set, and indexOrder keeps its default, so no entry link carries
// one.
Link entryLink(const QString &column, const QString &parent, const QString &accessName,
               int accessOrder, const QString &sqlServerName, const QString &oracleName, const QString &oracleReference)
{
    return Link{.column = column,
                .parent = parent,
                .accessName = accessName,
                .accessOrder = accessOrder,
                .sqlServerName = sqlServerName,
                .oracleName = oracleName,
                .oracleReference = oracleReference};
}

// The first column is taken as the key for the MS Access index and both server keys, so columns
// must not be empty. The SQL Server key is named "PK_" plus the table name, e.g. PK_RMachine.
Table entryTable(const QString &name, QVector<Column> columns, const QString &sqlServerGapOn,
                 const QString &oracleKeyName, QVector<Link> links)
{
    // The key name is read before the initializer moves columns into the table, after which
    // columns can no longer be relied on to hold it.
    const QString keyColumn = columns.first().name;
    return Table{
        .name = name,
        .columns = std::move(columns),
        .accessIndexes = primaryIndex(keyColumn),
        .sqlServerKey = SqlServerKey{"PK_" + name, {keyColumn}, " ", sqlServerGapOn},
        .oracleKey = OracleKey{oracleKeyName, {keyColumn}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = std::move(links),
    };
}

} // namespace

// Route heads the route tree and is not built by entryColumns. It has no parent link, and RRMach,
// RRPoint and RRDir are plain integers without links.
Table route()
{
    return entryTable("Route",
                      {key("RRID"), text("RRName", 255), int32("RRMach"), int32("RRPoint"),
                       int32("RRDir"), text("RRSpText", 255), int32("RRSpLong"),
                       flag("RRSpBoolean")},
                      " ", "pk_route", {});
}

// The SQL Server foreign keys of each entry table come hierarchy link first.
Table rPlant()
{
    // RPlant takes its parent from Route through RRID and its hierarchy row from Plant through
    // PlantID. It is the only entry table whose SpBoolean is a byte flag.
    return entryTable(
        "RPlant", entryColumns("RF", "RFID", "RRID", "PlantID", EntryFlag::ByteFlag), " ",
        "pk_rplant",
        {entryLink("PlantID", "Plant", "PlantRPLant", 14, "FK_RPlant_Plant", "RPlantplant",
              "plant(plantID)"),
         entryLink("RRID", "Route", "RouteRPlant", 10, "FK_RPlant_Route", "RPlantpoute", "route(rrID)")});
}

// Each entry table's parent is the entry table above it, here RPlant through RFID, just as Machine
// hangs under Plant.
Table rMachine()
{
    return entryTable(
        "RMachine",
        entryColumns("RM", "RMID", "RFID", "MachineID", EntryFlag::BooleanNullable), " ",
        "pk_rmachine",
        {entryLink("MachineID", "Machine", "MachineRMachine", 15, "FK_RMachine_Machine",
              "Rmachinemachine", "machine(machineID)"),
         entryLink("RFID", "RPlant", "RPlantRMachine", 11, "FK_RMachine_RPlant", "rmachineRPlant",
              "rplant(rfID)")});
}

// RPoint hangs under RMachine through RMID and names a Point row through PointID.
Table rPoint()
{
    return entryTable(
        "RPoint", entryColumns("RP", "RPID", "RMID", "PointID", EntryFlag::BooleanNullable), "  ",
        "pk_rpoint",
        {entryLink("PointID", "Point", "PointRPoint", 16, "FK_RPoint_Point", "RPointpoint",
              "point(pointID)"),
         entryLink("RMID", "RMachine", "RMachineRPoint", 12, "FK_RPoint_RMachine", "RPointrmachine",
              "rmachine(rmID)")});
}

// RDirection hangs under RPoint through RPID and names a Direction row through DirectionID.
Table rDirection()
{
    return entryTable(
        "RDirection",
        entryColumns("RD", "RDID", "RPID", "DirectionID", EntryFlag::BooleanNullable), "  ",
        "pk_rdirection",
        {entryLink("DirectionID", "Direction", "DirectionRDirection", 17, "FK_RDirection_Direction",
              "Rdirdir", "direction(directionID)"),
         entryLink("RPID", "RPoint", "RPointRDirection", 13, "FK_RDirection_RPoint", "Rdirrpoint",
              "rpoint(rpID)")});
}

} // namespace Schema::Tables
