/*
 * Tests the dialog that registers a new database connection. The engine box, Combo1, holds four
 * engines keyed by server id; choosing one relabels, clears and shows the fields that engine
 * needs. OK and Test connection are enabled only once those fields are filled. Test connection
 * shows its result in a panel until a field is edited. OK checks the database and leaves
 * MServerID, MName, MService and MLumavexName for the caller, while Escape leaves "CaNcEl" in
 * MName. The fixture supplies the file helper and the scripted prompts.
 */
#include "database/connection/forms/frmAddDatabase.h"

#include "registry_dialogs_fixture.h"
#include "support/recording_servers.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using AddDatabaseTest = RegistryDialogsTest;

// Chooses by item data, the server id, and not by position, so the test does not depend on the
// order of the box.
void chooseEngine(frmAddDatabase &dialog, int serverId)
{
    WindowClicks::chooseItem(dialog.Combo1, dialog.Combo1->findData(serverId));
}

TEST_F(AddDatabaseTest, OpensOnTheFileEngineWithNothingToAcceptYet)
{
    frmAddDatabase dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Register a new database connection"));
    EXPECT_EQ(dialog.Frame1->title(), QStringLiteral("Server connection details"));
    EXPECT_EQ(dialog.Combo1->count(), 4);
    EXPECT_EQ(dialog.Combo1->currentText(), QStringLiteral("MS Access"));
    // The hidden service field already holds "MS Access", which becomes MService for the file
    // engine.
    EXPECT_FALSE(dialog.Text1->isVisible());
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("MS Access"));
    EXPECT_TRUE(dialog.cmdBrowse->isVisible());
    EXPECT_EQ(dialog.cmdBrowse->text(), QStringLiteral("Browse..."));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Database files path"));
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("Tavrel name"));
    EXPECT_EQ(dialog.TT->text(), QStringLiteral("Test connection"));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_FALSE(dialog.TT->isEnabled());
    EXPECT_FALSE(dialog.resultPanel->isVisible());

    // A path alone completes the file engine's fields.
    dialog.Text2->setText(QStringLiteral("  "));
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    dialog.Text2->setText(QStringLiteral("/data/plant.lv3"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.TT->isEnabled());
}

TEST_F(AddDatabaseTest, EachEngineShowsItsFields)
{
    frmAddDatabase dialog;
    dialog.show();
    // Text typed for one engine is cleared when the engine changes, as the empty Text2 below
    // shows.
    dialog.Text2->setText(QStringLiteral("kept?"));
    chooseEngine(dialog, 2);
    EXPECT_TRUE(dialog.Text1->isVisible());
    EXPECT_TRUE(dialog.Text1->isEnabled());
    EXPECT_EQ(dialog.Text1->text(), QString());
    EXPECT_EQ(dialog.Text2->text(), QString());
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Server name"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Database name in server"));
    EXPECT_FALSE(dialog.cmdBrowse->isVisible());
    dialog.Text2->setText(QStringLiteral("Lines"));
    // This engine needs both a server and a database name before OK is enabled.
    EXPECT_FALSE(dialog.cmdOK->isEnabled()) << "no server yet";
    dialog.Text1->setText(QStringLiteral("SRV1"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());

    // Switching engines clears the server name again, so OK goes back to disabled.
    chooseEngine(dialog, 3);
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Service name"));
    EXPECT_EQ(dialog.Text1->text(), QString());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

TEST_F(AddDatabaseTest, TheWindowKeepsItsWidthWhenTheEngineChanges)
{
    frmAddDatabase dialog;
    dialog.show();
    // Pending layout runs first, so the width is taken after the window has settled.
    QApplication::processEvents();
    const int width = dialog.width();
    // Visits every engine, ending on the file engine the dialog started with.
    for (int serverId : {2, 3, 1, 4}) {
        chooseEngine(dialog, serverId);
        QApplication::processEvents();
        EXPECT_EQ(dialog.width(), width) << serverId;
    }
}

TEST_F(AddDatabaseTest, TheLocalServerListsItsDatabasesInTheBox)
{
    // Any query that contains "SYSDATABASES" gets two rows, and the box lists their NAME column,
    // with the first, "Plant1", going into the database field.
    RecordingServers servers(ServerKind::LocalSqlServer);
    ResultSet databases;
    databases.columns = {QStringLiteral("FILENAME"), QStringLiteral("NAME")};
    databases.rows = {{QStringLiteral("C:\\Data\\Plant1.LV7"), QStringLiteral("Plant1")},
                      {QStringLiteral("C:\\Data\\Lines.LV7"), QStringLiteral("Lines")}};
    servers.server.onQuery(QStringLiteral("SYSDATABASES"), databases);

    frmAddDatabase dialog;
    dialog.show();
    chooseEngine(dialog, 1);
    EXPECT_EQ(dialog.Text1->text(), QStringLiteral("(Local)"));
    EXPECT_FALSE(dialog.Text1->isEnabled());
    EXPECT_TRUE(dialog.Combo2->isVisible());
    EXPECT_FALSE(dialog.Text2->isVisible());
    QApplication::processEvents();   // the box is filled once the window has shown the engine
    EXPECT_EQ(dialog.Combo2->count(), 2);
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("Plant1"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    // Typing in the box copies the text into the hidden Text2, which is the field OK reads.
    dialog.Combo2->setEditText(QStringLiteral("Typed"));
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("Typed"));

    WindowClicks::press(dialog.cmdOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.MServerID(), 1);
    EXPECT_EQ(dialog.MName(), QStringLiteral("Typed"));
    EXPECT_EQ(dialog.MService(), QStringLiteral("(Local)"));
    // With no title typed, MLumavexName takes the database name.
    EXPECT_EQ(dialog.MLumavexName(), QStringLiteral("Typed"));
    // The last text the server received is the local-server text for the typed database.
    EXPECT_EQ(servers.texts.last(), QStringLiteral("DRIVER={SQL Server};SERVER=(Local);DSN=;"
                                                   "DATABASE=Typed;UID=ORV;PWD=QJZ"));
}

TEST_F(AddDatabaseTest, WithoutALocalServerTheBoxStaysEmptyAndTheDialogSaysWhy)
{
    frmAddDatabase dialog;
    dialog.show();
    dialog.Text2->setText(QStringLiteral("/data/plant.lv3"));   // typed for the file engine
    chooseEngine(dialog, 1);
    QApplication::processEvents();
    // With no local server the list query fails, so the box stays empty.
    EXPECT_EQ(dialog.Combo2->count(), 0);
    // The empty box empties the database field, so nothing is there to accept.
    EXPECT_EQ(dialog.Text2->text(), QString());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(dialog.resultPanel->isVisible());
    EXPECT_TRUE(dialog.Text6->toPlainText().startsWith(QStringLiteral("Connection failed :")));
    // The failure text is shown without the server password.
    EXPECT_FALSE(dialog.Text6->toPlainText().contains(QStringLiteral("QJZ")));
}

TEST_F(AddDatabaseTest, ATestShowsItsResultUntilAFieldIsEdited)
{
    ConnectionFixtures::makeMeasurementFile(file(QStringLiteral("good.lv3")));
    ConnectionFixtures::makeMeasurementFile(file(QStringLiteral("bare.lv3")), {QStringLiteral("Data")});
    frmAddDatabase dialog;
    dialog.show();
    dialog.Text2->setText(file(QStringLiteral("good.lv3")));
    WindowClicks::press(dialog.TT);
    EXPECT_TRUE(dialog.resultPanel->isVisible());
    // A successful test leaves the panel title empty.
    EXPECT_EQ(dialog.resultPanel->title(), QString());
    EXPECT_EQ(dialog.Text6->toPlainText(), QStringLiteral("Connection OK !"));

    // Editing any field, here Text3, hides the panel and clears the result.
    dialog.Text3->setText(QStringLiteral("x"));
    EXPECT_FALSE(dialog.resultPanel->isVisible());
    EXPECT_EQ(dialog.Text6->toPlainText(), QString());

    dialog.Text2->setText(file(QStringLiteral("bare.lv3")));
    WindowClicks::press(dialog.TT);
    // The open succeeds but the format check fails, and both results appear, separated by a blank
    // line.
    EXPECT_EQ(dialog.Text6->toPlainText(),
              QStringLiteral("Connection OK !\n\nInvalid Tavrel database format"));
    // A database without the measurement tables is not accepted either.
    WindowClicks::press(dialog.cmdOK);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(AddDatabaseTest, OkNamesTheFileByItsTitleAndCancelLeavesTheMarker)
{
    ConnectionFixtures::makeMeasurementFile(file(QStringLiteral("Plant.2010.lv3")));
    {
        // Never shown, which shows that OK works on a dialog that is not on screen.
        frmAddDatabase dialog;
        // The path is padded with blanks, and MName comes back trimmed.
        dialog.Text2->setText(QStringLiteral(" ") + file(QStringLiteral("Plant.2010.lv3")) + QStringLiteral(" "));
        WindowClicks::press(dialog.cmdOK);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.MServerID(), 4);
        EXPECT_EQ(dialog.MName(), file(QStringLiteral("Plant.2010.lv3")));
        EXPECT_EQ(dialog.MService(), QStringLiteral("MS Access"));
        // The title is the file name up to its first dot, so "Plant.2010.lv3" gives "Plant".
        EXPECT_EQ(dialog.MLumavexName(), QStringLiteral("Plant"));
    }
    frmAddDatabase dialog;
    dialog.show();
    dialog.Text2->setText(QStringLiteral("/x.lv3"));
    // Escape closes the dialog and leaves the cancel marker in MName instead of the typed path.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.MName(), QStringLiteral("CaNcEl"));
}

TEST_F(AddDatabaseTest, BrowsePutsTheChosenFileIntoThePathField)
{
    frmAddDatabase dialog;
    const QString title = QStringLiteral("Open Tavrel database (MS Access format)");
    const QString filter = QStringLiteral("Tavrel database (*.lv3)|*.lv3|(*.mdb)|*.mdb|(*.*)|*.*");
    // An empty optional stands for a cancelled file choice, which leaves the path field as it was.
    prompts.expectOpenFile(title, filter, std::nullopt);
    WindowClicks::press(dialog.cmdBrowse);
    EXPECT_EQ(dialog.Text2->text(), QString());
    // The chosen name's trailing blank is trimmed, and MName already reflects the field before OK
    // is pressed.
    prompts.expectOpenFile(title, filter, QStringLiteral("/data/plant.lv3 "));
    WindowClicks::press(dialog.cmdBrowse);
    EXPECT_EQ(dialog.Text2->text(), QStringLiteral("/data/plant.lv3"));
    EXPECT_EQ(dialog.MName(), QStringLiteral("/data/plant.lv3"));
}

} // namespace
