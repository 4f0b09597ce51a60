// Plant, Machine, MachDesc and NotePad: the top of the plant hierarchy.
#include "database/schema/schema_columns.h"
#include "database/schema/schema_tables.h"

namespace Schema::Tables {

using namespace Schema::Columns;

// Plant is the root of the hierarchy, so its links list is empty; it is keyed by PlantID alone in
// the MS Access primary index, the SQL Server key PK_Plant and the Oracle key pk_plant.
Table plant()
{
    // Designated initializers must follow the declaration order of Table's fields. A field added
    // here has to take its place in that order, as in every other table of these files.
    return Table{
        .name = QStringLiteral("Plant"),
        .columns = {
            key("PlantID"),
            text("Name", 255),
            treeOrder(),
            flag("FlagLogic"),
            int32("FlagLong"),
            byte("FlagByte"),
            // The one MS Access text field created without a size.
            text("FlagKey", 255).accessSize(0),
        },
        .accessIndexes = primaryIndex("PlantID"),
        .sqlServerKey = SqlServerKey{.name = "PK_Plant", .columns = {"PlantID"}},
        .oracleKey = OracleKey{"pk_plant", {"PlantID"}, "orv_index"},
        .oracleUpperCase = true,
        .links = {},
    };
}

Table machine()
{
    // The columns go in a vector because the loop below appends a repeated group in the middle.
    // The vector's order, starting with the PlantID link, is the order handed to the table.
    QVector<Column> columns = {
        link("PlantID"),
        key("MachineID"),
        text("Name", 255),
        text("LblRPM", 12).sqlServerDefault("'RPM'"),
        dbl("ValueRPM").sqlServerDefault("50"),
        text("LblRPMs", 12).sqlServerDefault("'RPMs'"),
        dbl("ValueRPMs").sqlServerDefault("1"),
        int16("MachSpeedRef").sqlServerDefault("2"),
    };
    // The loop appends five groups of three columns, fifteen in all. With n = 3 it appends
    // RefSpeedMult3, then MultCoef3 with SQL Server default 1, then LblMult3 with default
    // 'Multiply3'.
    for (int n = 1; n <= 5; ++n) {
        const QString digit = QString::number(n);
        columns << int16Short("RefSpeedMult" + digit)
                << dbl("MultCoef" + digit).sqlServerDefault("1")
                << text("LblMult" + digit, 12).sqlServerDefault("'Multiply" + digit + "'");
    }
    // SQL Server defaults are written as SQL literals: text defaults keep their single quotes, so
    // Note defaults to a single space, while numbers are written bare.
    columns << dbl("ValueLF").sqlServerDefault("50")
            << text("LblLF", 12).sqlServerDefault("'LineFreq'")
            << int16("NosOfPole").sqlServerDefault("1")
            << text("LblPPFreq", 12).sqlServerDefault("'PP'")
            << int16("NosOfBars").sqlServerDefault("1")
            << text("LblRBPFreq", 12).sqlServerDefault("'RBP'")
            << int16("BeltInCoef").sqlServerDefault("2")
            << dbl("DriverDia").sqlServerDefault("10")
            << dbl("BeltLen").sqlServerDefault("100")
            << text("LblDriverDefFreq", 12).sqlServerDefault("'BF'")
            << text("Note", 255).sqlServerDefault("' '")
            << treeOrder()
            << flag("FlagLogic")
            << byte("FlagByte")
            << int32("FlagLong")
            << text("FlagKey", 255)
            << picture("MachPicture");

    // Machine hangs under Plant through PlantID. Its primary key on all three engines is MachineID
    // alone, so PlantID serves only as the link column.
    return Table{
        .name = QStringLiteral("Machine"),
        .columns = columns,
        .accessIndexes = primaryIndex("MachineID"),
        .sqlServerKey = SqlServerKey{"PK_Machine", {"MachineID"}, " ", "  "},
        .oracleKey = OracleKey{"pk_machine", {"MachineID"}, "orv_INDEX"},
        .oracleUpperCase = true,
        .links = {Link{.column = "PlantID",
                       .parent = "Plant",
                       .accessName = "PlantMachine",
                       .accessOrder = 1,
                       .sqlServerName = "FK_Machine_Plant",
                       .oracleName = "fk_MachinePlant",
                       .oracleReference = "plant(PlantID)"}},
    };
}

// MachDesc declares no key on any engine, only its link to Machine, so nothing here limits a
// machine to one description row.
Table machDesc()
{
    return Table{
        .name = QStringLiteral("MachDesc"),
        .columns = {
            // Unlike the other link columns, Oracle gives this one DEFAULT (0).
            link("MachineID").oracleDefault("0"),
            // A LongBinary field that still gets the MS Access default "0".
            richText("Description").accessDefault("0"),
        },
        .accessIndexes = {},
        .sqlServerKey = std::nullopt,
        .oracleKey = std::nullopt,
        .oracleUpperCase = true,
        .links = {Link{.column = "MachineID",
                       .parent = "Machine",
                       .accessName = "MachineMachDesc",
                       .accessOrder = 6,
                       .sqlServerName = "FK_MachDesc_Machine",
                       .oracleName = "MachDescMachine",
                       .oracleReference = "Machine(MachineID)"}},
    };
}

// NotePad's server key pairs MachineID with NoteDate, so one machine may hold many notes but only
// one for each NoteDate value.
Table notePad()
{
    return Table{
        .name = QStringLiteral("NotePad"),
        .columns = {
            link("MachineID"),
            date("NoteDate"),
            flag("FlagLogic"),
            int32("FlagLong"),
            byte("FlagByte"),
            richText("Notes"),
        },
        // Keyed on the servers only; MS Access has neither key nor index.
        .accessIndexes = {},
        .sqlServerKey = SqlServerKey{.name = "PK_NotePad", .columns = {"MACHINEID", "NoteDate"}},
        .oracleKey = OracleKey{"", {"MACHINEID", "NOTEDATE"}, "orv_INDEX"},
        .oracleUpperCase = true,
        // Oracle has no link from NotePad to Machine.
        .links = {Link{.column = "MachineID",
                       .parent = "Machine",
                       .accessName = "MachineNotePad",
                       .accessOrder = 5,
                       .sqlServerName = "FK_NotePad_Machine"}},
    };
}

} // namespace Schema::Tables
