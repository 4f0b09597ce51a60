#include "hierarchy/tree_loading.h"

#include "hierarchy/tree_order.h"

#include "database/queries/sql_dialect.h"
#include "shared/busy_pointer.h"
#include "measurements/tree_alarm_icons.h"
#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/tree_node_key.h"

namespace modDatabase {

namespace {

constexpr int PlantImage = 3;
constexpr int MachineImage = 4;
constexpr int DirectionImage = 6;
// One first try and one more after each reconnect.
constexpr int MaxReconnects = 3;

QString number(std::int32_t id) { return QString::number(id); }

// What the root says first while another program holds the database locked, so that a narrow
// tree that cuts the text short still shows it.
const QString LockedMark = QStringLiteral("Locked by another program: ");
const QString RootKey = QStringLiteral("R");

// What stands under a node whose children could not be read: for another program's lock the
// words of the root of a locked database, with the name the root shows; for any other failure
// that they were not read, and why.
QString unreadRemark(const Connection &connection, const KeyedTree &tree)
{
    if (!connection.lastErrorIsLocked()) {
        const QString why = connection.lastError();
        return why.isEmpty() ? QStringLiteral("Not read") : QStringLiteral("Not read: ") + why;
    }
    QString name = tree.node(RootKey).text();
    if (name.startsWith(LockedMark))
        name = name.mid(LockedMark.size());
    return LockedMark + name;
}

// The children of a node could not be read. A failure (another program's lock, or any other) is
// not taken for a node without children: the tree says so (in a remark row, or in the node's own
// text when `remark` is empty), and the node is read again when the user comes back to it,
// through MainConnection as it is then (it may have been opened anew meanwhile). A tree of
// another connection is read again by its window, which reads each level the user opens.
void tellUnread(Connection &connection, KeyedTree &tree, const QString &key,
                const QString &remark, std::function<void(Connection &)> read)
{
    std::function<void()> again;
    if (&connection == globals().MainConnection.get())
        again = [read = std::move(read)] {
            if (Connection *main = openMainConnection())
                read(*main);
        };
    tree.markUnread(key, remark, connection.lastError(), std::move(again));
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

// The points of a machine with the directions of each, in one statement: the point rows
// first, then the direction rows, each in its order (TreeOrder, or the route's positions), with
// the level of every row. Both halves name their columns alike:
//   kind (0 point, 1 direction), four order keys, id, parent id, Name, FlagKey, FlagAlarm
// and each half passes through the dialect adapter on its own, so that Oracle gets each join
// rewritten. The machine (and route) ids are bound, so the text is made once per variant.
QString makePointLevelStatement(std::int32_t routeId, const Connection &connection)
{
    QString points;
    QString directions;
    if (routeId == 0) {
        points = QStringLiteral(
            " SELECT 0, Point.TreeOrder, Point.PointID, 0, 0, Point.PointID, Point.MachineID, "
            "Point.Name, Point.FlagKey, Point.FlagAlarm  From Point  WHERE Point.MachineID = ?");
        directions = QStringLiteral(
            " SELECT 1, Point.TreeOrder, Point.PointID, Direction.TreeOrder, "
            "Direction.DirectionID, Direction.DirectionID, Direction.PointID, Direction.Name, "
            "NULL, Direction.FlagAlarm  FROM Point INNER JOIN Direction ON Point.PointID = "
            "Direction.PointID  WHERE Point.MachineID = ?");
    } else {
        // A route shows every point entry whatever its included flag, and only the included
        // direction entries. The directions follow the route entry of their own direction.
        points = QStringLiteral(
            " SELECT 0, RPoint.RPIndex, RPoint.RPID, 0, 0, Point.PointID, Point.MachineID, "
            "Point.Name, Point.FlagKey, Point.FlagAlarm  FROM (RPlant INNER JOIN (((Plant INNER "
            "JOIN Machine ON Plant.PlantID = Machine.PlantID) INNER JOIN Point ON "
            "Machine.MachineID = Point.MachineID) INNER JOIN RMachine ON Machine.MachineID = "
            "RMachine.MachineID) ON (Plant.PlantID = RPlant.PlantID) AND (RPlant.RFID = "
            "RMachine.RFID)) INNER JOIN RPoint ON (RMachine.RMID = RPoint.RMID) AND "
            "(Point.PointID = RPoint.PointID)  WHERE RPlant.RRID = ? AND Point.MachineID = ?");
        directions = QStringLiteral(
            " SELECT 1, RPoint.RPIndex, RPoint.RPID, RDirection.RDIndex, RDirection.RDID, "
            "Direction.DirectionID, Direction.PointID, Direction.Name, NULL, Direction.FlagAlarm "
            " FROM Direction INNER JOIN (((RPlant INNER JOIN RMachine ON RPlant.RFID = "
            "RMachine.RFID) INNER JOIN RPoint ON RMachine.RMID = RPoint.RMID) INNER JOIN "
            "RDirection ON RPoint.RPID = RDirection.RPID) ON Direction.DirectionID = "
            "RDirection.DirectionID  WHERE RDirection.RDSpBoolean <> 0 AND RPlant.RRID = ? AND "
            "Direction.PointID IN (SELECT PointID FROM Point WHERE MachineID = ?)");
    }
    return AdaptSqlToDialect(points, connection) + QStringLiteral(" UNION ALL ")
           + AdaptSqlToDialect(directions, connection)
           + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5");
}

const QString &pointLevelStatement(std::int32_t routeId, const Connection &connection)
{
    // The adapter treats Oracle alone differently.
    static QString made[2][2];
    QString &text = made[routeId != 0][connection.isOracle()];
    if (text.isEmpty())
        text = makePointLevelStatement(routeId, connection);
    return text;
}

// Columns are read by their place in the select list where the statement names them: over a
// join SQLite may hand a column back under a decorated name ("MachineID:1").
struct PlantColumns { enum { PlantID, Name, FlagAlarm }; };
struct MachineColumns { enum { MachineID, PlantID, Name, FlagAlarm }; };
struct PointLevelColumns { enum { Kind = 0, Id = 5, ParentId, Name, FlagKey, FlagAlarm }; };
struct DirectionPlaces {
    int directionId, name, pointId;
};
constexpr DirectionPlaces RefillDirectionColumns{1, 2, 0};

// An id column of a row as a 32-bit id; 0 when it is Null or not a number.
std::int32_t idAt(const ResultSet &rows, int row, int column)
{
    bool ok = false;
    const int id = rows.value(row, column).toInt(&ok);
    return ok ? id : 0;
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

void FillTreePlants(Connection &connection, KeyedTree &tree, const QString &rootText,
                    std::int32_t routeId, const QString &routeName, const Reconnect &reconnect)
{
    const QString sql = plantStatement(routeId);
    BusyPointer busy;
    tree.setImageList(QStringLiteral("ImageListTree"));
    tree.clear();
    // A tree of the whole database lists siblings by their stored order and so follows every
    // new one; a route's tree keeps the route's order.
    FollowTreeOrder(tree, routeId == 0);

    Connection *current = &connection;
    std::optional<ResultSet> plants = openAdapted(*current, sql);
    // A database another program holds locked is connected: connecting again would only wait
    // for the lock again, and lose the connection when the lock outlasts the new connection's
    // first read.
    for (int reconnects = 0; !plants && reconnect && !current->lastErrorIsLocked()
                             && reconnects < MaxReconnects;
         ++reconnects) {
        current = reconnect();
        if (!current)
            break;
        plants = openAdapted(*current, sql);
    }

    QString text = routeId == 0 ? rootText : rootText + QStringLiteral(" - ") + routeName;
    const bool locked = !plants && current && current->lastErrorIsLocked();
    if (locked)
        text = LockedMark + text;
    else if (!plants)
        text = ModShare::TranslateMessage(QStringLiteral("No connection to"), 402)
               + QLatin1Char(' ') + text;
    const bool iconsShown = TreeAlarmIconsShown();
    const QString root = RootKey;
    tree.add({}, root, text, routeId == 0 ? DatabaseRootImage : RouteRootImage);
    // What the root says of a failure is read whole, however narrow the tree.
    tree.setWrapped(root, !plants);
    if (locked)
        tellUnread(*current, tree, root, {},
                   [&tree, rootText, routeId, routeName](Connection &again) {
                       FillTreePlants(again, tree, rootText, routeId, routeName, {});
                   });
    tree.select(root);
    if (plants) {
        for (int r = 0; r < plants->size(); ++r) {
            const QString key =
                MakeTreeNodeKey(QLatin1Char('I'), idAt(*plants, r, PlantColumns::PlantID));
            const int image = NewNodeImage(QLatin1Char('I'),
                                           plants->value(r, PlantColumns::FlagAlarm), PlantImage,
                                           iconsShown);
            if (tree.add(root, key, plants->value(r, PlantColumns::Name).toString(), image)
                == KeyedTreeAdd::Added) {
                tree.ensureVisible(key);
                tree.setChildrenPending(key, true);
            }
        }
    }
}

void FillTreeMachines(Connection &connection, KeyedTree &tree, std::int32_t plantId,
                      std::int32_t routeId)
{
    const QString plantKey = MakeTreeNodeKey(QLatin1Char('I'), plantId);
    if (plantId == 0 || (tree.selectedChildCount() > 0 && !tree.isUnread(plantKey)))
        return;
    BusyPointer busy;
    const bool iconsShown = TreeAlarmIconsShown();
    if (const auto machines = openAdapted(connection, machineStatement(plantId, routeId))) {
        tree.clearUnread(plantKey);
        for (int r = 0; r < machines->size(); ++r) {
            const QString key =
                MakeTreeNodeKey(QLatin1Char('M'), idAt(*machines, r, MachineColumns::MachineID));
            if (tree.add(MakeTreeNodeKey(QLatin1Char('I'),
                                         idAt(*machines, r, MachineColumns::PlantID)),
                         key, machines->value(r, MachineColumns::Name).toString(),
                         NewNodeImage(QLatin1Char('M'),
                                      machines->value(r, MachineColumns::FlagAlarm),
                                      MachineImage, iconsShown))
                == KeyedTreeAdd::Added)
                tree.setChildrenPending(key, true);
        }
        // The plant's machines are all there now, even when it has none.
        tree.setChildrenPending(plantKey, false);
    } else {
        tellUnread(connection, tree, plantKey, unreadRemark(connection, tree),
                   [&tree, plantId, routeId](Connection &again) {
                       FillTreeMachines(again, tree, plantId, routeId);
                   });
    }
}

void FillTreePoints(Connection &connection, KeyedTree &tree, std::int32_t machineId,
                    std::int32_t routeId)
{
    const QString machineKey = MakeTreeNodeKey(QLatin1Char('M'), machineId);
    if (machineId == 0 || (tree.selectedChildCount() > 0 && !tree.isUnread(machineKey)))
        return;
    BusyPointer busy;
    const bool iconsShown = TreeAlarmIconsShown();
    const QVariantList ids = routeId == 0 ? QVariantList{machineId, machineId}
                                          : QVariantList{routeId, machineId, routeId, machineId};
    const auto rows = connection.prepared(pointLevelStatement(routeId, connection)).query(ids);
    if (rows)
        tree.clearUnread(machineKey);
    for (int r = 0; rows && r < rows->size(); ++r) {
        const std::int32_t id = idAt(*rows, r, PointLevelColumns::Id);
        const std::int32_t parent = idAt(*rows, r, PointLevelColumns::ParentId);
        const QString name = rows->value(r, PointLevelColumns::Name).toString();
        const QVariant level = rows->value(r, PointLevelColumns::FlagAlarm);
        // Directions hang under "S" nodes only: under a point of another kind the add is refused.
        if (idAt(*rows, r, PointLevelColumns::Kind) == 1) {
            tree.add(MakeTreeNodeKey(QLatin1Char('S'), parent),
                     MakeTreeNodeKey(QLatin1Char('D'), id), name,
                     NewNodeImage(QLatin1Char('D'), level, DirectionImage, iconsShown));
            continue;
        }
        const QChar letter = PointKeyLetter(rows->value(r, PointLevelColumns::FlagKey).toString());
        tree.add(MakeTreeNodeKey(QLatin1Char('M'), parent), MakeTreeNodeKey(letter, id), name,
                 NewNodeImage(letter, level, TreeImage(letter, 0).value_or(0), iconsShown));
    }
    if (rows) {
        // The machine's points are all there now, even when it has none.
        tree.setChildrenPending(machineKey, false);
    } else {
        tellUnread(connection, tree, machineKey, unreadRemark(connection, tree),
                   [&tree, machineId, routeId](Connection &again) {
                       FillTreePoints(again, tree, machineId, routeId);
                   });
    }
}

void RefillDirectionNodes(Connection &connection, std::int32_t pointId, KeyedTree &tree)
{
    const QString sql = QStringLiteral(" SELECT PointID,DirectionID,Name ")
                        + QStringLiteral(" FROM Direction ")
                        + QStringLiteral(" WHERE Direction.PointID = ?")
                        + QStringLiteral("   ORDER BY Direction.TreeOrder, Direction.DirectionID");
    if (const auto directions = connection.prepared(sql).query({pointId}))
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
