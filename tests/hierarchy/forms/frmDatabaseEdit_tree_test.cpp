// The editor's tree as a user meets it: machines of many points load on selection and show their
// own names, nodes not loaded yet show that they open, and the alarm pictures follow the
// whole-database update.
#include "frmDatabaseEdit_fixture.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/views/forms/list_items_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

// Three machines of 2, 8 and 100 points are loaded only when selected, and each selection must
// show that machine's own details.
TEST_F(DatabaseEditTest, MachinesOfManyPointsLoadOnSelectionAndShowTheirOwnNames)
{
    const int works = insert("INSERT INTO Plant (Name, TreeOrder) VALUES (?, 3)", {"Works"});
    struct Machine {
        const char *name;
        int points;
        // The id is set from the insert in the loop below and read back when each machine is
        // clicked.
        int id = 0;
    };
    Machine machines[] = {{"Two points", 2}, {"Eight points", 8}, {"A hundred points", 100}};
    for (Machine &m : machines) {
        m.id = insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 1)",
                      {works, m.name});
        for (int p = 0; p < m.points; ++p) {
            // Each point gets a TreeOrder equal to p, from 0 to points-1, and one direction 'H',
            // so every point node has a child.
            const int point = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) "
                                     "VALUES (?, ?, '0', ?)",
                                     {m.id, QStringLiteral("P%1").arg(p), p});
            insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, 'H', 1)",
                   {point});
        }
    }

    open();
    click(key('I', works));
    for (const Machine &m : machines) {
        SCOPED_TRACE(m.name);
        // The checks that follow show that the name label, the status path and SelectedMachineID
        // belong to this machine, and that the loaded child count matches the points inserted (100
        // for the last machine).
        click(key('M', m.id));   // its points are not loaded yet
        EXPECT_EQ(editor->lblMachineName->text(), QString::fromLatin1(m.name));
        EXPECT_EQ(editor->StatusPanel1->text(), "Demo\\Works\\" + QString::fromLatin1(m.name));
        EXPECT_EQ(editor->SelectedMachineID, m.id);
        EXPECT_EQ(tree().childCount(key('M', m.id)), m.points);
    }
    // Back to the first, already loaded.
    click(key('M', machines[0].id));
    // Selecting a machine whose points are already loaded must still update the name label.
    EXPECT_EQ(editor->lblMachineName->text(), QString::fromLatin1(machines[0].name));
}

TEST_F(DatabaseEditTest, AMachineReachedWithTheKeyboardShowsItsOwnDetails)
{
    main->show();
    open();
    click(key('I', mill));
    click(key('M', fan2));
    // Pending events run first so that the key press reaches a view that has settled on Fan 2.
    QCoreApplication::processEvents();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(editor->tvTreeView, &up);   // Fan 1, closed: its points are not loaded
    // Key_Up moves to Fan 1, the sibling above Fan 2, and must load the same details that a click
    // would.
    EXPECT_EQ(tree().selectedKey(), key('M', fan1));
    EXPECT_EQ(editor->lblMachineName->text(), "Fan 1");
    EXPECT_EQ(editor->SelectedMachineID, fan1);
    EXPECT_EQ(editor->StatusPanel1->text(), "Demo\\Mill\\Fan 1");
}

TEST_F(DatabaseEditTest, NodesNotLoadedYetShowThatTheyOpenUntilTheyAreLoaded)
{
    open();
    const QAbstractItemModel *model = editor->tvTreeView->model();
    // Before any click, both plants report children even though none are loaded (the count at the
    // last check is 0), so the view draws an expander.
    EXPECT_TRUE(model->hasChildren(tree().indexOf(key('I', mill))));
    EXPECT_TRUE(model->hasChildren(tree().indexOf(key('I', yard))));
    EXPECT_EQ(tree().childCount(key('I', mill)), 0);

    click(key('I', mill));
    EXPECT_TRUE(model->hasChildren(tree().indexOf(key('M', fan2))));
    click(key('I', yard));   // a plant without machines
    // After loading, the answer follows the real rows: Yard has no machines, so it reports none.
    EXPECT_FALSE(model->hasChildren(tree().indexOf(key('I', yard))));
    click(key('M', fan2));   // a machine without points
    EXPECT_FALSE(model->hasChildren(tree().indexOf(key('M', fan2))));
    click(key('M', fan1));
    EXPECT_TRUE(model->hasChildren(tree().indexOf(key('M', fan1))));
    // Oil is a 'T' node and reports no children even after Fan 1 has loaded.
    EXPECT_FALSE(model->hasChildren(tree().indexOf(key('T', oil))));
}

TEST_F(DatabaseEditTest, OpeningANodeNotLoadedYetLoadsIt)
{
    open();
    // Opening the node through the view instead of clicking it must load Mill and select it.
    editor->tvTreeView->expand(tree().indexOf(key('I', mill)));   // the user opens it
    EXPECT_EQ(tree().selectedKey(), key('I', mill));
    EXPECT_EQ(tree().children(key('I', mill)), QStringList({key('M', fan1), key('M', fan2)}));
}

TEST_F(DatabaseEditTest, TheAlarmPicturesOfTheOpenTreeFollowTheWholeDatabaseUpdate)
{
    open();
    click(key('I', mill));
    click(key('M', fan1));
    EXPECT_EQ(tree().node(key('M', fan1)).image(), 4);
    // The icon from before the update is kept so that its cache key can be compared at the end.
    const QIcon plain = tree().indexOf(key('M', fan1)).data(Qt::DecorationRole).value<QIcon>();

    // What the update leaves in the database, then its stamp as the band reads it.
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Machine SET FlagAlarm = 3 WHERE MachineID = ?"), {fan1}));
    // The flags are written straight into the tables and then stamped; RefreshAlarmStatus reads
    // them through the band and updates the open nodes.
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Direction SET FlagAlarm = 2 WHERE DirectionID = ?"),
             {directionH}));
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Plant SET FlagAlarm = 1 WHERE PlantID = ?"), {mill}));
    EXPECT_TRUE(modONLINE::StampAlarmStatusDate(*db));
    EXPECT_TRUE(modONLINE::RefreshAlarmStatus(main->ABar2(), db));

    // Each changed row gets a new image index, while Fan 2, which was not changed, keeps the one
    // it had.
    EXPECT_EQ(tree().node(key('M', fan1)).image(), 44);
    EXPECT_EQ(tree().node(key('D', directionH)).image(), 51);
    EXPECT_EQ(tree().node(key('I', mill)).image(), 43);
    EXPECT_EQ(tree().node(key('M', fan2)).image(), 4);
    const QIcon danger = tree().indexOf(key('M', fan1)).data(Qt::DecorationRole).value<QIcon>();
    // Comparing cache keys checks the picture the view actually draws, not only the node's stored
    // index.
    EXPECT_NE(danger.cacheKey(), plain.cacheKey()) << "the view shows the new picture";
}
