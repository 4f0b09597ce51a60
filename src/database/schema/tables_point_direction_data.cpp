// Point, Direction and Data: the measuring points, their directions and the measurements.
#include "database/schema/schema_columns.h"
#include "database/schema/schema_tables.h"

namespace Schema::Tables {

using namespace Schema::Columns;

// Point hangs under Machine through MachineID. Like Direction and Data, it is built with
// oracleUpperCase false, unlike Plant, Machine, MachDesc and NotePad.
Table point()
{
    // Here the key PointID comes first and the MachineID link second, the reverse of Machine and
    // Direction, where the parent link leads.
    QVector<Column> columns = {
        key("PointID"),
        link("MachineID"),
        text("Name", 255),
        text("lblPointSpeed", 50).sqlServerDefault("'Speed'"),
        single("Z1"),
        text("LBLZ1", 25).sqlServerDefault("'GM'"),
        int32("Z2ID"),
        single("PointSpeedCoef").sqlServerDefault("1"),
        int16("PointSpeedRef"),
    };
    // Four bearings of seven columns each.
    for (int n = 1; n <= 4; ++n) {
        // With n = 2 the loop appends BearProducer2, BearType2, BearInner2 with SQL Server default
        // 1, then CoefFTF2, CoefBSF2, CoefBPFO2 and CoefBPFI2. The four passes give 28 columns.
        const QString digit = QString::number(n);
        columns << text("BearProducer" + digit, 25)
                << text("BearType" + digit, 25)
                << byteFlag("BearInner" + digit).sqlServerDefault("1")
                << dbl("CoefFTF" + digit)
                << dbl("CoefBSF" + digit)
                << dbl("CoefBPFO" + digit)
                << dbl("CoefBPFI" + digit);
    }
    // FlagLogic keeps its column name but carries the separate spelling FlagLOGIC through
    // constraintSpelling; it is the only column in these tables that does.
    columns << treeOrder()
            << byte("FlagByte")
            << flag("FlagLogic").constraintSpelling("FlagLOGIC")
            << text("FlagKey", 255)
            << int32("FlagLong");

    // Each engine keys Point on PointID alone, and the link to Machine names machine(machineID) as
    // its Oracle reference.
    return Table{
        .name = QStringLiteral("Point"),
        .columns = columns,
        .accessIndexes = primaryIndex("PointID"),
        .sqlServerKey = SqlServerKey{"PK_Point", {"PointID"}, " ", "  "},
        .oracleKey = OracleKey{"pk_point", {"PointID"}, "orv_INDEX", "  "},
        .oracleUpperCase = false,
        .links = {Link{.column = "MachineID",
                       .parent = "Machine",
                       .accessName = "MachinePoint",
                       .accessOrder = 2,
                       .sqlServerName = "FK_Point_Machine",
                       .oracleName = "fk_pointMachine",
                       .oracleReference = "machine(machineID)"}},
    };
}

// Direction hangs under Point through PointID, with the link column first and DirectionID as the
// key on every engine.
Table direction()
{
    QVector<Column> columns = {
        link("PointID"),
        key("DirectionID"),
        text("Name", 255),
        dbl("OverallW"),
        dbl("OverallD"),
        dbl("OverallWg"),
        dbl("OverallDg"),
        byte("RSampleNos").sqlServerDefault("1"),
        byte("RTransdID").sqlServerDefault("1"),
        dbl("RFmax").sqlServerDefault("2000"),
        dbl("RResolution").sqlServerDefault("0.5"),
        int16("AlarmUnit").sqlServerDefault("1"),
        dbl("AlarmAverage").sqlServerDefault("50"),
        byteFlag("RCollectBC"),
        byteFlag("RCollectEnv"),
        byteFlag("RcollectTime"),
        treeOrder(),
    };
    // Six Single columns, NarrowAL1 to NarrowAL6, follow TreeOrder and come before the flag
    // columns.
    for (int n = 1; n <= 6; ++n)
        columns << single("NarrowAL" + QString::number(n));
    // Here FlagLogic is built with byteFlag, as in Data, whereas Plant, Machine, NotePad and Point
    // use flag.
    columns << byteFlag("FlagLogic") << byte("FlagByte") << int32("FlagLong")
            << text("FlagKey", 255);

    return Table{
        .name = QStringLiteral("Direction"),
        .columns = columns,
        .accessIndexes = primaryIndex("DirectionID"),
        .sqlServerKey = SqlServerKey{"PK_Direction", {"DirectionID"}, " ", "  "},
        .oracleKey = OracleKey{"pk_direction", {"DirectionID"}, "orv_INDEX", " ", "  "},
        .oracleUpperCase = false,
        .links = {Link{.column = "PointID",
                       .parent = "Point",
                       .accessName = "PointDirection",
                       .accessOrder = 3,
                       .sqlServerName = "FK_Direction_Point",
                       .oracleName = "fk_DIRECTIONPOINT",
                       .oracleReference = "POINT(POINTID )"}},
    };
}

// PointID is a plain int32 column that no link names, so only DirectionID ties a Data row to its
// parent.
Table data()
{
    QVector<Column> columns = {
        key("DataID"),
        link("DirectionID"),
        int32("PointID"),
        date("MeasDate"),
        date("TransDate"),
        single("Sensitivity"),
        dbl("BC"),
        text("Unit", 10),
        dbl("MeasSpeed"),
        byte("UnitCode"),
        byte("AverageCode"),
        single("BandWidth"),
        int32("NoLines"),
        single("ValuePeakMaxV"),
        single("FreqPeakMaxV"),
    };
    // The six totals are C strings turned into QString with fromLatin1. They give six Single
    // columns, TotalRMSD to TotalPeakA, in the listed order.
    for (const char *total : {"TotalRMSD", "TotalRMSV", "TotalRMSA", "TotalPeakD", "TotalPeakV",
                              "TotalPeakA"})
        columns << single(QString::fromLatin1(total));
    columns << byteFlag("BaseLine") << int32("DefectCursorType") << byteFlag("FlagLogic")
            << byte("FlagByte") << int32("FlagLong") << text("FlagKey", 255)
            << picture("Specdata");

    // Data's link is the only one in these tables that sets indexOrder, here to MeasDate; every
    // other link leaves it at its default.
    return Table{
        .name = QStringLiteral("Data"),
        .columns = columns,
        .accessIndexes = primaryIndex("DataID"),
        .sqlServerKey = SqlServerKey{"PK_Data", {"DataID"}, "", "  "},
        .oracleKey = OracleKey{"pk_data", {"DataID"}, "orv_INDEX"},
        .oracleUpperCase = false,
        .links = {Link{.column = "DirectionID",
                       .parent = "Direction",
                       .accessName = "DirectionData",
                       .accessOrder = 4,
                       .indexOrder = "MeasDate",
                       .sqlServerName = "FK_Data_Direction",
                       .oracleName = "fk_DATADIRECTION",
                       .oracleReference = "DIRECTION(DIRECTIONID )"}},
    };
}

} // namespace Schema::Tables
