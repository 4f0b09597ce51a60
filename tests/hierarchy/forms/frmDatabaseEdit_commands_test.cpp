// Add, rename and delete in the database editor, on a real database.
#include "frmDatabaseEdit_fixture.h"
#include "hierarchy/forms/frmNewPoint.h"
#include "shared/forms/frmEditItem.h"
#include "shared/name_entry.h"
#include "shell/startup_modal.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The user types a name into the name dialog and presses OK.
void typeName(const QString &name, QString *caption = nullptr)
{
    whenModalShown<frmEditItem>([name, caption](frmEditItem &dialog) {
        if (caption)
            *caption = dialog.windowTitle();
        UserEvents::retype(dialog.Text1, name);
        WindowClicks::click(dialog.Command1);
    });
}

// The user types a name into the name dialog and presses OK; the database refuses it, and the
// dialog that comes again holding it is cancelled.
void typeRefusedName(const QString &name)
{
    answerInTurn<frmEditItem>({
        [name](frmEditItem &dialog) {
            UserEvents::retype(dialog.Text1, name);
            WindowClicks::click(dialog.Command1);
        },
        [name](frmEditItem &dialog) {
            EXPECT_EQ(dialog.Text1->text(), name) << "offered again";
            WindowClicks::click(dialog.Command2);
        },
    });
}

} // namespace

TEST_F(DatabaseEditTest, DeletingAMachineWithPointsAsksThreeTimes)
{
    open();
    click(key('I', mill));
    const QString fan = key('M', fan1);

    struct Case {
        const char *answers;   // Y or N for each question asked
        bool deleted;
        bool stillSelected;    // the machine stays selected (else its plant is)
    };
    const Case cases[] = {
        {"N", false, false},   // No to the question: the parent is selected all the same
        {"YN", false, true},   // No to the first lower-level box
        {"YYN", false, true},  // No to the second
        {"YYY", true, false},
    };
    for (const Case &c : cases) {
        click(fan);
        const QString answers = QString::fromLatin1(c.answers);
        const auto at = [&](int i) { return answers[i] == 'Y' ? MsgResult::Yes : MsgResult::No; };
        expectDeleteQuestion("Fan 1", at(0));
        if (answers.size() > 1)
            expectLowerLevelQuestions(at(1), answers.size() > 2 ? std::optional(at(2))
                                                                : std::nullopt);
        press(editor->cmdDelete);
        prompts.verifyDone();
        EXPECT_EQ(count("SELECT COUNT(*) FROM Machine WHERE MachineID = ?", {fan1}),
                  c.deleted ? 0 : 1)
            << c.answers;
        EXPECT_EQ(tree().contains(fan), !c.deleted) << c.answers;
        EXPECT_EQ(tree().selectedKey(), c.stillSelected ? fan : key('I', mill)) << c.answers;
        if (c.deleted)
            break;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan1}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Direction"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Machine"), 1) << "Fan 2 stays";
}

TEST_F(DatabaseEditTest, AMachineWithoutPointsIsDeletedAfterOneQuestion)
{
    open();
    click(key('I', mill));
    click(key('M', fan2));
    expectDeleteQuestion("Fan 2", MsgResult::Yes);
    press(editor->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Machine WHERE MachineID = ?", {fan2}), 0);
    EXPECT_FALSE(tree().contains(key('M', fan2)));
}

TEST_F(DatabaseEditTest, AMainConnectionThatIsNotOpenIsNoDatabaseToTheCommands)
{
    open();
    click(key('I', mill));
    click(key('M', fan2));
    db->close();
    // Asked as ever, then nothing is sent and no engine error is shown.
    expectDeleteQuestion("Fan 2", MsgResult::Yes);
    press(editor->cmdDelete);
    prompts.verifyDone();
    EXPECT_TRUE(tree().contains(key('M', fan2)));
}

TEST_F(DatabaseEditTest, LowerLevelsAreAskedOfTheDatabaseNotOfTheLoadedNodes)
{
    open();
    // The plant had no machines when its node was filled; one was added since, by another
    // program: the node has no children, the machine is there all the same.
    click(key('I', yard));
    ASSERT_EQ(tree().childCount(key('I', yard)), 0);
    insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, 1)", {yard, "Pump"});
    expectDeleteQuestion("Yard", MsgResult::Yes);
    expectLowerLevelQuestions(MsgResult::No);
    press(editor->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Machine"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant WHERE PlantID = ?", {yard}), 1);
}

TEST_F(DatabaseEditTest, RenamingStoresTheNameAsTyped)
{
    open();
    click(key('I', mill));
    click(key('M', fan1));
    QString caption;
    typeName(QStringLiteral("  O'Neil [fan] "), &caption);
    press(editor->cmdRename);
    EXPECT_EQ(caption, QStringLiteral("Enter new name for : Fan 1"));
    EXPECT_EQ(db->scalar("SELECT Name FROM Machine WHERE MachineID = ?", {fan1}).toString(),
              QStringLiteral("  O'Neil [fan] "));
    EXPECT_EQ(tree().node(key('M', fan1)).text(), QStringLiteral("  O'Neil [fan] "));
}

// A rename shows at once wherever the editor names the item: in the tree, in the path line and,
// for a machine, in the machine panel, which writes a long name smaller, and cuts one too long
// even then in the middle with the whole name in its tooltip.
TEST_F(DatabaseEditTest, ARenamedItemIsNamedAnewInThePathLineAndTheMachinePanel)
{
    const QString longName =
        QStringLiteral("Boiler feed pump 3, motor drive end, outboard bearing housing");
    QString tooLong;
    for (int i = 0; tooLong.size() < NameEntry::HierarchyNameLength - 15; ++i)
        tooLong += QStringLiteral("Section %1 ").arg(i);
    tooLong += QStringLiteral("end");
    const struct {
        const char *what;
        QString item;
        QString name;
        bool enterKey;      // the name taken with Enter in the box, else with a click on OK
        QString path;
        QString panel;      // the machine panel's name; empty where no machine is shown
    } cases[] = {
        {"a machine", key('M', fan1), "Fan 1 north", false, "Demo\\Mill\\Fan 1 north",
         "Fan 1 north"},
        {"a point of it", key('S', point1A), "1A motor", true,
         "Demo\\Mill\\Fan 1 north\\1A motor", "Fan 1 north"},
        {"its plant", key('I', mill), "Mill west", true, "Demo\\Mill west", {}},
        {"a machine with a long name", key('M', fan2), longName, false,
         "Demo\\Mill west\\" + longName, longName},
        {"a machine with a name longer still", key('M', fan2), tooLong, true,
         "Demo\\Mill west\\" + tooLong, tooLong},
    };
    open();
    click(key('I', mill));
    click(key('M', fan1));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        click(c.item);
        whenModalShown<frmEditItem>([&c](frmEditItem &dialog) {
            UserEvents::retype(dialog.Text1, c.name);
            if (c.enterKey)
                UserEvents::key(dialog.Text1, Qt::Key_Return);
            else
                WindowClicks::click(dialog.Command1);
        });
        press(editor->cmdRename);
        EXPECT_EQ(tree().node(c.item).text(), c.name);
        EXPECT_EQ(editor->StatusPanel1->text(), c.path);
        if (c.panel.isEmpty()) {
            EXPECT_FALSE(editor->Frame3->isVisible());
            continue;
        }
        ASSERT_TRUE(editor->Frame3->isVisible());
        ElidedLabel *panel = editor->lblMachineName;
        EXPECT_EQ(panel->text(), c.panel);
        const QFontMetrics shownIn(panel->font());
        EXPECT_LE(shownIn.horizontalAdvance(panel->shownText()), panel->contentsRect().width());
        EXPECT_GE(panel->font().pointSizeF(), 7.5) << "still read at a glance";
        if (c.panel != tooLong) {
            EXPECT_EQ(panel->shownText(), c.panel) << "the whole name";
            EXPECT_EQ(panel->toolTip(), QString());
        } else {
            EXPECT_TRUE(panel->shownText().contains(QChar(0x2026))) << "cut in the middle";
            EXPECT_TRUE(panel->shownText().startsWith("Section 0"));
            EXPECT_TRUE(panel->shownText().endsWith("end"));
            EXPECT_EQ(panel->toolTip(), tooLong);
        }
    }
}

TEST_F(DatabaseEditTest, ACancelledRenameChangesNothing)
{
    open();
    click(key('I', mill));
    typeName(QStringLiteral("   "));
    press(editor->cmdRename);
    EXPECT_EQ(db->scalar("SELECT Name FROM Plant WHERE PlantID = ?", {mill}).toString(),
              QStringLiteral("Mill"));
    EXPECT_EQ(tree().node(key('I', mill)).text(), QStringLiteral("Mill"));
}

TEST_F(DatabaseEditTest, AddingCreatesAnItemAtEveryLevel)
{
    open();
    // A plant under the root.
    click("R");
    QString caption;
    typeName(QStringLiteral("Harbour"), &caption);
    press(editor->cmdAdd);
    EXPECT_EQ(caption, QStringLiteral("Enter new name for : NewPlant"));
    const int harbour = db->scalar("SELECT PlantID FROM Plant WHERE Name = 'Harbour'").toInt();
    ASSERT_NE(harbour, 0);
    const KeyedTreeNode plant = tree().node(key('I', harbour));
    ASSERT_TRUE(plant);
    EXPECT_EQ(plant.image(), 3);
    EXPECT_EQ(tree().children("R").last(), key('I', harbour));
    EXPECT_EQ(tree().selectedKey(), QStringLiteral("R"));

    // A machine under it.
    click(key('I', harbour));
    typeName(QStringLiteral("Crane"), &caption);
    press(editor->cmdAdd);
    EXPECT_EQ(caption, QStringLiteral("Enter new name for : NewMachine"));
    const int crane = db->scalar("SELECT MachineID FROM Machine WHERE Name = 'Crane'").toInt();
    ASSERT_NE(crane, 0);
    EXPECT_EQ(tree().node(key('M', crane)).image(), 4);

    // Points of each kind under the machine.
    click(key('M', crane));
    struct Kind {
        QRadioButton *frmNewPoint::*option;
        char letter;
        int image;
    };
    const Kind kinds[] = {
        {nullptr, 'S', 5},
        {&frmNewPoint::optTemperature, 'T', 65},
        {&frmNewPoint::optSpeed, 'Z', 70},
        {&frmNewPoint::optManualEntry, 'H', 53},
    };
    int vibrationPoint = 0;
    for (const Kind &kind : kinds) {
        const QString name = QStringLiteral("P") + QLatin1Char(kind.letter);
        whenModalShown<frmNewPoint>([&](frmNewPoint &dialog) {
            caption = dialog.windowTitle();
            UserEvents::retype(dialog.Text1, name);
            if (kind.option)
                WindowClicks::click(dialog.*kind.option);
            WindowClicks::click(dialog.cmdOK);
        });
        press(editor->cmdAdd);
        EXPECT_EQ(caption, QStringLiteral("Enter new name for : NewPoint"));
        const int id = db->scalar("SELECT PointID FROM Point WHERE Name = ?", {name}).toInt();
        ASSERT_NE(id, 0) << name.toStdString();
        const KeyedTreeNode node = tree().node(key(kind.letter, id));
        ASSERT_TRUE(node) << name.toStdString();
        EXPECT_EQ(node.image(), kind.image);
        if (kind.letter == 'S')
            vibrationPoint = id;
    }

    // A direction under the vibration point.
    click(key('S', vibrationPoint));
    typeName(QStringLiteral("V"), &caption);
    press(editor->cmdAdd);
    EXPECT_EQ(caption, QStringLiteral("Enter new name for : NewDirection"));
    const int direction =
        db->scalar("SELECT DirectionID FROM Direction WHERE PointID = ?", {vibrationPoint}).toInt();
    ASSERT_NE(direction, 0);
    EXPECT_EQ(tree().node(key('D', direction)).image(), 6);
}

TEST_F(DatabaseEditTest, ARefusedAddTellsTheUserAndAddsNothing)
{
    open();
    ASSERT_TRUE(db->execDirect(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Plant "
                                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    const int children = tree().childCount(QStringLiteral("R"));
    click("R");
    typeRefusedName(QStringLiteral("Harbour"));
    prompts.expectMessage(QStringLiteral("The database refused the change.\r\n\r\n"
                                         "disk full Unable to fetch row"),
                          MsgButtons::OK,
                          MsgIcon::Critical, 1,
                          MsgResult::OK, QStringLiteral("Add"));
    press(editor->cmdAdd);
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant WHERE Name = 'Harbour'"), 0);
    EXPECT_EQ(tree().childCount(QStringLiteral("R")), children);
}

TEST_F(DatabaseEditTest, NothingIsAddedUnderADirectionOrAValuePoint)
{
    open();
    click(key('I', mill));
    click(key('M', fan1));
    for (const QString &node : {key('D', directionH), key('T', oil)}) {
        click(node);
        EXPECT_FALSE(editor->cmdAdd->isEnabled());
        press(editor->cmdAdd);   // no dialog: an unexpected one would fail the test
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Direction"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point"), 2);
}

TEST_F(DatabaseEditTest, MeasurementsCountAsLowerLevelsOfADirectionButValuesNotOfAPoint)
{
    insert("INSERT INTO Data (DirectionID, PointID, MeasDate) VALUES (?, ?, 45000.5)",
           {directionH, point1A});
    insert("INSERT INTO MEData (PointID, MeasDate, MEValue) VALUES (?, 45000.5, 3)", {oil});
    open();
    click(key('I', mill));
    click(key('M', fan1));

    click(key('D', directionH));
    expectDeleteQuestion("H", MsgResult::Yes);
    expectLowerLevelQuestions(MsgResult::Yes, MsgResult::No);
    press(editor->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Direction"), 1);
    EXPECT_EQ(tree().selectedKey(), key('D', directionH));

    click(key('T', oil));
    expectDeleteQuestion("Oil", MsgResult::Yes);
    press(editor->cmdDelete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE PointID = ?", {oil}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 0);
    EXPECT_FALSE(tree().contains(key('T', oil)));
    EXPECT_EQ(tree().selectedKey(), key('M', fan1));
}

TEST_F(DatabaseEditTest, TheRootIsNeverDeleted)
{
    open();
    click("R");
    // Delete is disabled on the root: a click asks nothing and deletes nothing.
    EXPECT_FALSE(editor->cmdDelete->isEnabled());
    press(editor->cmdDelete);
    // Nor does the tree's popup offer it.
    rightClick("R");
    EXPECT_FALSE(main->ABar2().tool("butTVDelete")->usable());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant"), 2);
    EXPECT_TRUE(tree().contains("R"));

    // The command itself keeps the root too, reached past its disabled controls: it asks, and
    // then deletes nothing.
    expectDeleteQuestion("Demo", MsgResult::Yes);
    expectLowerLevelQuestions(MsgResult::Yes, MsgResult::Yes);
    editor->cmdDelete_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant"), 2);
    EXPECT_TRUE(tree().contains("R"));
}

TEST_F(DatabaseEditTest, ACancelledAddAddsNothing)
{
    open();
    click("R");
    whenModalShown<frmEditItem>([](frmEditItem &dialog) { WindowClicks::click(dialog.Command2); });
    press(editor->cmdAdd);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant"), 2);
    EXPECT_EQ(tree().childCount("R"), 2);
}

namespace {

// The text of the box that tells of a change the database refused.
QString refusal(const QString &reason)
{
    return QStringLiteral("The database refused the change.\r\n\r\n") + reason;
}

} // namespace

TEST_F(DatabaseEditTest, ANameLongerThanTheColumnIsRefusedInTheDialogNotDropped)
{
    open();
    click("R");
    const QString tooLong(256, QLatin1Char('p'));
    prompts.expectMessage(QStringLiteral("The name is too long.\r\nThe most characters a name can have: 255"),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    whenModalShown<frmEditItem>([tooLong](frmEditItem &dialog) {
        dialog.Text1->setText(tooLong);
        WindowClicks::click(dialog.Command1);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for the user to shorten the name";
        dialog.Text1->setText(tooLong.left(255));
        WindowClicks::click(dialog.Command1);
    });
    press(editor->cmdAdd);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant WHERE Name = ?", {tooLong.left(255)}), 1);

    // The point dialog refuses it the same way.
    click(key('I', mill));
    click(key('M', fan2));
    prompts.expectMessage(QStringLiteral("The name is too long.\r\nThe most characters a name can have: 255"),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    whenModalShown<frmNewPoint>([tooLong](frmNewPoint &dialog) {
        dialog.Text1->setText(tooLong);
        WindowClicks::click(dialog.cmdOK);
        WindowClicks::click(dialog.cmdCancel);
    });
    press(editor->cmdAdd);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Point WHERE MachineID = ?", {fan2}), 0);
}

TEST_F(DatabaseEditTest, RefusedAddRenameAndDeleteAreToldInOneKindOfBox)
{
    // The database refuses every change of the plant table.
    for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON Plant "
                                            "BEGIN SELECT RAISE(ABORT, 'plants are locked'); END")
                                 .arg(QString::fromLatin1(event))))
            << db->lastError().toStdString();
    }
    // The engine's reasons for statements of the same kind as the commands'.
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {QStringLiteral("x")}));
    const QString insertReason = db->lastError();
    EXPECT_FALSE(db->exec(QStringLiteral("UPDATE Plant SET Name = ? WHERE PlantID = ?"), {QStringLiteral("x"), yard}));
    const QString updateReason = db->lastError();
    EXPECT_FALSE(db->exec(QStringLiteral("DELETE FROM Plant WHERE PlantID = ?"), {yard}));
    const QString deleteReason = db->lastError();
    ASSERT_TRUE(insertReason.contains(QStringLiteral("plants are locked")));

    open();
    click("R");
    typeRefusedName(QStringLiteral("Harbour"));
    prompts.expectMessage(refusal(insertReason), MsgButtons::OK, MsgIcon::Critical, 1,
                          MsgResult::OK, QStringLiteral("Add"));
    press(editor->cmdAdd);
    EXPECT_EQ(tree().childCount("R"), 2);

    click(key('I', yard));
    typeRefusedName(QStringLiteral("Harbour"));
    prompts.expectMessage(refusal(updateReason), MsgButtons::OK, MsgIcon::Critical, 1,
                          MsgResult::OK, QStringLiteral("Rename"));
    press(editor->cmdRename);
    EXPECT_EQ(tree().node(key('I', yard)).text(), QStringLiteral("Yard"));

    click(key('I', yard));
    expectDeleteQuestion("Yard", MsgResult::Yes);
    prompts.expectMessage(refusal(deleteReason), MsgButtons::OK, MsgIcon::Critical, 1,
                          MsgResult::OK, QStringLiteral("Delete"));
    press(editor->cmdDelete);
    EXPECT_TRUE(tree().contains(key('I', yard)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Plant WHERE PlantID = ?", {yard}), 1);
}

// Another program holds the database locked: the count of the rows below the machine meets the
// lock, and the delete says that the database is locked after that one wait, rather than ask
// whether to delete rows nobody could count and wait for the lock again to delete them. Once the
// lock is gone, the delete asks and deletes as ever.
TEST_F(DatabaseEditTest, ADeleteOfALockedDatabaseSaysSoAfterTheCountOfItsRows)
{
    open();
    click(key('I', mill));
    click(key('M', fan1));
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    expectDeleteQuestion("Fan 1", MsgResult::Yes);
    prompts.expectMessage(
        refusal(SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()))),
        MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, QStringLiteral("Delete"));
    press(editor->cmdDelete);
    prompts.verifyDone();
    ASSERT_TRUE(otherProgram.release());
    EXPECT_TRUE(tree().contains(key('M', fan1)));
    EXPECT_EQ(tree().selectedKey(), key('M', fan1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Machine WHERE MachineID = ?", {fan1}), 1);

    expectDeleteQuestion("Fan 1", MsgResult::Yes);
    expectLowerLevelQuestions(MsgResult::Yes, MsgResult::Yes);
    press(editor->cmdDelete);
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Machine WHERE MachineID = ?", {fan1}), 0);
}
