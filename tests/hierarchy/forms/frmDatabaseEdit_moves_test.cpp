// Moves of tree nodes among their siblings in the database editor, by the arrow buttons and by
// Ctrl with the arrow keys: the stored TreeOrder, the moved node with its children and its
// selection, the other trees of the database, and a database that refuses the order.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/tree_loading.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {

class DatabaseEditMoves : public DatabaseEditTest {
protected:
    int directionV = 0;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        directionV = insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, ?, 2)",
                            {point1A, "V"});
    }

    // The editor opened with Fan 1's points and directions loaded.
    void openToDirections()
    {
        open();
        click(key('I', mill));
        click(key('M', fan1));
        tree().ensureVisible(key('D', directionH));
    }

    // Ctrl held down while the tree has the focus, then a click on an arrow button.
    void pressWithCtrl(QPushButton *button)
    {
        QTest::keyPress(editor->tvTreeView, Qt::Key_Control, Qt::ControlModifier);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier, button->rect().center());
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : editor->tvTreeView,
                          Qt::Key_Control, Qt::NoModifier);
    }

    // Ctrl+Up or Ctrl+Down typed in the tree.
    void ctrlArrow(Qt::Key arrow) { QTest::keyClick(editor->tvTreeView, arrow, Qt::ControlModifier); }

    void move(Qt::Key arrow, bool byButton)
    {
        if (byButton)
            pressWithCtrl(arrow == Qt::Key_Up ? editor->cmdMoveUP : editor->cmdMoveDOWN);
        else
            ctrlArrow(arrow);
    }

    QVector<int> storedOrder(const char *table, const char *idColumn, const QVector<int> &ids)
    {
        QVector<int> orders;
        for (int id : ids)
            orders << db->scalar(QStringLiteral("SELECT TreeOrder FROM %1 WHERE %2 = ?")
                                     .arg(QLatin1String(table), QLatin1String(idColumn)),
                                 {id})
                          .toInt();
        return orders;
    }
};

} // namespace

TEST_F(DatabaseEditMoves, EveryLevelMovesByTheButtonsAndByTheKeysAndStoresOneToN)
{
    openToDirections();
    struct Case {
        const char *what;
        QString node;
        Qt::Key arrow;
        bool byButton;
        QStringList siblings;   // after the move
        const char *table;
        const char *idColumn;
        QVector<int> ids;       // the rows of the level, in the order expected
    } cases[] = {
        {"plant down by button", key('I', mill), Qt::Key_Down, true,
         {key('I', yard), key('I', mill)}, "Plant", "PlantID", {yard, mill}},
        {"plant up by keys", key('I', mill), Qt::Key_Up, false,
         {key('I', mill), key('I', yard)}, "Plant", "PlantID", {mill, yard}},
        {"machine up by keys", key('M', fan2), Qt::Key_Up, false,
         {key('M', fan2), key('M', fan1)}, "Machine", "MachineID", {fan2, fan1}},
        {"machine up by button", key('M', fan1), Qt::Key_Up, true,
         {key('M', fan1), key('M', fan2)}, "Machine", "MachineID", {fan1, fan2}},
        {"point down by keys", key('S', point1A), Qt::Key_Down, false,
         {key('T', oil), key('S', point1A)}, "Point", "PointID", {oil, point1A}},
        {"point up by button", key('S', point1A), Qt::Key_Up, true,
         {key('S', point1A), key('T', oil)}, "Point", "PointID", {point1A, oil}},
        {"point down by button", key('S', point1A), Qt::Key_Down, true,
         {key('T', oil), key('S', point1A)}, "Point", "PointID", {oil, point1A}},
        {"direction up by button", key('D', directionV), Qt::Key_Up, true,
         {key('D', directionV), key('D', directionH)}, "Direction", "DirectionID",
         {directionV, directionH}},
        {"direction down by keys", key('D', directionV), Qt::Key_Down, false,
         {key('D', directionH), key('D', directionV)}, "Direction", "DirectionID",
         {directionH, directionV}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        click(c.node);
        move(c.arrow, c.byButton);
        const QString parent = tree().node(c.node).parentKey();
        EXPECT_EQ(tree().children(parent), c.siblings);
        EXPECT_EQ(tree().selectedKey(), c.node) << "the moved node stays selected";
        EXPECT_TRUE(editor->tvTreeView->hasFocus());
        EXPECT_EQ(storedOrder(c.table, c.idColumn, c.ids), QVector<int>({1, 2}));
    }
    // A point moved with its directions; the editor opened again lists the stored order.
    EXPECT_EQ(tree().children(key('S', point1A)), QStringList({key('D', directionH), key('D', directionV)}));
    WindowClicks::click(editor->cmdExit);
    UserEvents::settle();
    open();
    click(key('I', mill));
    click(key('M', fan1));
    EXPECT_EQ(tree().children(key('M', fan1)), QStringList({key('T', oil), key('S', point1A)}));
}

TEST_F(DatabaseEditMoves, TheFirstAndTheLastSiblingAndTheRootDoNotMove)
{
    ASSERT_TRUE(db->exec("UPDATE Plant SET TreeOrder = TreeOrder * 10"));
    openToDirections();
    const struct {
        QString node;
        Qt::Key arrow;
    } ends[] = {
        {key('I', mill), Qt::Key_Up},       {key('I', yard), Qt::Key_Down},
        {key('M', fan1), Qt::Key_Up},       {key('M', fan2), Qt::Key_Down},
        {key('S', point1A), Qt::Key_Up},    {key('T', oil), Qt::Key_Down},
        {key('D', directionH), Qt::Key_Up}, {key('D', directionV), Qt::Key_Down},
        {"R", Qt::Key_Up},                  {"R", Qt::Key_Down},
    };
    for (const auto &end : ends) {
        for (bool byButton : {false, true}) {
            SCOPED_TRACE(end.node.toStdString() + (byButton ? " button" : " keys"));
            click(end.node);
            const QString parent = tree().node(end.node).parentKey();
            const QStringList before = tree().children(parent);
            move(end.arrow, byButton);
            EXPECT_EQ(tree().children(parent), before);
            EXPECT_EQ(tree().selectedKey(), end.node);
        }
    }
    EXPECT_EQ(storedOrder("Plant", "PlantID", {mill, yard}), QVector<int>({10, 20}));
    EXPECT_EQ(storedOrder("Machine", "MachineID", {fan1, fan2}), QVector<int>({1, 2}));
    EXPECT_EQ(storedOrder("Point", "PointID", {point1A, oil}), QVector<int>({1, 2}));
}

TEST_F(DatabaseEditMoves, WithoutCtrlHeldTheButtonsAreDisabledAndTheKeysMoveNothing)
{
    openToDirections();
    click(key('M', fan2));
    EXPECT_FALSE(editor->cmdMoveUP->isEnabled());
    EXPECT_FALSE(editor->cmdMoveDOWN->isEnabled());
    // Ctrl went down before the editor had the focus: only the arrow with Ctrl arrives.
    QKeyEvent ctrlUp(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
    QApplication::sendEvent(editor->tvTreeView, &ctrlUp);
    EXPECT_EQ(tree().children(key('I', mill)), QStringList({key('M', fan1), key('M', fan2)}));
    // Ctrl+Shift+Up is no move either.
    QTest::keyClick(editor->tvTreeView, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tree().children(key('I', mill)), QStringList({key('M', fan1), key('M', fan2)}));
    EXPECT_EQ(storedOrder("Machine", "MachineID", {fan1, fan2}), QVector<int>({1, 2}));
}

TEST_F(DatabaseEditMoves, AMovedMachineKeepsItsPointsAndIsDeletedOnlyAfterEveryQuestion)
{
    openToDirections();
    ASSERT_TRUE(tree().node(key('M', fan1)).expanded());
    click(key('M', fan2));
    ctrlArrow(Qt::Key_Up);
    click(key('M', fan1));
    ctrlArrow(Qt::Key_Down);
    ASSERT_EQ(tree().children(key('I', mill)), QStringList({key('M', fan2), key('M', fan1)}));
    EXPECT_EQ(tree().children(key('M', fan1)), QStringList({key('S', point1A), key('T', oil)}));
    EXPECT_TRUE(editor->tvTreeView->isExpanded(key('M', fan1)));
    EXPECT_EQ(editor->lblMachineName->text(), "Fan 1") << "the panels still show the machine";

    // Every question is asked; a No to the last keeps the machine with its points.
    expectDeleteQuestion("Fan 1", MsgResult::Yes);
    expectLowerLevelQuestions(MsgResult::Yes, MsgResult::No);
    press(editor->cmdDelete);
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan1}), 2);
    ASSERT_TRUE(tree().contains(key('M', fan1)));

    click(key('M', fan1));
    expectDeleteQuestion("Fan 1", MsgResult::Yes);
    expectLowerLevelQuestions(MsgResult::Yes, MsgResult::Yes);
    press(editor->cmdDelete);
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Machine WHERE MachineID = ?", {fan1}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan1}), 0);
}

TEST_F(DatabaseEditMoves, AnotherOpenTreeOfTheDatabaseShowsTheNewOrder)
{
    // A second window's tree, filled as every tree of the whole database is.
    KeyedTreeView other;
    modDatabase::FillTreePlants(*db, other.tree(), "Demo", 0, {}, {});
    other.tree().select(key('I', mill));
    modDatabase::FillTreeMachines(*db, other.tree(), mill, 0);

    openToDirections();
    click(key('M', fan2));
    pressWithCtrl(editor->cmdMoveUP);
    click(key('I', yard));
    ctrlArrow(Qt::Key_Up);
    EXPECT_EQ(other.tree().children("R"), QStringList({key('I', yard), key('I', mill)}));
    EXPECT_EQ(other.tree().children(key('I', mill)), QStringList({key('M', fan2), key('M', fan1)}));
}

TEST_F(DatabaseEditMoves, ARefusedOrderIsRolledBackAndTheTreeShowsTheStoredOrderAgain)
{
    KeyedTreeView other;
    modDatabase::FillTreePlants(*db, other.tree(), "Demo", 0, {}, {});
    openToDirections();
    // The first row of the level is written, the second refused: nothing may stay written.
    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "CREATE TRIGGER refuse_order BEFORE UPDATE OF TreeOrder ON Plant WHEN NEW.TreeOrder = 2 "
        "BEGIN SELECT RAISE(ABORT, 'order locked'); END")));
    ASSERT_TRUE(db->exec("UPDATE Plant SET TreeOrder = 7"));
    click(key('I', mill));
    prompts.expectMessage(QStringLiteral("The database refused the change.\r\n\r\n"
                                         "order locked Unable to fetch row"),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                          QStringLiteral("DataBase Edit"));
    ctrlArrow(Qt::Key_Down);
    prompts.verifyDone();
    EXPECT_EQ(tree().children("R"), QStringList({key('I', mill), key('I', yard)}));
    EXPECT_EQ(tree().selectedKey(), key('I', mill));
    EXPECT_TRUE(tree().node(key('I', mill)).expanded()) << "the plant is shown as before";
    EXPECT_EQ(storedOrder("Plant", "PlantID", {mill, yard}), QVector<int>({7, 7}));
    EXPECT_EQ(other.tree().children("R"), QStringList({key('I', mill), key('I', yard)}));

    // Once the database takes it, the same move is stored.
    ASSERT_TRUE(db->execDirect(QStringLiteral("DROP TRIGGER refuse_order")));
    ctrlArrow(Qt::Key_Down);
    EXPECT_EQ(storedOrder("Plant", "PlantID", {yard, mill}), QVector<int>({1, 2}));
}

// A window that takes the keyboard while Ctrl is down (a message box, another program) keeps
// its release: the editor ends the moves then, so that the arrow buttons never move a node
// without Ctrl.
TEST_F(DatabaseEditMoves, CtrlEndsWhenTheEditorLosesTheKeyboard)
{
    openToDirections();
    click(key('I', mill));
    editor->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window()));
    QTest::keyPress(editor->tvTreeView, Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(editor->cmdMoveDOWN->isEnabled());

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_FALSE(editor->cmdMoveDOWN->isEnabled());
    EXPECT_FALSE(editor->cmdMoveUP->isEnabled());
    elsewhere.close();

    editor->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor->window()));
    QTest::mouseClick(editor->cmdMoveDOWN, Qt::LeftButton, {}, editor->cmdMoveDOWN->rect().center());
    EXPECT_EQ(tree().children("R"), QStringList({key('I', mill), key('I', yard)}));
}
