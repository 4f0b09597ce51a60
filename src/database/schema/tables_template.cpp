// The four tables of a template file (Template.tp7 and other ".tp7" files). They carry the names
// and columns of the measurement database's tables, so that templates copy column by column,
// but with the template's own defaults, some other types and sizes, another column order and
// only two relations.
#include "database/schema/schema_columns.h"
#include "database/schema/schema_tables.h"

namespace Schema::Tables {

using namespace Schema::Columns;

namespace {

using T = AccessType;

// Template columns are made by field and given their MS Access default, with size 0 unless one is
// passed. For example, with("Name", T::Text, "D", 255) makes a Text column Name of size 255 with
// default D.
Col with(const QString &name, AccessType type, const QString &defaultValue, int size = 0)
{
    return field(name, type, size).accessDefault(defaultValue);
}

// Boolean defaults are written as the words False and True rather than as 0 and 1.
const QString kFalse = QStringLiteral("False");
const QString kTrue = QStringLiteral("True");
// This value is the default of the TreeOrder column of Direction, Point and Machine.
const QString kTreeOrderNew = QStringLiteral("2147480000");

// Template links carry only the MS Access name and order; no server names are set, just as
// templates declare no server keys.
Link templateLink(const QString &column, const QString &parent, const QString &name, int order)
{
    return Link{.column = column, .parent = parent, .accessName = name, .accessOrder = order};
}

// A table whose first column is autoIncrement gets a primary index on that column, and any other
// table gets no index. No server keys are declared, and columns must not be empty.
Table templateTable(const QString &name, QVector<Column> columns, QVector<Link> links)
{
    const bool keyed = columns.first().autoIncrement;
    const QString keyName = columns.first().name;
    return Table{
        .name = name,
        .columns = std::move(columns),
        .accessIndexes = keyed ? primaryIndex(keyName) : QVector<Index>{},
        .sqlServerKey = std::nullopt,
        .oracleKey = std::nullopt,
        .oracleUpperCase = false,
        .links = std::move(links),
    };
}

} // namespace

// In the template, Direction links to Point as DirectionPoint with order 1, through a PointID
// column that defaults to 0.
Table templateDirection()
{
    QVector<Column> columns = {
        field("DirectionID", T::Long).autoIncrement(),
        with("PointID", T::Long, "0"),
        with("Name", T::Text, "D", 255),
    };
    for (const char *limit : {"OverallW", "OverallD", "OverallWg", "OverallDg"})
        columns << with(QString::fromLatin1(limit), T::Single, "0");
    // Columns built with dbl in the measurement Direction, such as RFmax and RResolution, are
    // Single here.
    columns << with("RSampleNos", T::Byte, "1") << with("RTransdID", T::Byte, "1")
            << with("RFmax", T::Single, "2000") << with("RResolution", T::Single, "0.5")
            << with("AlarmUnit", T::Integer, "1") << with("AlarmAverage", T::Single, "50")
            << with("RCollectBC", T::Boolean, kFalse) << with("RCollectEnv", T::Boolean, kFalse)
            << with("RCollectTime", T::Boolean, kFalse);
    // NarrowAL1 to NarrowAL6 are each Single with default 0.
    for (int n = 1; n <= 6; ++n)
        columns << with("NarrowAL" + QString::number(n), T::Single, "0");
    // FlagKey gets the text default "0" and, since no size is passed, size 0.
    columns << with("TreeOrder", T::Long, kTreeOrderNew) << with("FlagLogic", T::Boolean, kFalse)
            << with("FlagByte", T::Byte, "0") << with("FlagLong", T::Long, "0")
            << with("FlagKey", T::Text, "0");
    return templateTable("Direction", columns,
                         {templateLink("PointID", "Point", "DirectionPoint", 1)});
}

// In the template, Point links to Machine as PointMachine with order 2.
Table templatePoint()
{
    QVector<Column> columns = {
        field("PointID", T::Long).autoIncrement(),
        with("MachineID", T::Long, "0"),
        with("Name", T::Text, "P", 255),
        with("LblPointSpeed", T::Text, "Speed", 50),
        with("Z1", T::Single, "0"),
        with("lblZ1", T::Text, "GM", 25),
        with("Z2Id", T::Long, "0"),
        with("PointSpeedCoef", T::Single, "1"),
        with("PointSpeedRef", T::Integer, "0"),
    };
    // Each bearing gives seven columns in this order, shown for n = 1: BearType1, BearProducer1,
    // CoefFTF1, CoefBSF1, CoefBPFO1, CoefBPFI1, then BearInner1 defaulting to True.
    for (int n = 1; n <= 4; ++n) {
        const QString digit = QString::number(n);
        columns << with("BearType" + digit, T::Text, "0", 25)
                << with("BearProducer" + digit, T::Text, "0", 25);
        for (const char *coef : {"CoefFTF", "CoefBSF", "CoefBPFO", "CoefBPFI"})
            columns << with(QString::fromLatin1(coef) + digit, T::Single, "0");
        columns << with("BearInner" + digit, T::Boolean, kTrue);
    }
    columns << with("FlagByte", T::Byte, "0") << with("TreeOrder", T::Long, kTreeOrderNew)
            << with("FlagLogic", T::Boolean, kFalse) << with("FlagLong", T::Long, "0")
            << with("FlagKey", T::Text, "0");
    return templateTable("Point", columns,
                         {templateLink("MachineID", "Machine", "PointMachine", 2)});
}

// MachineID is not autoIncrement, so templateTable gives MachDesc no index at all.
Table templateMachDesc()
{
    // No defaults and no relation: a description is accepted with any MachineID.
    return templateTable("MachDesc",
                         {field("MachineID", T::Long), field("Description", T::LongBinary)}, {});
}

// Machine has no link of its own here and the template holds no Plant table, so PlantID defaults
// to 0 without any relation.
Table templateMachine()
{
    QVector<Column> columns = {
        field("MachineID", T::Long).autoIncrement(),
        with("PlantID", T::Long, "0"),
        with("Name", T::Text, "M"),
        with("LblRPM", T::Text, "0", 12),
        with("ValueRPM", T::Single, "50"),
        with("LblRPMs", T::Text, "0", 12),
        with("ValueRPMs", T::Single, "1"),
        with("MachSpeedRef", T::Byte, "2"),
    };
    // With n = 4 the loop appends RefSpeedMult4 (Byte, 0), MultCoef4 (Single, 1) and LblMult4
    // defaulting to Multiply4. That default is written without the SQL quotes used by the server
    // defaults.
    for (int n = 1; n <= 5; ++n) {
        const QString digit = QString::number(n);
        columns << with("RefSpeedMult" + digit, T::Byte, "0")
                << with("MultCoef" + digit, T::Single, "1")
                << with("LblMult" + digit, T::Text, "Multiply" + digit, 12);
    }
    columns << with("ValueLF", T::Single, "50") << with("LblLF", T::Text, "LineFreq", 12)
            << with("NosOfPole", T::Integer, "1") << with("LblPPFreq", T::Text, "PP", 12)
            << with("NosOfBars", T::Integer, "1") << with("LblRBPFreq", T::Text, "RBP", 12)
            << with("BeltInCoef", T::Integer, "2") << with("DriverDia", T::Single, "10")
            << with("BeltLen", T::Single, "100") << with("LblDriverDefFreq", T::Text, "BF", 12)
            << with("Note", T::Text, "0") << with("TreeOrder", T::Long, kTreeOrderNew)
            << with("FlagLogic", T::Boolean, kFalse) << with("FlagByte", T::Byte, "0")
            << with("FlagLong", T::Long, "0") << with("FlagKey", T::Text, "0")
            << field("MachPicture", T::LongBinary);
    // The empty list leaves Machine without relations, so the template's relations are the two
    // made by templatePoint and templateDirection.
    return templateTable("Machine", columns, {});
}

} // namespace Schema::Tables
