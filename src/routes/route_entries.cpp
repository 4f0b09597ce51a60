/*
 * Writes the machine, point and direction entries of a route or filter, making the plant entry
 * when needed. AddMachineToRoute first checks that the route does not already hold the machine,
 * then runs addMachine inside inTransaction. AddPlantToRoute runs addMachine for each of the
 * plant's machines not yet held, all inside one inTransaction call. addMachine finds or makes the
 * plant entry and inserts the machine entry; addPoints then files the points and their directions,
 * each new id read back through insertEntry.
 */
#include "routes/route_entries.h"

#include "database/queries/sql_dialect.h"
#include "platform/sql/connection.h"
#include "platform/windows/prompter.h"
#include "routes/route_sql.h"
#include "shared/translation.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <limits>

namespace modDatabase {

namespace {

// Inserts one entry row and reads the id the engine gave it; nullopt when either failed.
std::optional<std::int32_t> insertEntry(Connection &connection, const QString &table,
                                        const QString &sql, const QVariantList &values)
{
    const std::optional<qint64> id =
        connection.insertReturningId(sql, values, RouteSql::oracleSequence(table));
    // An id above the 32-bit maximum is handled like a failed insert, since callers take entry ids
    // as int32.
    if (!id || *id > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*id);
}

std::optional<ResultSet> adaptedQuery(Connection &connection, const QString &sql,
                                      const QVariantList &values)
{
    return connection.prepared(AdaptSqlToDialect(sql, connection)).query(values);
}

// Whether the route holds the machine under any of its plant entries; nullopt when the read
// failed.
std::optional<bool> routeHoldsMachine(Connection &connection, std::int32_t routeId,
                                      std::int32_t machineId)
{
    const auto rows = adaptedQuery(
        connection,
        QStringLiteral("SELECT RPlant.RFID, RMachine.RMID FROM RPlant INNER JOIN RMachine ON "
                       "RPlant.RFID = RMachine.RFID WHERE RPlant.RRID = ? AND "
                       "RMachine.MachineID = ?"),
        {routeId, machineId});
    if (!rows)
        return std::nullopt;
    // Any matching row, under any plant entry of the route, counts as held.
    return !rows->isEmpty();
}

// The route's entry of a plant, made when there is none yet.
std::optional<std::int32_t> plantEntry(Connection &connection, std::int32_t routeId,
                                       std::int32_t plantId)
{
    const auto rows = adaptedQuery(connection,
                                   QStringLiteral("SELECT RPlant.RFID FROM RPlant WHERE "
                                                  "RPlant.RRID = ? AND RPlant.PlantID = ? ORDER "
                                                  "BY RPlant.RFID"),
                                   {routeId, plantId});
    if (!rows)
        return std::nullopt;
    // When the route holds several entries of the same plant, the one with the lowest RFID is
    // used.
    if (!rows->isEmpty())
        return rows->value(0, 0).toInt();
    // A new plant entry takes NewRouteEntryIndex, so it sorts after every place the user has
    // stored.
    return insertEntry(connection, QStringLiteral("RPlant"),
                       QStringLiteral("INSERT INTO RPlant (RRID, PlantID, RFIndex) VALUES (?, ?, ?)"),
                       {routeId, plantId, NewRouteEntryIndex});
}

// Enters the machine's points with their directions under a new machine entry.
bool addPoints(Connection &connection, std::int32_t machineEntryId, std::int32_t machineId,
               bool includeManualEntry)
{
    // Without includeManualEntry, points whose FlagKey is '1' are left out.
    const QString pointCondition = includeManualEntry
                                       ? QStringLiteral(" WHERE Point.MachineID = ?")
                                       : QStringLiteral(" WHERE Point.FlagKey<>'1' AND "
                                                        "Point.MachineID = ?");
    const auto points = adaptedQuery(connection,
                                     QStringLiteral("SELECT Point.PointID FROM Point")
                                         + pointCondition
                                         + QStringLiteral(" ORDER BY Point.TreeOrder, "
                                                          "Point.PointID"),
                                     {machineId});
    // Every direction of the machine in one read, each point's in their order.
    const auto directions = adaptedQuery(
        connection,
        QStringLiteral("SELECT Direction.PointID, Direction.DirectionID FROM Point INNER JOIN "
                       "Direction ON Point.PointID = Direction.PointID WHERE Point.MachineID = ? "
                       "ORDER BY Direction.TreeOrder, Direction.DirectionID"),
        {machineId});
    // Either read failing fails the whole add, and nothing is inserted for this machine.
    if (!points || !directions)
        return false;
    // Groups direction ids by point id, keeping each point's query order, so the insert loop needs
    // no read per point; directions of points left out are never looked up.
    QHash<std::int32_t, QList<std::int32_t>> directionsOfPoint;
    for (int r = 0; r < directions->size(); ++r)
        directionsOfPoint[directions->value(r, 0).toInt()] << directions->value(r, 1).toInt();

    // Prepared once and run for every direction of every point entered.
    PreparedStatement &addDirection = connection.prepared(
        QStringLiteral("INSERT INTO RDirection (RPID, DirectionID, RDSpBoolean) VALUES (?, ?, 1)"));
    // Points go in by TreeOrder, then PointID; each new point entry is included (RPSpBoolean 1),
    // and so is each of its directions.
    for (int r = 0; r < points->size(); ++r) {
        const std::int32_t pointId = points->value(r, 0).toInt();
        const auto pointEntryId = insertEntry(
            connection, QStringLiteral("RPoint"),
            QStringLiteral("INSERT INTO RPoint (RMID, PointID, RPSpBoolean) VALUES (?, ?, 1)"),
            {machineEntryId, pointId});
        // The first failed insert stops the loop; rows already inserted stay in the caller's open
        // transaction.
        if (!pointEntryId)
            return false;
        // A point without directions yields an empty list and gets no direction rows.
        for (const std::int32_t directionId : directionsOfPoint.value(pointId))
            if (!addDirection.exec({*pointEntryId, directionId}))
                return false;
    }
    return true;
}

// Files the machine under the route's entry of its plant with its points and directions, in
// the caller's transaction. The machine entry's id and the plant entry used.
struct AddedMachine {
    std::int32_t machineEntryId = 0;
    std::int32_t plantEntryId = 0;
};

std::optional<AddedMachine> addMachine(Connection &connection, std::int32_t routeId,
                                       std::int32_t machineId, std::int32_t plantId,
                                       bool includeManualEntry)
{
    // Inside one transaction, a later machine of the same plant finds the plant entry that the
    // first one made.
    const auto entry = plantEntry(connection, routeId, plantId);
    if (!entry)
        return std::nullopt;
    const auto machineEntry = insertEntry(
        connection, QStringLiteral("RMachine"),
        QStringLiteral("INSERT INTO RMachine (RFID, MachineID, RMIndex, RMSpBoolean) VALUES "
                       "(?, ?, ?, 1)"),
        {*entry, machineId, NewRouteEntryIndex});
    // A machine without points still counts as added, since addPoints then inserts nothing and
    // succeeds.
    if (!machineEntry || !addPoints(connection, *machineEntry, machineId, includeManualEntry))
        return std::nullopt;
    return AddedMachine{*machineEntry, *entry};
}

} // namespace

std::int32_t AddMachineToRoute(Connection &connection, std::int32_t routeId,
                               std::int32_t machineId, std::int32_t plantId, bool showMessage,
                               std::int32_t &plantEntryId, bool includeManualEntry)
{
    // Checked before the transaction opens; a failed read returns 0, the same as a refusal.
    const std::optional<bool> held = routeHoldsMachine(connection, routeId, machineId);
    if (!held)
        return 0;
    if (*held) {
        if (showMessage)
            prompter().message(ModShare::TranslateMessage(
                                   QStringLiteral("This machine does already exist in the route"),
                                   390)
                                   + QLatin1Char('!'),
                               MsgButtons::OK, MsgIcon::Critical, 1);
        return 0;
    }
    std::optional<AddedMachine> added;
    // The lambda's result decides inTransaction's outcome, so added is read below only after it
    // holds a value.
    if (!inTransaction(connection, [&] {
            added = addMachine(connection, routeId, machineId, plantId, includeManualEntry);
            return added.has_value();
        }))
        return 0;
    // Written only on success; on every 0 return plantEntryId keeps the caller's value.
    plantEntryId = added->plantEntryId;
    return added->machineEntryId;
}

bool AddPlantToRoute(Connection &connection, std::int32_t routeId, std::int32_t plantId,
                     std::int32_t &plantEntryId, bool includeManualEntry)
{
    // Starts from the caller's value, so a plant whose machines are all held already hands
    // plantEntryId back unchanged.
    std::int32_t usedPlantEntry = plantEntryId;
    const bool added = inTransaction(connection, [&] {
        const auto machines = adaptedQuery(
            connection,
            QStringLiteral("SELECT Machine.PlantID, Machine.MachineID FROM Machine WHERE "
                           "Machine.PlantID = ? ORDER BY Machine.TreeOrder, Machine.MachineID"),
            {plantId});
        // The machines the route holds under any plant entry are read once and skipped below
        // without a message.
        const auto held = adaptedQuery(
            connection,
            QStringLiteral("SELECT RMachine.MachineID FROM RPlant INNER JOIN RMachine ON "
                           "RPlant.RFID = RMachine.RFID WHERE RPlant.RRID = ?"),
            {routeId});
        if (!machines || !held)
            return false;
        QSet<std::int32_t> inRoute;
        for (int r = 0; r < held->size(); ++r)
            inRoute.insert(held->value(r, 0).toInt());
        // Example: plant machines 5, 6, 7 with 6 in the route: 5 and 7 are added, 5 making the
        // plant entry and 7 finding it, and usedPlantEntry takes that entry's RFID.
        for (int r = 0; r < machines->size(); ++r) {
            const std::int32_t machineId = machines->value(r, 1).toInt();
            if (inRoute.contains(machineId))
                continue;
            const auto machine =
                addMachine(connection, routeId, machineId, plantId, includeManualEntry);
            // One failed machine fails the whole call, and plantEntryId is not written.
            if (!machine)
                return false;
            usedPlantEntry = machine->plantEntryId;
        }
        return true;
    });
    if (added)
        plantEntryId = usedPlantEntry;
    return added;
}

} // namespace modDatabase
