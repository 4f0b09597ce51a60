#include "hierarchy/tree_loading.h"

#include "database/connection/sql_dialect.h"
#include "database/schema/busy_pointer.h"
#include "hierarchy/tree_node_key.h"
#include "measurements/tree_alarm_icons.h"
#include "platform/keyed_tree.h"
#include "platform/sql_connection.h"
#include "shell/globals.h"
#include "shell/translation.h"

namespace modDatabase {

namespace {

constexpr int PlantImage = 3;
constexpr int MachineImage = 4;
constexpr int DirectionImage = 6;
// One first try and one more after each re-open of the main connection.
constexpr int MaxReopens = 3;

QString number(std::int32_t id) { return QString::number(id); }

void reopenMainConnection()
{
    std::unique_ptr<Connection> &main = globals().MainConnection;
    if (!main)
        return;
    const ServerKind kind = main->kind();
    const QString text = main->connectionText();
    if (main->isOpen())
        main->close();
    QString error;
    std::unique_ptr<Connection> fresh;
    if (kind == ServerKind::MsAccess)
        fresh = SqlConnection::openSqlite(text, &error);
    else
        fresh = SqlConnection::openOdbc(kind, text, &error);
    if (fresh)
        main = std::move(fresh);
}

std::function<void()> &reopener()
{
    static std::function<void()> reopen = reopenMainConnection;
    return reopen;
}

QString plantStatement(std::int32_t routeId)
{
    if (routeId == 0)
        return QStringLiteral(" SELECT Plant.PlantID, Plant.Name, Plant.FlagAlarm  ")
               + QStringLiteral(" From Plant ")
               + QStringLiteral(" ORDER BY Plant.TreeOrder, Plant.PlantID ");
    return QStringLiteral(" SELECT Plant.PlantID, Plant.Name, Plant.FlagAlarm  ")
           + QStringLiteral(" FROM Plant INNER JOIN RPlant ON Plant.PlantID = RPlant.PlantID ")
           + QStringLiteral(" WHERE RPlant.RRID=") + number(routeId)
           + QStringLiteral(" ORDER BY RPlant.RFIndex, RPlant.RFID");
}

QString machineStatement(std::int32_t plantId, std::int32_t routeId)
{
    const QString columns = QStringLiteral(
        " SELECT Machine.MachineID, Machine.PlantID, Machine.Name, Machine.FlagAlarm ");
    if (routeId == 0)
        return columns + QStringLiteral(" From Machine ")
               + QStringLiteral(" WHERE Machine.PlantID = ") + number(plantId)
               + QStringLiteral(" ORDER BY Machine.TreeOrder, Machine.MachineID ");
    return columns
           + QStringLiteral(" FROM Machine INNER JOIN (RPlant INNER JOIN RMachine ON RPlant.RFID "
                            "= RMachine.RFID) ON Machine.MachineID = RMachine.MachineID ")
           + QStringLiteral(" Where RPlant.RRID =") + number(routeId)
           + QStringLiteral(" And Machine.plantID =") + number(plantId)
           + QStringLiteral(" ORDER BY RMachine.RMIndex, RMachine.RMID");
}

// The route variant names the point's own columns: the six joined tables share Name, FlagKey,
// PointID and MachineID, and a bare * would let another table's Name come first.
QString pointStatement(std::int32_t machineId, std::int32_t routeId)
{
    if (routeId == 0)
        return QStringLiteral(" SELECT * ") + QStringLiteral(" From Point ")
               + QStringLiteral(" WHERE MachineID = ") + number(machineId)
               + QStringLiteral(" ORDER BY TreeOrder, PointID ");
    return QStringLiteral(" SELECT Point.PointID, Point.MachineID, Point.Name, Point.FlagKey ")
           + QStringLiteral(
               " FROM (RPlant INNER JOIN (((Plant INNER JOIN Machine ON Plant.PlantID = "
               "Machine.PlantID) INNER JOIN Point ON Machine.MachineID = Point.MachineID) INNER "
               "JOIN RMachine ON Machine.MachineID = RMachine.MachineID) ON (Plant.PlantID = "
               "RPlant.PlantID) AND (RPlant.RFID = RMachine.RFID)) INNER JOIN RPoint ON "
               "(RMachine.RMID = RPoint.RMID) AND (Point.PointID = RPoint.PointID) ")
           + QStringLiteral(" WHERE RPlant.RRID= ") + number(routeId)
           + QStringLiteral("  AND Point.MachineID=") + number(machineId)
           + QStringLiteral(" ORDER BY RPoint.RPIndex, RPoint.RPID");
}

QString directionStatement(std::int32_t pointId, std::int32_t routeId)
{
    const QString columns = QStringLiteral(
        "SELECT  Direction.DirectionID, Direction.Name, Direction.PointID, Direction.FlagAlarm ");
    if (routeId == 0)
        return columns + QStringLiteral(" From Direction ")
               + QStringLiteral(" WHERE PointID = ") + number(pointId)
               + QStringLiteral(" ORDER BY TreeOrder, DirectionID ");
    return columns
           + QStringLiteral(
               " FROM Direction INNER JOIN (((RPlant INNER JOIN RMachine ON RPlant.RFID = "
               "RMachine.RFID) INNER JOIN RPoint ON RMachine.RMID = RPoint.RMID) INNER JOIN "
               "RDirection ON RPoint.RPID = RDirection.RPID) ON Direction.DirectionID = "
               "RDirection.DirectionID ")
           + QStringLiteral(" WHERE RDirection.RDSpBoolean <> 0 AND RPlant.RRID = ")
           + number(routeId) + QStringLiteral("  And Direction.PointId =") + number(pointId)
           + QStringLiteral(" ORDER BY RDirection.RDIndex, RDirection.RDID");
}

// Columns are read by their place in the select list where the statement names them: over a
// join SQLite may hand a column back under a decorated name ("MachineID:1").
struct PlantColumns { enum { PlantID, Name }; };
struct MachineColumns { enum { MachineID, PlantID, Name }; };
struct DirectionPlaces {
    int directionId, name, pointId;
};
constexpr DirectionPlaces FillDirectionColumns{0, 1, 2};
constexpr DirectionPlaces RefillDirectionColumns{1, 2, 0};

// An id column of a row as a 32-bit id; 0 when it is Null or not a number.
std::int32_t idAt(const ResultSet &rows, int row, int column)
{
    bool ok = false;
    const int id = rows.value(row, column).toInt(&ok);
    return ok ? id : 0;
}

// The point's own columns: by name from the single-table statement, by place from the route
// statement, which names them in this order.
struct PointRow {
    std::int32_t pointId, machineId;
    QString name, flagKey;
};

PointRow pointAt(const ResultSet &rows, int row, bool fromRoute)
{
    const auto column = [&](int place, const char *name) {
        return fromRoute ? place : rows.columnIndex(QString::fromLatin1(name));
    };
    return {idAt(rows, row, column(0, "PointID")), idAt(rows, row, column(1, "MachineID")),
            rows.value(row, column(2, "Name")).toString(),
            rows.value(row, column(3, "FlagKey")).toString()};
}

std::optional<ResultSet> openAdapted(Connection &connection, const QString &sql)
{
    return connection.query(AdaptSqlToDialect(sql, connection));
}

// Adds each direction row under its "S" node; points of other kinds have none, so the adds
// under them are refused by the tree.
void addDirections(KeyedTree &tree, const ResultSet &rows, DirectionPlaces places)
{
    for (int r = 0; r < rows.size(); ++r)
        tree.add(MakeTreeNodeKey(QLatin1Char('S'), idAt(rows, r, places.pointId)),
                 MakeTreeNodeKey(QLatin1Char('D'), idAt(rows, r, places.directionId)),
                 rows.value(r, places.name).toString(), DirectionImage);
}

} // namespace

void SetMainConnectionReopener(std::function<void()> reopen)
{
    reopener() = reopen ? std::move(reopen) : std::function<void()>(reopenMainConnection);
}

void FillTreePlants(Connection &connection, KeyedTree &tree, const QString &rootText,
                    std::int32_t routeId, const QString &routeName)
{
    const QString sql = plantStatement(routeId);
    BusyPointer busy;
    tree.setImageList(QStringLiteral("ImageListTree"));
    tree.clear();

    Connection *current = &connection;
    std::optional<ResultSet> plants = openAdapted(*current, sql);
    for (int reopens = 0; !plants && reopens < MaxReopens; ++reopens) {
        const bool givenIsMain = current == globals().MainConnection.get();
        reopener()();
        if (givenIsMain) {
            current = globals().MainConnection.get();
            if (!current)
                break;
        }
        plants = openAdapted(*current, sql);
    }

    QString text = routeId == 0 ? rootText : rootText + QStringLiteral(" - ") + routeName;
    if (!plants)
        text = ModShare::TranslateMessage(QStringLiteral("No connection to"), 402)
               + QLatin1Char(' ') + text;
    const QString root = QStringLiteral("R");
    tree.add({}, root, text, routeId == 0 ? DatabaseRootImage : RouteRootImage);
    tree.select(root);
    if (plants) {
        for (int r = 0; r < plants->size(); ++r) {
            const QString key =
                MakeTreeNodeKey(QLatin1Char('I'), idAt(*plants, r, PlantColumns::PlantID));
            if (tree.add(root, key, plants->value(r, PlantColumns::Name).toString(),
                         PlantImage)
                == KeyedTreeAdd::Added) {
                tree.ensureVisible(key);
                tree.setChildrenPending(key, true);
            }
        }
    }
    if (current)
        RefreshTreeAlarmIcons(*current, tree);
}

void FillTreeMachines(Connection &connection, KeyedTree &tree, std::int32_t plantId,
                      std::int32_t routeId)
{
    if (plantId == 0 || tree.selectedChildCount() > 0)
        return;
    BusyPointer busy;
    if (const auto machines = openAdapted(connection, machineStatement(plantId, routeId))) {
        for (int r = 0; r < machines->size(); ++r) {
            const QString key =
                MakeTreeNodeKey(QLatin1Char('M'), idAt(*machines, r, MachineColumns::MachineID));
            if (tree.add(MakeTreeNodeKey(QLatin1Char('I'),
                                         idAt(*machines, r, MachineColumns::PlantID)),
                         key, machines->value(r, MachineColumns::Name).toString(), MachineImage)
                == KeyedTreeAdd::Added)
                tree.setChildrenPending(key, true);
        }
        // The plant's machines are all there now, even when it has none.
        tree.setChildrenPending(MakeTreeNodeKey(QLatin1Char('I'), plantId), false);
    }
    RefreshTreeAlarmIcons(connection, tree);
}

void FillTreePoints(Connection &connection, KeyedTree &tree, std::int32_t machineId,
                    std::int32_t routeId)
{
    if (machineId == 0 || tree.selectedChildCount() > 0)
        return;
    BusyPointer busy;
    if (const auto points = openAdapted(connection, pointStatement(machineId, routeId))) {
        for (int r = 0; r < points->size(); ++r) {
            const PointRow point = pointAt(*points, r, routeId != 0);
            const QChar letter = PointKeyLetter(point.flagKey);
            tree.add(MakeTreeNodeKey(QLatin1Char('M'), point.machineId),
                     MakeTreeNodeKey(letter, point.pointId), point.name,
                     TreeImage(letter, 0).value_or(0));
            if (const auto directions =
                    openAdapted(connection, directionStatement(point.pointId, routeId)))
                addDirections(tree, *directions, FillDirectionColumns);
        }
        tree.setChildrenPending(MakeTreeNodeKey(QLatin1Char('M'), machineId), false);
    }
    RefreshTreeAlarmIcons(connection, tree);
}

void RefillDirectionNodes(Connection &connection, std::int32_t pointId, KeyedTree &tree)
{
    const QString sql = QStringLiteral(" SELECT PointID,DirectionID,Name ")
                        + QStringLiteral(" FROM Direction ")
                        + QStringLiteral(" WHERE Direction.PointID = ") + number(pointId)
                        + QStringLiteral("   ORDER BY Direction.TreeOrder, Direction.DirectionID");
    if (const auto directions = connection.query(sql))
        addDirections(tree, *directions, RefillDirectionColumns);
}

bool HasLowerLevels(Connection &connection, const QString &key)
{
    const std::optional<TreeNodeKey> node = ParseTreeNodeKey(key);
    if (!node)
        return true;
    const QVariantList id{node->id};
    QStringList probes;
    switch (node->letter.unicode()) {
    case 'R':
        probes << QStringLiteral("SELECT COUNT(*) FROM Plant");
        break;
    case 'I':
        probes << QStringLiteral("SELECT COUNT(*) FROM Machine WHERE PlantID = ?");
        break;
    case 'M':
        probes << QStringLiteral("SELECT COUNT(*) FROM Point WHERE MachineID = ?");
        break;
    case 'D':
        probes << QStringLiteral("SELECT COUNT(*) FROM Data WHERE DirectionID = ?")
               << QStringLiteral("SELECT COUNT(*) FROM TimeSignalData WHERE DirectionID = ?")
               << QStringLiteral("SELECT COUNT(*) FROM EnvelopeData WHERE DirectionID = ?");
        break;
    default:   // a point of any kind: its directions
        probes << QStringLiteral("SELECT COUNT(*) FROM Direction WHERE PointID = ?");
        break;
    }
    for (const QString &probe : probes) {
        const QVariant count = connection.scalar(probe, node->letter == QLatin1Char('R')
                                                            ? QVariantList{}
                                                            : id);
        if (!count.isValid() || count.toLongLong() > 0)
            return true;
    }
    return false;
}

} // namespace modDatabase
