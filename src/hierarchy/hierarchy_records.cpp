/*
 * Adds and renames plant, machine, point and direction rows in the hierarchy tables. Each Add
 * builds an ordered list of column names and values, with translated labels and default numbers,
 * then appends the bookkeeping columns. insertRow turns that list into a parameterised INSERT and
 * reads the engine's new id inside runHierarchyChange. Each Rename counts the rows with the id
 * first and updates the name only when exactly one row matches.
 */
#include "hierarchy/hierarchy_records.h"

#include "database/schema/schema_description.h"
#include "hierarchy/hierarchy_transaction.h"
#include "platform/sql/connection.h"
#include "shared/translation.h"

#include <QPair>
#include <iterator>
#include <limits>
#include <QVector>

namespace modDatabase {

namespace {

using Columns = QVector<QPair<QString, QVariant>>;

// Flags as the engines' bit columns hold them.
const QVariant True = 1;
const QVariant False = 0;
// Text columns that should not be empty get a single space.
const QVariant OneBlank = QStringLiteral(" ");

// A translated label cut to the width of its column.
QString label(const QString &english, int number, int width = 12)
{
    // Example: a translation longer than 12 characters keeps only its first 12.
    return ModShare::TranslateMessage(english, number).left(width);
}

// The bookkeeping columns every hierarchy row starts with.
void addBookkeeping(Columns &columns, bool withFlagKey = true)
{
    columns << QPair<QString, QVariant>("TreeOrder", NewTreeOrder)
            << QPair<QString, QVariant>("FlagLogic", False)
            << QPair<QString, QVariant>("FlagByte", 0)
            << QPair<QString, QVariant>("FlagLong", 0);
    // Point passes false because it adds its own FlagKey, chosen by kind.
    if (withFlagKey)
        columns << QPair<QString, QVariant>("FlagKey", QStringLiteral("0"));
}

// The sequence whose trigger numbers a table's rows on Oracle.
QString oracleSequence(const QString &table)
{
    const Schema::Table *described = Schema::findTable(Schema::measurementTables(), table);
    // A table missing from the schema description gives an empty sequence name.
    return described ? Schema::oracleSequenceName(*described) : QString();
}

// Inserts one row with every value bound and reads the id the engine gave it, in one
// transaction: a row whose id cannot be read is rolled back, so a failed add leaves no row.
HierarchyResult insertRow(Connection &connection, const QString &table, const Columns &columns,
                          std::int32_t &newId)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    // Names, marks and values are built in step, so the Nth value binds to the Nth column. Plant's
    // six columns give "INSERT INTO Plant (Name, TreeOrder, FlagLogic, FlagByte, FlagLong,
    // FlagKey) VALUES (?, ?, ?, ?, ?, ?)".
    for (const auto &[name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    std::int32_t id = 0;
    HierarchyResult result = runHierarchyChange(connection, [&](HierarchyResult &added) {
        const std::optional<qint64> given =
            connection.insertReturningId(sql, values, oracleSequence(table));
        // An id larger than the int32 maximum counts as a failure. The message is set only when
        // the connection recorded no error of its own, so that error is kept.
        if (!given || *given > std::numeric_limits<std::int32_t>::max()) {
            if (connection.lastError().isEmpty())
                added.error = QStringLiteral("The database gave the new row no usable id.");
            return false;
        }
        id = std::int32_t(*given);
        added.done = true;
        return true;
    });
    // newId is written only on success, so the caller's variable is untouched when the add fails.
    if (result.done)
        newId = id;
    return result;
}

HierarchyResult renameRow(Connection &connection, const QString &table, const QString &idColumn,
                          std::int32_t id, const QString &name)
{
    // The id goes into the SQL as a number, while the name is bound as a parameter.
    const QString where = QStringLiteral(" WHERE %1 = %2").arg(idColumn).arg(id);
    return runHierarchyChange(connection, [&](HierarchyResult &result) {
        const auto rows = connection.query(QStringLiteral("SELECT COUNT(*) FROM ") + table + where);
        if (!rows)
            return false;
        // With zero or several matching rows, nothing is updated and done stays false.
        if (rows->value(0, 0).toInt() != 1)
            return true;
        if (!connection.exec(QStringLiteral(" UPDATE ") + table + QStringLiteral(" SET Name=?")
                                 + where,
                             {name}))
            return false;
        result.done = true;
        return true;
    });
}

} // namespace

HierarchyResult AddPlant(Connection &connection, const QString &name, std::int32_t &newId)
{
    Columns columns{{"Name", name}};
    addBookkeeping(columns);
    return insertRow(connection, QStringLiteral("Plant"), columns, newId);
}

HierarchyResult AddMachine(Connection &connection, std::int32_t plantId, const QString &name,
                           std::int32_t &newId)
{
    Columns columns{
        {"PlantID", plantId},
        {"Name", name},
        {"LblRPM", label(QStringLiteral("Primary RPM"), 391)},
        {"ValueRPM", 50},
        {"LblRPMs", label(QStringLiteral("Secondary RPM"), 392)},
        {"ValueRPMs", 1},
        {"MachSpeedRef", 2},
    };
    // The digit keeps the five labels apart, however long the translation of "Multiply" is.
    const QString multiply = label(QStringLiteral("Multiply"), 393, 11);
    for (int n = 1; n <= 5; ++n) {
        const QString digit = QString::number(n);
        columns << QPair<QString, QVariant>("RefSpeedMult" + digit, 0)
                << QPair<QString, QVariant>("MultCoef" + digit, 1)
                << QPair<QString, QVariant>("LblMult" + digit, multiply + digit);
    }
    columns << QPair<QString, QVariant>("ValueLF", 50)
            << QPair<QString, QVariant>("LblLF", label(QStringLiteral("Line Frequency"), 394))
            << QPair<QString, QVariant>("NosOfPole", 1)
            << QPair<QString, QVariant>("LblPPFreq", label(QStringLiteral("PP freq"), 395))
            << QPair<QString, QVariant>("NosOfBars", 1)
            << QPair<QString, QVariant>("LblRBPFreq", label(QStringLiteral("RBP freq"), 396))
            << QPair<QString, QVariant>("BeltInCoef", 2)
            << QPair<QString, QVariant>("DriverDia", 10)
            << QPair<QString, QVariant>("BeltLen", 100)
            << QPair<QString, QVariant>("LblDriverDefFreq", label(QStringLiteral("Belt"), 397))
            << QPair<QString, QVariant>("Note", OneBlank);
    addBookkeeping(columns);
    return insertRow(connection, QStringLiteral("Machine"), columns, newId);
}

HierarchyResult AddPoint(Connection &connection, std::int32_t machineId, const QString &name,
                         std::int32_t &newId, std::uint8_t kind)
{
    Columns columns{
        {"MachineID", machineId},
        {"Name", name},
        {"LblPointSpeed", label(QStringLiteral("Shaft speed"), 176)},
        {"Z1", 0},
        {"lblZ1", label(QStringLiteral("Gear mesh"), 398)},
        {"Z2Id", 0},
        {"PointSpeedCoef", 1},
        {"PointSpeedRef", 0},
    };
    for (int n = 1; n <= 4; ++n) {
        const QString digit = QString::number(n);
        columns << QPair<QString, QVariant>("BearProducer" + digit, OneBlank);
        // BearType1 is left out here because the kind sets it below.
        if (n > 1)
            columns << QPair<QString, QVariant>("BearType" + digit, OneBlank);
        columns << QPair<QString, QVariant>("BearInner" + digit, True);
        for (const char *coefficient : {"CoefFTF", "CoefBSF", "CoefBPFO", "CoefBPFI"}) {
            // CoefFTF2 is left out of the loop because the kind sets it below as the range top.
            if (n == 2 && qstrcmp(coefficient, "CoefFTF") == 0)
                continue;   // by kind, below
            columns << QPair<QString, QVariant>(QString::fromLatin1(coefficient) + digit, 0);
        }
    }
    // A manual-entry point keeps its unit and range in the first bearing's columns.
    struct KindColumns {
        const char *flagKey;
        QString unit;
        double rangeTop;
    };
    const KindColumns kinds[] = {{"0", QStringLiteral(" "), 0},
                                 {"1", QStringLiteral("°C"), 100},
                                 {"2", QStringLiteral("°C"), 100},
                                 {"3", QStringLiteral("RPM"), 5000}};
    // Example: kind 3 gives FlagKey "3", BearType1 "RPM" and CoefFTF2 5000. A kind of 4 or more
    // adds none of these three columns, and so no FlagKey at all.
    if (kind < std::size(kinds)) {
        columns << QPair<QString, QVariant>("FlagKey", QString::fromLatin1(kinds[kind].flagKey))
                << QPair<QString, QVariant>("BearType1", kinds[kind].unit)
                << QPair<QString, QVariant>("CoefFTF2", kinds[kind].rangeTop);
    }
    addBookkeeping(columns, false);
    return insertRow(connection, QStringLiteral("Point"), columns, newId);
}

HierarchyResult AddDirection(Connection &connection, std::int32_t pointId, const QString &name,
                             std::int32_t &newId)
{
    Columns columns{
        {"PointID", pointId},     {"Name", name},       {"OverallW", 0},
        {"OverallD", 0},          {"OverallWg", 0},     {"OverallDg", 0},
    };
    // This adds six columns, NarrowAL1 through NarrowAL6, each 0.
    for (int n = 1; n <= 6; ++n)
        columns << QPair<QString, QVariant>("NarrowAL" + QString::number(n), 0);
    columns << QPair<QString, QVariant>("RSampleNos", 8)
            << QPair<QString, QVariant>("RTransdID", 0)
            << QPair<QString, QVariant>("RFmax", 2000)
            << QPair<QString, QVariant>("RResolution", 0.5)
            << QPair<QString, QVariant>("AlarmUnit", 1)
            << QPair<QString, QVariant>("AlarmAverage", 50)
            << QPair<QString, QVariant>("RCollectBC", True)
            << QPair<QString, QVariant>("RCollectEnv", 0)
            << QPair<QString, QVariant>("RCollectTime", False);
    addBookkeeping(columns);
    return insertRow(connection, QStringLiteral("Direction"), columns, newId);
}

HierarchyResult RenamePlant(Connection &connection, std::int32_t plantId, const QString &name)
{
    return renameRow(connection, QStringLiteral("Plant"), QStringLiteral("PlantID"), plantId,
                     name);
}

HierarchyResult RenameMachine(Connection &connection, std::int32_t machineId,
                              const QString &name)
{
    return renameRow(connection, QStringLiteral("Machine"), QStringLiteral("MachineID"),
                     machineId, name);
}

HierarchyResult RenamePoint(Connection &connection, std::int32_t pointId, const QString &name)
{
    return renameRow(connection, QStringLiteral("Point"), QStringLiteral("PointID"), pointId,
                     name);
}

HierarchyResult RenameDirection(Connection &connection, std::int32_t directionId,
                                const QString &name)
{
    return renameRow(connection, QStringLiteral("Direction"), QStringLiteral("DirectionID"),
                     directionId, name);
}

} // namespace modDatabase
