// The list of a machine's trend items read from a real database: directions with measurements,
// manual-entry points, the order of their points, and the restriction to a filter's route.
#include "measurement_fixture.h"
#include "measurements/directions_with_data.h"
#include "platform/views/list_items.h"
#include "support/counting_connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSet>

namespace {

// Fills a ListItems from the fixture's database. The machine is renamed "Pump" so the row texts
// start with a known name.
class DirectionsWithDataTest : public MeasurementFixture {
protected:
    ListItems list;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        run("UPDATE Machine SET Name = 'Pump' WHERE MachineID = ?", {machineId});
    }

    // FlagKey holds the point kind as text; TreeOrder decides where the point's rows fall in the
    // list.
    int addNamedPoint(const QString &name, const QString &kind, qint64 treeOrder)
    {
        return insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, ?, ?, ?)",
                      {machineId, name, kind, treeOrder});
    }
    int addNamedDirection(int point, const QString &name)
    {
        return insert("INSERT INTO Direction (PointID, Name) VALUES (?, ?)", {point, name});
    }
    // Adds `times` Data rows on consecutive dates from 46000, each with the value 1.5.
    void measure(int direction, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            addData(direction, {46000.0 + i, 1.5f});
    }

    // Whether both statements read.
    bool fill(std::int32_t machine, std::int32_t route = 0)
    {
        // Route 0 means no filter. The result is false when either statement fails.
        return modDatabase::FillDirectionsWithData(*db, list, 4000, machine, route);
    }

    // "key text picture" of each row, in list order.
    QStringList rows() const
    {
        QStringList all;
        for (int i = 0; i < list.rowCount(); ++i) {
            const ListRow row = list.rowAt(i);
            all << QStringLiteral("%1 %2 %3").arg(row.key(), row.text()).arg(row.smallIcon());
        }
        return all;
    }
};

TEST_F(DirectionsWithDataTest, ListsMeasuredDirectionsOnceAndEveryManualEntryPointInPointOrder)
{
    run("UPDATE Point SET Name = 'Motor', TreeOrder = 10 WHERE PointID = ?", {pointId});
    run("UPDATE Direction SET Name = 'H' WHERE DirectionID = ?", {directionId});
    measure(directionId, 30);
    const int unmeasured = addNamedDirection(pointId, "V");
    const int gear = addNamedPoint("Gear", "0", 9);
    const int gearAxial = addNamedDirection(gear, "A");
    measure(gearAxial);
    const int hand = addNamedPoint("Oil", "1", 2);
    // Kind " 2 " has spaces around it, yet it still gives a T row.
    const int temperature = addNamedPoint("Bearing temp", " 2 ", 2147480000);
    const int speed = addNamedPoint("Speed", "3", 3);
    addNamedPoint("Odd", "4", 1);
    // Another machine's direction is not this machine's.
    const int other = addMachine(plantId);
    measure(addDirection(addPoint(other)));

    EXPECT_TRUE(fill(machineId));

    // Kinds "1", "3" and " 2 " give H, Z and T rows with icons 53, 70 and 65. A measured direction
    // gives one D row with icon 25, even after 30 measurements. Rows follow TreeOrder: Oil 2,
    // Speed 3, Gear 9, Motor 10, then Bearing temp.
    EXPECT_EQ(rows(), (QStringList{
                          QStringLiteral("H%1 Pump\\Oil 53").arg(hand),
                          QStringLiteral("Z%1 Pump\\Speed 70").arg(speed),
                          QStringLiteral("D%1 Pump\\Gear\\A 25").arg(gearAxial),
                          QStringLiteral("D%1 Pump\\Motor\\H 25").arg(directionId),
                          QStringLiteral("T%1 Pump\\Bearing temp 65").arg(temperature),
                      }))
        << "order 10 after 9; the default order last; no row for an unmeasured direction ("
        << unmeasured << ") or a point of kind 4";
    // Only the first row is selected after a fill.
    EXPECT_EQ(list.selectedKeys(), QStringList{list.rowAt(0).key()});
    ASSERT_EQ(list.columns().size(), 2);
    EXPECT_EQ(list.columns()[0].header, QStringLiteral("Selected directions"));
    EXPECT_DOUBLE_EQ(list.columns()[0].width, 3600);
    // The second column holds the order and is given width 0.
    EXPECT_EQ(list.columns()[1].width, 0) << "the order column is hidden";
}

TEST_F(DirectionsWithDataTest, NothingToShowGivesAnEmptyListAndMachineZeroOnlySetsTheColumns)
{
    // A leftover row shows that a fill clears the list first.
    list.add(QStringLiteral("D999"), QStringLiteral("left over"));
    EXPECT_TRUE(fill(machineId));
    EXPECT_TRUE(rows().isEmpty()) << "the direction has no measurements";
    EXPECT_TRUE(list.selectedKeys().isEmpty());

    measure(directionId);
    addNamedPoint("Oil", "1", 1);
    // Machine 0 lists nothing, even with a measured direction and a manual-entry point, but still
    // sets the two columns.
    EXPECT_TRUE(fill(0));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(list.columns().size(), 2);
}

// The list of a machine with a year of measurements takes a moment: the hourglass shows for every
// statement, failing ones too, and is gone afterwards.
TEST_F(DirectionsWithDataTest, TheHourglassShowsWhileTheListIsRead)
{
    measure(directionId);
    addNamedPoint("Oil", "1", 1);
    // Wraps the database so the callback can look at the override cursor while each of the fill's
    // two statements runs.
    CountingConnection counted(*db);
    QList<Qt::CursorShape> shapes;
    counted.onEachStep([&shapes] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shapes << (cursor ? cursor->shape() : Qt::ArrowCursor);
    });
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "with failing statements" : "with rows");
        if (failing)
            counted.cutAt(1, QStringLiteral("database disk image is malformed"));
        shapes.clear();
        EXPECT_EQ(modDatabase::FillDirectionsWithData(counted, list, 4000, machineId, 0), !failing);
        EXPECT_EQ(shapes, QList<Qt::CursorShape>({Qt::WaitCursor, Qt::WaitCursor}));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(list.rowCount(), failing ? 0 : 2);
    }
}

TEST_F(DirectionsWithDataTest, AStatementThatFailsLeavesTheRowsOfTheOther)
{
    measure(directionId);
    const int oil = addNamedPoint("Oil", "1", 1);
    // With Data renamed, the measured-direction statement fails, while the manual-entry point row
    // is still added and selected.
    run("ALTER TABLE Data RENAME TO DataElsewhere");
    EXPECT_FALSE(fill(machineId));
    EXPECT_EQ(list.keys(), QStringList{QStringLiteral("H%1").arg(oil)});
    EXPECT_EQ(list.selectedKeys(), list.keys());

    run("ALTER TABLE DataElsewhere RENAME TO Data");
    // With FlagKey renamed, the point statement fails instead, and only the direction row remains.
    run("ALTER TABLE Point RENAME COLUMN FlagKey TO Kind");
    EXPECT_FALSE(fill(machineId));
    EXPECT_EQ(list.keys(), QStringList{QStringLiteral("D%1").arg(directionId)});
}

// A route over the machine: one direction included, one in the route but left out, one not in
// it at all.
class DirectionsWithDataRouteTest : public DirectionsWithDataTest {
protected:
    int routeId = 0;
    int included = 0, leftOut = 0, outside = 0, hand = 0;

    void SetUp() override
    {
        DirectionsWithDataTest::SetUp();
        included = directionId;
        leftOut = addNamedDirection(pointId, "V");
        // On a new point at TreeOrder 5 that is not in the route at all.
        outside = addNamedDirection(addNamedPoint("Gear", "0", 5), "A");
        for (int d : {included, leftOut, outside})
            measure(d, 3);
        hand = addNamedPoint("Oil", "1", 7);

        // The route chain runs RPlant, RMachine, RPoint, RDirection. RDSpBoolean 1 includes a
        // direction and 0 leaves it out.
        routeId = insert("INSERT INTO Route (RRName) VALUES ('R')");
        const int rplant = insert("INSERT INTO RPlant (RRID, PlantID, RFIndex) VALUES (?, ?, 1)", {routeId, plantId});
        const int rmachine = insert("INSERT INTO RMachine (RFID, MachineID, RMIndex, RMSpBoolean) VALUES (?, ?, 1, 1)",
                                    {rplant, machineId});
        const int rpoint = insert("INSERT INTO RPoint (RMID, PointID, RPSpBoolean) VALUES (?, ?, 1)", {rmachine, pointId});
        insert("INSERT INTO RDirection (RPID, DirectionID, RDSpBoolean) VALUES (?, ?, 1)", {rpoint, included});
        insert("INSERT INTO RDirection (RPID, DirectionID, RDSpBoolean) VALUES (?, ?, 0)", {rpoint, leftOut});
        // Another route that holds everything does not widen this one.
        const int otherRoute = insert("INSERT INTO Route (RRName) VALUES ('S')");
        const int p2 = insert("INSERT INTO RPlant (RRID, PlantID, RFIndex) VALUES (?, ?, 1)", {otherRoute, plantId});
        const int m2 = insert("INSERT INTO RMachine (RFID, MachineID, RMIndex, RMSpBoolean) VALUES (?, ?, 1, 1)",
                              {p2, machineId});
        const int pt2 = insert("INSERT INTO RPoint (RMID, PointID, RPSpBoolean) VALUES (?, ?, 1)", {m2, pointId});
        insert("INSERT INTO RDirection (RPID, DirectionID, RDSpBoolean) VALUES (?, ?, 1)", {pt2, leftOut});
    }

    // Collects "D" plus each DirectionID as a set, so row order does not matter. A failing query
    // fails the test and gives an empty set.
    QSet<QString> directionKeys(const QString &sql)
    {
        QSet<QString> keys;
        const auto read = db->query(sql);
        EXPECT_TRUE(read) << db->lastError().toStdString();
        if (read)
            for (int i = 0; i < read->size(); ++i)
                keys << QStringLiteral("D%1").arg(read->value(i, QStringLiteral("DirectionID")).toInt());
        return keys;
    }
};

TEST_F(DirectionsWithDataRouteTest, AFilterKeepsTheDirectionsItsRouteIncludesAndEveryPoint)
{
    EXPECT_TRUE(fill(machineId, routeId));
    // Only the included direction of the three measured ones; the manual-entry point is kept,
    // since the route does not filter points.
    EXPECT_EQ(list.keys(), (QStringList{QStringLiteral("D%1").arg(included), QStringLiteral("H%1").arg(hand)}));

    EXPECT_TRUE(fill(machineId));
    // Three measured directions plus the Oil point.
    EXPECT_EQ(list.rowCount(), 4) << "without a filter every measured direction";
}

TEST_F(DirectionsWithDataRouteTest, TheCommaJoinedFormsReadWhatTheJoinFormsRead)
{
    for (const std::int32_t route : {0, routeId}) {
        // For no route and for routeId, both forms of the statement must read the same non-empty
        // set of directions.
        const QSet<QString> joined = directionKeys(modDatabase::DirectionsWithDataSql(false, machineId, route));
        EXPECT_EQ(directionKeys(modDatabase::DirectionsWithDataSql(true, machineId, route)), joined) << route;
        EXPECT_FALSE(joined.isEmpty()) << route;
    }
}

} // namespace
