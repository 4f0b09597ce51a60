/*
 * Builds the list of what one machine can show as a trend. FillDirectionsWithData resets the
 * list's columns and sort, then calls addDirections and addPoints. addDirections runs the
 * statement built by DirectionsWithDataSql and adds a "D" row for each direction. addPoints adds
 * an "H", "T" or "Z" row for each flagged point. Every row gets a machine\point path (plus
 * \direction for directions) and its point's TreeOrder as text in the hidden column, which the
 * list sorts as a number. Both add steps run even when the first fails, and the result is false if
 * either failed.
 */
#include "measurements/directions_with_data.h"

#include "database/queries/sql_dialect.h"
#include "platform/sql/connection.h"
#include "platform/vb/vb_numbers.h"
#include "platform/views/list_items.h"
#include "shared/busy_pointer.h"
#include "shared/translation.h"

#include <stdexcept>

namespace modDatabase {

namespace {

// Data rows are joined in, so a direction with many measurements comes back once per measurement;
// the GROUP BY below folds them into one row. It lists every selected column, plus the IDs and
// TreeOrder, so the HAVING on MachineID and the ORDER BY can use them.
const QString DirectionSelect = QStringLiteral(
    " SELECT  Machine.Name AS MName,  Point.Name AS PName, Point.TreeOrder AS PTreeOrder,  "
    "Direction.DirectionID, Direction.Name AS DName ");
const QString DirectionGrouping = QStringLiteral(
    " GROUP BY Machine.MachineID, Machine.Name, Machine.TreeOrder, Point.PointID, Point.Name, "
    "Point.TreeOrder, Direction.DirectionID, Direction.Name, Direction.TreeOrder ");
// The route grouping also holds the route tables' IDs and indexes. This lets the HAVING filter on
// RMachine.MachineID and RPlant.RRID and lets the rows be ordered by RPIndex and RDIndex.
const QString RouteSelect = QStringLiteral(
    " SELECT Machine.Name AS MName, Point.Name AS PName, Point.TreeOrder AS PTreeOrder, "
    "Direction.Name AS DName, Direction.DirectionID ");
const QString RouteGrouping = QStringLiteral(
    " GROUP BY Machine.Name, Point.Name, Point.TreeOrder, Direction.Name, Direction.DirectionID, "
    "RMachine.MachineID, RPlant.RRID, RPoint.RPIndex, RPoint.RPID, RDirection.RDIndex, "
    "RDirection.RDID ");

// The text of a point's order as the hidden column holds it; the column sorts it as a number.
QString orderText(const ResultSet &rows, int row)
{
    // The value is read as a whole number and written back as digits, so the hidden column gets
    // plain number text for its numeric sort.
    return QString::number(rows.value(row, QStringLiteral("PTreeOrder")).toLongLong());
}

// Joins names with backslashes. For example, machine "Pump", point "P1" and direction "H" give
// "Pump\P1\H", or "Pump\P1" when withDirection is false.
QString pathText(const ResultSet &rows, int row, bool withDirection)
{
    QString text = rows.value(row, QStringLiteral("MName")).toString() + QLatin1Char('\\')
                   + rows.value(row, QStringLiteral("PName")).toString();
    if (withDirection)
        text += QLatin1Char('\\') + rows.value(row, QStringLiteral("DName")).toString();
    return text;
}

// False only when the statement fails, and then no direction row is added. A row's order text is
// set only when the list accepted the row.
bool addDirections(Connection &connection, ListItems &list, std::int32_t machineId, std::int32_t routeId)
{
    const auto rows = connection.query(DirectionsWithDataSql(connection.isOracle(), machineId, routeId));
    if (!rows)
        return false;
    for (int i = 0; i < rows->size(); ++i) {
        // DirectionID 42 gives the key "D42".
        const QString key = QStringLiteral("D") + QString::number(rows->value(i, QStringLiteral("DirectionID")).toInt());
        if (list.add(key, pathText(*rows, i, true), TrendItemPicture::Direction))
            list.setSubItem(key, TreeOrderColumn, orderText(*rows, i));
    }
    return true;
}

// AdaptSqlToDialect can throw invalid_argument; that is turned into false with no point rows
// added. Points with FlagKey '0' are left out by the statement itself.
bool addPoints(Connection &connection, ListItems &list, std::int32_t machineId)
{
    QString sql;
    try {
        sql = AdaptSqlToDialect(
            QStringLiteral(" SELECT Machine.Name AS MName, Point.Name AS PName, Point.PointID, Point.FlagKey, "
                           "Machine.MachineID, Point.TreeOrder AS PTreeOrder  FROM Machine INNER JOIN Point "
                           "ON Machine.MachineID = Point.MachineID  WHERE Point.FlagKey<>'0' AND "
                           "Machine.MachineID=")
                + VB::sqlNumber(machineId),
            connection);
    } catch (const std::invalid_argument &) {
        return false;
    }
    const auto rows = connection.query(sql);
    if (!rows)
        return false;
    for (int i = 0; i < rows->size(); ++i) {
        // Trimmed, so that padded flag text still matches "1", "2" or "3".
        const QString kind = rows->value(i, QStringLiteral("FlagKey")).toString().trimmed();
        QString letter;
        int picture = 0;
        if (kind == QLatin1String("1")) {
            letter = QStringLiteral("H");
            picture = TrendItemPicture::ManualEntryPoint;
        } else if (kind == QLatin1String("2")) {
            letter = QStringLiteral("T");
            picture = TrendItemPicture::TemperaturePoint;
        } else if (kind == QLatin1String("3")) {
            letter = QStringLiteral("Z");
            picture = TrendItemPicture::SpeedPoint;
        } else {
            // Any other flag value gets no row.
            continue;
        }
        // For example, FlagKey "2" and PointID 7 give the key "T7".
        const QString key = letter + QString::number(rows->value(i, QStringLiteral("PointID")).toInt());
        if (list.add(key, pathText(*rows, i, false), picture))
            list.setSubItem(key, TreeOrderColumn, orderText(*rows, i));
    }
    return true;
}

} // namespace

// Picks one of four statements: with or without a route, each in Oracle comma-join form or nested
// INNER JOIN form. With a route, only directions whose RDirection.RDSpBoolean is not 0 are kept.
QString DirectionsWithDataSql(bool oracle, std::int32_t machineId, std::int32_t routeId)
{
    const QString machine = VB::sqlNumber(machineId);
    // A routeId of 0 means no route, so the route tables are not joined.
    if (routeId == 0) {
        const QString from =
            oracle ? QStringLiteral(" FROM Machine ,Point ,Direction, Data   WHERE Point.PointID = Direction.PointID "
                                    "AND Machine.MachineID = Point.MachineID AND Direction.DirectionID = "
                                    "Data.DirectionID ")
                   : QStringLiteral(" FROM (Machine INNER JOIN (Point INNER JOIN Direction ON Point.PointID = "
                                    "Direction.PointID) ON Machine.MachineID = Point.MachineID) INNER JOIN Data ON "
                                    "Direction.DirectionID = Data.DirectionID ");
        // Machine 5 ends in "HAVING Machine.MachineID= 5". Rows are ordered by point and direction
        // TreeOrder, with the IDs breaking ties.
        return DirectionSelect + from + DirectionGrouping + QStringLiteral(" HAVING Machine.MachineID= ") + machine
               + QStringLiteral(" ORDER BY  Point.TreeOrder, Point.PointID , Direction.TreeOrder, "
                                "Direction.DirectionID ");
    }
    const QString from =
        oracle ? QStringLiteral(" FROM RPlant , RPoint , Machine , Point , Direction , Data , RDirection , RMachine "
                                " WHERE Direction.DirectionID = Data.DirectionID AND Point.PointID = "
                                "Direction.PointID AND Machine.MachineID = Point.MachineID AND "
                                "Direction.DirectionID = RDirection.DirectionID AND Point.PointID = "
                                "RPoint.PointID AND RPoint.RPID = RDirection.RPID AND RMachine.RMID = "
                                "RPoint.RMID AND Machine.MachineID = RMachine.MachineID AND RPlant.RFID = "
                                "RMachine.RFID AND RDirection.RDSpBoolean <> 0 ")
               : QStringLiteral(" FROM RPlant INNER JOIN ((RPoint INNER JOIN ((Machine INNER JOIN (Point INNER "
                                "JOIN (Direction INNER JOIN Data ON Direction.DirectionID = Data.DirectionID) ON "
                                "Point.PointID = Direction.PointID) ON Machine.MachineID = Point.MachineID) "
                                "INNER JOIN RDirection ON Direction.DirectionID = RDirection.DirectionID) ON "
                                "(Point.PointID = RPoint.PointID) AND (RPoint.RPID = RDirection.RPID)) INNER JOIN "
                                "RMachine ON (RMachine.RMID = RPoint.RMID) AND (Machine.MachineID = "
                                "RMachine.MachineID)) ON RPlant.RFID = RMachine.RFID  Where "
                                "RDirection.RDSpBoolean <> 0 ");
    // With a route, the order is the route's point and direction indexes, with RPID and RDID
    // breaking ties.
    return RouteSelect + from + RouteGrouping + QStringLiteral(" HAVING RMachine.MachineID = ") + machine
           + QStringLiteral(" And RPlant.RRID = ") + VB::sqlNumber(routeId)
           + QStringLiteral("  ORDER BY RPoint.RPIndex, RPoint.RPID, RDirection.RDIndex, RDirection.RDID");
}

bool FillDirectionsWithData(Connection &connection, ListItems &list, double listWidthTwips,
                            std::int32_t machineId, std::int32_t routeId)
{
    // A machine with many measured directions takes a moment to group.
    const BusyPointer busy;
    list.setImageList(QStringLiteral("ImageListTree"));
    list.clear();
    list.clearColumns();
    // The visible column takes 0.9 of the given width; the order column is added with width 0.
    list.addColumn(ModShare::TranslateMessage(QStringLiteral("Selected directions"), 403), listWidthTwips * 0.9);
    // The points' order compared as numbers: a point at order 10 comes after one at 9.
    list.addColumn({QStringLiteral("Order"), 0, ListAlignment::Left, ListSort::Number});
    // The sort is set on the hidden order column before any row is added.
    list.setSort(TreeOrderColumn, Qt::AscendingOrder, true);
    // MachineID 0 leaves the list empty but with its columns and sort set, and counts as success.
    if (machineId == 0)
        return true;
    // Both results are stored before being combined, so points are still listed when the
    // directions statement failed.
    const bool directions = addDirections(connection, list, machineId, routeId);
    const bool points = addPoints(connection, list, machineId);
    // Selects the first row the list holds, if any.
    if (list.rowCount() > 0)
        list.select(list.rowAt(0).key());
    return directions && points;
}

} // namespace modDatabase
