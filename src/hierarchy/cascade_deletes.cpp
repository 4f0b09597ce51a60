#include "hierarchy/cascade_deletes.h"

#include "database/schema/busy_pointer.h"
#include "hierarchy/hierarchy_transaction.h"
#include "platform/connection.h"

namespace modDatabase {

namespace {

// One level of the hierarchy: its table and key, the column that links it to the level above,
// and the tables whose rows refer to its items by the key and go with them.
struct Level {
    const char *table;
    const char *key;
    const char *parentColumn;   // null for the top level
    QStringList referring;
};

enum LevelIndex { PlantLevel, MachineLevel, PointLevel, DirectionLevel };

// A direction's measurements go with it: the spectra, the time signals (those of a spectrum's
// date and the ones without a spectrum alike) and the envelope values.
const Level Levels[] = {
    {"Plant", "PlantID", nullptr, {"RPlant", "GPlant"}},
    {"Machine", "MachineID", "PlantID", {"RMachine", "GMachine", "NotePad", "MachDesc"}},
    {"Point", "PointID", "MachineID", {"MEData", "RPoint"}},
    {"Direction", "DirectionID", "PointID",
     {"Data", "TimeSignalData", "EnvelopeData", "GDirection", "RDirection"}},
};

QString latin(const char *text) { return QString::fromLatin1(text); }

// The condition on the key of a level that selects the items below the deleted one: "= ?" at
// its own level, a subquery through the levels between further down. Every statement of a
// delete binds the one id.
QString itemsOf(int level, int top)
{
    if (level == top)
        return QStringLiteral(" = ?");
    const Level &l = Levels[level];
    return QStringLiteral(" IN (SELECT ") + latin(l.key) + QStringLiteral(" FROM ") + latin(l.table)
           + QStringLiteral(" WHERE ") + latin(l.parentColumn) + itemsOf(level - 1, top)
           + QLatin1Char(')');
}

// Deletes the item of level `top` with everything below it, one statement per table: the
// lowest level first, each level's referring rows before its own rows. `deleted` tells whether
// the item's own row was there.
bool deleteFrom(Connection &connection, int top, std::int32_t id, bool &deleted)
{
    const QVariantList bound{id};
    for (int level = DirectionLevel; level >= top; --level) {
        const Level &l = Levels[level];
        const QString items = itemsOf(level, top);
        for (const QString &table : l.referring)
            if (!connection.exec(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                                     + latin(l.key) + items,
                                 bound))
                return false;
        if (level > top) {
            if (!connection.exec(QStringLiteral("DELETE FROM ") + latin(l.table)
                                     + QStringLiteral(" WHERE ") + latin(l.parentColumn)
                                     + itemsOf(level - 1, top),
                                 bound))
                return false;
            continue;
        }
        const std::optional<ResultSet> count = connection.query(
            QStringLiteral("SELECT COUNT(*) FROM ") + latin(l.table) + QStringLiteral(" WHERE ")
                + latin(l.key) + items,
            bound);
        if (!count
            || !connection.exec(QStringLiteral("DELETE FROM ") + latin(l.table)
                                    + QStringLiteral(" WHERE ") + latin(l.key) + items,
                                bound))
            return false;
        deleted = count->value(0, 0).toInt() == 1;
    }
    return true;
}

HierarchyResult deleteWhole(Connection &connection, std::int32_t id, int top)
{
    BusyPointer busy;
    return runHierarchyChange(connection, [&](HierarchyResult &result) {
        return deleteFrom(connection, top, id, result.done);
    });
}

} // namespace

HierarchyResult DeletePlant(Connection &connection, std::int32_t plantId)
{
    return deleteWhole(connection, plantId, PlantLevel);
}

HierarchyResult DeleteMachine(Connection &connection, std::int32_t machineId)
{
    return deleteWhole(connection, machineId, MachineLevel);
}

HierarchyResult DeletePoint(Connection &connection, std::int32_t pointId)
{
    return deleteWhole(connection, pointId, PointLevel);
}

HierarchyResult DeleteDirection(Connection &connection, std::int32_t directionId)
{
    return deleteWhole(connection, directionId, DirectionLevel);
}

bool DeletePointInOpenTransaction(Connection &connection, std::int32_t pointId, bool &deleted)
{
    deleted = false;
    return deleteFrom(connection, PointLevel, pointId, deleted);
}

} // namespace modDatabase
