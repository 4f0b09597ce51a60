// The template library window in its three modes, and the entry dialog, driven with the mouse
// and the keyboard on a real template file.
#include "database/schema/create_database_dao.h"
#include "platform/sql/sql_connection.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "templates/forms/frmEditTemplate.h"
#include "templates/forms/frmTemplate.h"
#include "templates/template_file.h"
#include "template_windows.h"
#include "support/window_clicks.h"

#include <QBuffer>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace TemplateWindows;

namespace {

// Eight by six pixels of one colour. Stored pictures are later compared with a new call for the
// same colour, so those checks need the same colour to give the same bytes on each call.
QByteArray pngBytes(QColor colour)
{
    return TemplateWindows::pngPicture(8, 6, colour);
}

// Each test starts from the default template file holding three machines. Fan has a red picture
// and one point, 'In'. Pump and Gear have no picture. Their ids are kept in the fields below for
// later checks.
class TemplateLibraryTest : public testing::Test {
protected:
    // Holds the message boxes and file dialogs each test expects, in order, with the answer given
    // to each; verifyDone checks they were all used.
    ScopedPrompter prompts;
    // The test's own connection to the template file, apart from the window's. It seeds rows
    // before the window opens and reads what was stored after it closes.
    std::unique_ptr<SqlConnection> file;
    // Set by SetUp from the inserted rows; zero until then.
    int fan = 0, pump = 0, gear = 0;

    void SetUp() override
    {
        // Later checks expect exactly the three machines added below, so the file at the default
        // path must begin with no templates here.
        modCreateDatabaseDAO::CreateTemplate(Templates::DefaultTemplateFile());
        QString error;
        // On failure the result is null and `error` says why; the ASSERT then ends the test before
        // any insert.
        file = SqlConnection::openSqlite(Templates::DefaultTemplateFile(), &error);
        ASSERT_TRUE(file) << error.toStdString();
        // Insertion order fixes the MachineIDs as Fan < Pump < Gear. storedNames reads in that
        // order and the expected list orders follow it.
        fan = add("Fan", "belt drive", pngBytes(Qt::red));
        // An empty QVariant stores SQL NULL as the picture; the cancelled rename checks that this
        // NULL survives.
        pump = add("Pump", "sealed", QVariant());
        gear = add("Gear", "two stages", QVariant());
        // Only Fan has a point, so removing Fan can be checked to take its points, and exporting
        // Fan to carry exactly one.
        ASSERT_TRUE(file->exec("INSERT INTO Point (MachineID, Name) VALUES (?, 'In')", {fan}));
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return and so only fit
    // functions returning void; a failed insert still reports while the test goes on.
    int add(const char *name, const char *note, const QVariant &picture)
    {
        EXPECT_TRUE(file->exec("INSERT INTO Machine (Name, Note, MachPicture) VALUES (?, ?, ?)",
                               {name, note, picture}));
        return file->lastInsertId().toInt();
    }

    // The engine's wait for a lock, short for the tests, on every connection the program holds
    // to `path`.
    static void shortLockWaits(const QString &path)
    {
        // Covers every named Qt SQL connection in the process, including the one the window under
        // test opened.
        for (const QString &name : QSqlDatabase::connectionNames()) {
            // The false argument looks the connection up without opening it if closed.
            QSqlDatabase held = QSqlDatabase::database(name, false);
            if (held.databaseName() == path) {
                // SQLite then gives up on a held lock after 50 ms, so the locked cases fail
                // quickly and the refusal messages appear within the test.
                EXPECT_TRUE(QSqlQuery(held).exec("PRAGMA busy_timeout = 50"));
            }
        }
    }

    // What the program says of the template file held by another program.
    static QString lockedText()
    {
        // The expected messages contain the path in native form, and the prompt texts are matched
        // whole.
        return SqlConnection::LockedText(
            QDir::toNativeSeparators(Templates::DefaultTemplateFile()));
    }
    // Another program takes the template file, once the window's connection waits for it briefly.
    static void lockTheFile(FileLockHolder &otherProgram)
    {
        // The waits are shortened before the lock is taken, so the window's next access fails
        // quickly instead of stalling.
        shortLockWaits(Templates::DefaultTemplateFile());
        // An empty returned message means the other program now holds the file.
        ASSERT_EQ(otherProgram.lockDatabase(Templates::DefaultTemplateFile()), QString());
    }

    // The names in MachineID order, or an empty list when the query gives no result.
    QStringList storedNames(Connection &db)
    {
        QStringList texts;
        const auto rows = db.query("SELECT Name FROM Machine ORDER BY MachineID");
        // A null result stops the loop at once, so a failed query reads as no rows.
        for (int r = 0; rows && r < rows->size(); ++r)
            texts << rows->value(r, 0).toString();
        return texts;
    }
};

} // namespace

// Without setViewAllowed the window is the picker: Copy and Abandon, no Remove or Export, and OK
// returns the chosen template.
TEST_F(TemplateLibraryTest, ThePickerOpensOnTheFirstTemplateWithItsPictureAndOkChoosesIt)
{
    frmTemplate window;
    // The file must be set before exec, which opens it and fills the list.
    window.setBazaDate(Templates::DefaultTemplateFile());
    // The handler is set up before exec, since exec blocks until the dialog closes; the handler
    // drives the window from inside that loop.
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        EXPECT_EQ(shown.windowTitle(), "Template view");
        EXPECT_EQ(names(shown.lvListView), QStringList({"Fan", "Pump", "Gear"}));
        EXPECT_TRUE(shown.lvListView->topLevelItem(0)->isSelected());
        EXPECT_FALSE(shown.Image1->pixmap().isNull()) << "the first template's picture";
        EXPECT_FALSE(shown.cmdRemove->isVisible());
        EXPECT_FALSE(shown.cmdExport->isVisible());
        EXPECT_EQ(shown.cmdFinish->text(), "Copy");
        EXPECT_EQ(shown.cmdCancel->text(), "Abandon");
        // The second one, without a picture, then OK.
        ASSERT_TRUE(clickRow(shown.lvListView, 1));
        EXPECT_TRUE(shown.Image1->pixmap().isNull());
        QTest::mouseClick(shown.cmdFinish, Qt::LeftButton);
    });
    window.exec();
    // The choice is read after exec returns, from the selection that OK confirmed.
    EXPECT_EQ(window.RetMachID(), pump);
    EXPECT_EQ(window.RetMachName(), "Pump");
}

TEST_F(TemplateLibraryTest, EscapeInThePickerChoosesNothing)
{
    frmTemplate window;
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([](frmTemplate &shown) {
        // The first template is preselected when shown, so a choice exists until Escape discards
        // it.
        EXPECT_NE(shown.RetMachID(), 0);
        QTest::keyClick(shown.lvListView, Qt::Key_Escape);
    });
    window.exec();
    EXPECT_EQ(window.RetMachID(), 0);
}

TEST_F(TemplateLibraryTest, TheDeleteKeyRemovesTheTemplateAfterAskingAndSelectsTheNext)
{
    // The Yes answer lets the removal go ahead. The message text is matched exactly as the program
    // builds it.
    prompts.expectMessage("Remove templateFan from the database?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    frmTemplate window;
    // Manager mode: Cancel reads OK, Finish is hidden and the editing commands show.
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        EXPECT_EQ(shown.cmdCancel->text(), "OK");
        EXPECT_FALSE(shown.cmdFinish->isVisible());
        for (QPushButton *button : {shown.cmdRemove, shown.cmdRename, shown.cmdDescripition,
                                    shown.cmdExport, shown.cmdImport, shown.cmdCancel}) {
            // Each button must be at least its size hint wide and lie wholly inside the window, so
            // no label is cut off.
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            EXPECT_TRUE(shown.rect().contains(button->geometry()));
        }
        // Fan, the preselected first row, is removed after the Yes, and the row that moves up to
        // first place becomes the selection.
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        EXPECT_EQ(names(shown.lvListView), QStringList({"Pump", "Gear"}));
        EXPECT_TRUE(shown.lvListView->topLevelItem(0)->isSelected());
        // Two selected: the single-template commands are off, Export keeps its state.
        ASSERT_TRUE(clickRow(shown.lvListView, 1, Qt::ControlModifier));
        EXPECT_FALSE(shown.cmdRemove->isEnabled());
        EXPECT_FALSE(shown.cmdRename->isEnabled());
        EXPECT_TRUE(shown.cmdExport->isEnabled());
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    // Read through the test's own connection after the window closed, so this is what the file
    // really holds.
    EXPECT_EQ(storedNames(*file), QStringList({"Pump", "Gear"}));
    // Only Fan had a point, so none left means its points were removed with it.
    EXPECT_EQ(file->scalar("SELECT COUNT(*) FROM Point").toInt(), 0) << "its points went with it";
}

// A removal another program's lock refuses is told, and the template stays in the list as it
// stays in the file.
TEST_F(TemplateLibraryTest, ARemovalTheLockRefusesSaysWhyAndKeepsTheTemplate)
{
    FileLockHolder otherProgram;
    prompts.expectMessage("Remove templateFan from the database?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    // After the Yes, the refused write brings this second message, titled with the window's
    // caption.
    prompts.expectMessage("The database refused the change.\r\n\r\n" + lockedText(), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK, "Template view");
    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        // The lock is taken only after the window has shown and read its list, so only the removal
        // meets it.
        lockTheFile(otherProgram);
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        EXPECT_EQ(names(shown.lvListView), QStringList({"Fan", "Pump", "Gear"}));
        // Released before closing, so the test's own reads afterwards are not blocked.
        EXPECT_TRUE(otherProgram.release());
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    // Fails if any expected prompt was never shown.
    prompts.verifyDone();
    EXPECT_EQ(storedNames(*file), QStringList({"Fan", "Pump", "Gear"}));
}

TEST_F(TemplateLibraryTest, RenameTakesTheTypedNameAndTheChosenPictureAndKeepsABlankNote)
{
    // A real picture file, chosen through the scripted open dialog below.
    const QString pictureFile = TestEnvironment::programFolder() + "/blue.png";
    ASSERT_TRUE(FileBytes::write(pictureFile, pngBytes(Qt::blue)));
    // The open dialog's title and filter are matched exactly; its answer is the file just written.
    prompts.expectOpenFile("Open picture file",
                           "(*.bmp,*.jpg,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.gif;*.wmf;*.rle;"
                           "*.cur;*.ico| (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| (*.wmf)|*.wmf| "
                           "(*.rle)|*.rle| (*.cur)|*.cur| (*.ico)|*.ico",
                           pictureFile);
    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        ASSERT_TRUE(clickRow(shown.lvListView, 1));
        whenShown<frmEditTemplate>([](frmEditTemplate &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Edit Template");
            EXPECT_EQ(dialog.Text1->text(), "Pump");
            EXPECT_EQ(dialog.Text1->selectedText(), "Pump") << "the name is selected whole";
            EXPECT_TRUE(dialog.Image1->pixmap().isNull());
            // With the whole name selected, typing replaces it, giving " 2b " with its spaces,
            // which are stored as typed.
            QTest::keyClicks(dialog.Text1, " 2b ");
            dialog.Text2->setFocus();
            QTest::keyClick(dialog.Text2, Qt::Key_A, Qt::ControlModifier);
            // A note of only spaces replaces the text, yet the stored note must stay "sealed".
            QTest::keyClicks(dialog.Text2, "   ");
            // Opens the picture dialog scripted above and shows the chosen file.
            QTest::mouseClick(dialog.Command3, Qt::LeftButton);
            EXPECT_FALSE(dialog.Image1->pixmap().isNull());
            // OK stores and closes the dialog; the handler ends and the Rename click returns.
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        });
        QTest::mouseClick(shown.cmdRename, Qt::LeftButton);
        EXPECT_EQ(names(shown.lvListView), QStringList({"Fan", " 2b ", "Gear"}));
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    const auto row = file->query("SELECT Name, Note, MachPicture FROM Machine WHERE MachineID = ?", {pump});
    ASSERT_TRUE(row && row->size() == 1);
    EXPECT_EQ(row->value(0, 0).toString(), " 2b ");
    EXPECT_EQ(row->value(0, 1).toString(), "sealed");
    // The stored picture is the chosen file's bytes unchanged.
    EXPECT_EQ(row->value(0, 2).toByteArray(), pngBytes(Qt::blue));
}

// Another program holds the template file locked: OK in the entry dialog is refused and told,
// and the dialog comes again holding the name, description and picture typed. Cancel drops them
// and nothing is stored; once the lock is gone, OK stores exactly them.
TEST_F(TemplateLibraryTest, ARenameTheLockRefusesComesAgainWithWhatWasTyped)
{
    const QString pictureFile = TestEnvironment::programFolder() + "/green.png";
    ASSERT_TRUE(FileBytes::write(pictureFile, pngBytes(Qt::green)));
    const QString locked = lockedText();
    // The cancelled pass runs first while Pump still holds its first name, note and NULL picture.
    // The second pass then stores over it, and each pass sets up its own lock and prompts.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "then stored" : "then cancelled");
        // A new holder each pass; the lock is gone by the end of each pass.
        FileLockHolder otherProgram;
        prompts.expectOpenFile("Open picture file",
                               "(*.bmp,*.jpg,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.gif;*.wmf;"
                               "*.rle;*.cur;*.ico| (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| "
                               "(*.wmf)|*.wmf| (*.rle)|*.rle| (*.cur)|*.cur| (*.ico)|*.ico",
                               pictureFile);
        prompts.expectMessage("Fatal error: " + locked + "\r\nTemplate not renamed", MsgButtons::OK,
                              MsgIcon::Critical, 1, MsgResult::OK, "Error");
        frmTemplate window;
        window.setViewAllowed(true);
        window.setBazaDate(Templates::DefaultTemplateFile());
        QStringList offeredAgain;
        bool pictureAgain = false;
        QStringList listed;
        whenShown<frmTemplate>([&](frmTemplate &shown) {
            ASSERT_TRUE(clickRow(shown.lvListView, 1));
            // The waits are shortened now, but the lock is taken only inside the first dialog,
            // after it has read the template. Locking before Rename would stop the dialog opening
            // at all.
            shortLockWaits(Templates::DefaultTemplateFile());
            // The first handler answers the dialog's first showing; the second answers its showing
            // again after the refusal.
            answerInTurn<frmEditTemplate>({
                [&](frmEditTemplate &dialog) {
                    ASSERT_EQ(otherProgram.lockDatabase(Templates::DefaultTemplateFile()), QString());
                    QTest::keyClick(dialog.Text1, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(dialog.Text1, "Pump 4");
                    QTest::mouseClick(dialog.Text2, Qt::LeftButton);
                    QTest::keyClick(dialog.Text2, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(dialog.Text2, "double seal");
                    QTest::mouseClick(dialog.Command3, Qt::LeftButton);
                    // OK meets the lock, the error is shown, and the dialog comes back for the
                    // second handler.
                    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
                },
                [&](frmEditTemplate &dialog) {
                    // Recorded here and checked after exec, once the windows are gone.
                    offeredAgain << dialog.Text1->text() << dialog.Text2->text();
                    pictureAgain = !dialog.Image1->pixmap().isNull();
                    if (!keep) {
                        // Command2 drops what was typed, and nothing is stored.
                        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
                        return;
                    }
                    // Released before OK so that this store succeeds.
                    EXPECT_TRUE(otherProgram.release());
                    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
                },
            });
            QTest::mouseClick(shown.cmdRename, Qt::LeftButton);
            listed = names(shown.lvListView);
            QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
        });
        window.exec();
        prompts.verifyDone();
        // The release matters for the cancelled pass, which kept the lock until now. In the kept
        // pass it was already released, and the result is not checked.
        otherProgram.release();
        EXPECT_EQ(offeredAgain, QStringList({"Pump 4", "double seal"}));
        EXPECT_TRUE(pictureAgain) << "the picture chosen shows again";
        const auto row =
            file->query("SELECT Name, Note, MachPicture FROM Machine WHERE MachineID = ?", {pump});
        ASSERT_TRUE(row && row->size() == 1);
        if (keep) {
            EXPECT_EQ(listed, QStringList({"Fan", "Pump 4", "Gear"}));
            EXPECT_EQ(row->value(0, 0).toString(), "Pump 4");
            EXPECT_EQ(row->value(0, 1).toString(), "double seal");
            EXPECT_EQ(row->value(0, 2).toByteArray(), pngBytes(Qt::green));
        } else {
            EXPECT_EQ(listed, QStringList({"Fan", "Pump", "Gear"}));
            EXPECT_EQ(row->value(0, 0).toString(), "Pump");
            EXPECT_EQ(row->value(0, 1).toString(), "sealed");
            // The row after the cancelled pass, with the picture still NULL.
            EXPECT_TRUE(row->value(0, 2).isNull());
        }
    }
}

// A template another program's lock keeps from Rename is no name to start the dialog from: the
// refusal is told, no dialog opens, and the template stays as it was.
TEST_F(TemplateLibraryTest, ARenameWhoseTemplateTheLockKeepsFromUsSaysSo)
{
    // Computed before the lock is taken.
    const QString locked = lockedText();
    FileLockHolder otherProgram;
    prompts.expectMessage("Fatal error: " + locked + "\r\nTemplate not renamed", MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK, "Error");
    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    QStringList listed;
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        ASSERT_TRUE(clickRow(shown.lvListView, 1));
        // Locked before Rename, so reading the selected template for the dialog fails. No dialog
        // handler is set, as no dialog should open.
        lockTheFile(otherProgram);
        QTest::mouseClick(shown.cmdRename, Qt::LeftButton);
        listed = names(shown.lvListView);
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    prompts.verifyDone();
    otherProgram.release();
    EXPECT_EQ(listed, QStringList({"Fan", "Pump", "Gear"}));
    EXPECT_EQ(storedNames(*file), QStringList({"Fan", "Pump", "Gear"}));
}

// A template another program's lock keeps from the window shows no empty picture box: the box
// says it was not read, and the next selection, once the lock is gone, shows the picture.
TEST_F(TemplateLibraryTest, APictureTheLockKeepsFromUsIsToldNotShownEmpty)
{
    const QString locked = lockedText();
    // Pump gets a picture so there is something to read once the lock is gone.
    ASSERT_TRUE(file->exec("UPDATE Machine SET MachPicture = ? WHERE MachineID = ?",
                           {pngBytes(Qt::blue), pump}));
    FileLockHolder otherProgram;
    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    // These locals hide the static lockedText from here on; that is why the expected text was
    // taken into `locked` above.
    QString lockedText, lockedTip;
    bool pictureAfter = false;
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        // Locked after the window has shown with Fan's picture, so only selecting Pump meets the
        // lock.
        lockTheFile(otherProgram);
        ASSERT_TRUE(clickRow(shown.lvListView, 1));
        lockedText = shown.Image1->text();
        lockedTip = shown.Image1->toolTip();
        EXPECT_TRUE(otherProgram.release());
        // Clicking Fan first makes Pump a new selection again, which reads its picture anew.
        ASSERT_TRUE(clickRow(shown.lvListView, 0));
        ASSERT_TRUE(clickRow(shown.lvListView, 1));
        // Requires both a picture and no leftover text from the locked read.
        pictureAfter = !shown.Image1->pixmap().isNull() && shown.Image1->text().isEmpty();
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    prompts.verifyDone();
    EXPECT_EQ(lockedText, "Not read: the database is locked");
    EXPECT_EQ(lockedTip, locked);
    EXPECT_TRUE(pictureAfter) << "the picture is read again at the next selection";
}

TEST_F(TemplateLibraryTest, ExportedTemplatesComeBackThroughTheImportWindow)
{
    const QString exchange = TestEnvironment::programFolder() + "/Exchange";
    const QString filter = "Template files (*.tp7)|*.tp7";
    // The first export is answered with the template file itself and refused. The second is
    // answered with a path without extension.
    prompts.expectSaveFile("Export template - Create or open other template file", filter,
                           Templates::DefaultTemplateFile());
    prompts.expectMessage("Can not be copied on itself", MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK);
    prompts.expectSaveFile("Export template - Create or open other template file", filter, exchange);
    prompts.expectMessage("Do you want to export the selected templates?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    // The import dialog is answered with the exchange path plus ".tp7", the file the export made.
    prompts.expectOpenFile("Import template - Open other template file", filter, exchange + ".tp7");

    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        // Fan is preselected; Ctrl-clicking the third row adds Gear.
        ASSERT_TRUE(clickRow(shown.lvListView, 2, Qt::ControlModifier));   // Fan and Gear
        // Answered with the template file itself, this click ends in the "Can not be copied on
        // itself" refusal.
        QTest::mouseClick(shown.cmdExport, Qt::LeftButton);                // refused
        QTest::mouseClick(shown.cmdExport, Qt::LeftButton);
        // The import window is a second frmTemplate, showing the other file's templates.
        whenShown<frmTemplate>([&](frmTemplate &import) {
            EXPECT_TRUE(import.ImportMode());
            EXPECT_EQ(import.windowTitle(), "Import machine from template " + exchange + ".tp7");
            EXPECT_EQ(import.cmdFinish->text(), "Import");
            EXPECT_EQ(names(import.lvListView), QStringList({"Fan", "Gear"}));
            // Fan is preselected here too; Ctrl-click adds Gear, so both are imported.
            ASSERT_TRUE(clickRow(import.lvListView, 1, Qt::ControlModifier));
            QTest::mouseClick(import.cmdFinish, Qt::LeftButton);
        });
        QTest::mouseClick(shown.cmdImport, Qt::LeftButton);
        // Imported templates are added at the end of the list, in the import window's order.
        EXPECT_EQ(names(shown.lvListView), QStringList({"Fan", "Pump", "Gear", "Fan", "Gear"}));
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    QString error;
    auto other = SqlConnection::openSqlite(exchange + ".tp7", &error);
    ASSERT_TRUE(other) << error.toStdString();
    EXPECT_EQ(storedNames(*other), QStringList({"Fan", "Gear"}));
    // Fan's one point went out with it.
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM Point").toInt(), 1);
    // The imported Fan is taken as the row one id below the highest, Gear being the last row. Its
    // red picture shows that pictures cross both copies.
    EXPECT_EQ(file->scalar("SELECT MachPicture FROM Machine WHERE MachineID = (SELECT MAX(MachineID) - 1 FROM Machine)")
                  .toByteArray(),
              pngBytes(Qt::red));
}

TEST_F(TemplateLibraryTest, AnEmptyFileOffersOnlyOkAndCancel)
{
    // Points go first, so none is left pointing at a removed machine.
    ASSERT_TRUE(file->exec("DELETE FROM Point"));
    ASSERT_TRUE(file->exec("DELETE FROM Machine"));
    frmTemplate window;
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([](frmTemplate &shown) {
        EXPECT_FALSE(shown.ImportMode());
        // With nothing to select, every single-template command is off.
        for (QPushButton *off : {shown.cmdRemove, shown.cmdRename, shown.cmdDescripition,
                                 shown.cmdExport})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_FALSE(shown.cmdImport->isVisible()) << "the picker imports nothing";
        // The picker can still be closed with OK, choosing nothing.
        EXPECT_TRUE(shown.cmdFinish->isEnabled());
        QTest::mouseClick(shown.cmdFinish, Qt::LeftButton);
    });
    window.exec();
    EXPECT_EQ(window.RetMachID(), 0);
}

// A new installation's library is empty: the manager imports its first templates from another
// file all the same, and one whose last template was removed still imports.
TEST_F(TemplateLibraryTest, AnEmptyLibraryImportsFromAnotherFile)
{
    ASSERT_TRUE(file->exec("DELETE FROM Point"));
    ASSERT_TRUE(file->exec("DELETE FROM Machine"));
    const QString other = TestEnvironment::programFolder() + "/Other.tp7";
    // A second template file to import from, filled in the block below.
    modCreateDatabaseDAO::CreateTemplate(other);
    {
        QString error;
        auto otherFile = SqlConnection::openSqlite(other, &error);
        ASSERT_TRUE(otherFile) << error.toStdString();
        for (const char *name : {"Far", "Near"})
            ASSERT_TRUE(otherFile->exec("INSERT INTO Machine (Name, Note) VALUES (?, 'abroad')", {name}));
        // Far gets the one point, found by name since its id is not kept.
        ASSERT_TRUE(otherFile->exec("INSERT INTO Point (MachineID, Name) VALUES "
                                    "((SELECT MachineID FROM Machine WHERE Name = 'Far'), 'Out')"));
    }
    const QString filter = "Template files (*.tp7)|*.tp7";
    prompts.expectOpenFile("Import template - Open other template file", filter, other);
    // The two removal answers serve the two Delete presses below, in list order.
    prompts.expectMessage("Remove templateFar from the database?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    prompts.expectMessage("Remove templateNear from the database?", MsgButtons::YesNo,
                          MsgIcon::Exclamation, 1, MsgResult::Yes);
    prompts.expectOpenFile("Import template - Open other template file", filter, other);

    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        EXPECT_EQ(names(shown.lvListView), QStringList());
        EXPECT_TRUE(shown.cmdImport->isEnabled());
        EXPECT_FALSE(shown.cmdExport->isEnabled());
        EXPECT_FALSE(shown.cmdRemove->isEnabled());
        // Each import sets up its window's handler, then clicks Import, since the import window
        // runs modally.
        const auto importBoth = [&] {
            whenShown<frmTemplate>([&](frmTemplate &import) {
                EXPECT_EQ(names(import.lvListView), QStringList({"Far", "Near"}));
                // Far is preselected; Ctrl-click adds Near.
                ASSERT_TRUE(clickRow(import.lvListView, 1, Qt::ControlModifier));
                QTest::mouseClick(import.cmdFinish, Qt::LeftButton);
            });
            QTest::mouseClick(shown.cmdImport, Qt::LeftButton);
        };
        importBoth();
        EXPECT_EQ(names(shown.lvListView), QStringList({"Far", "Near"}));
        EXPECT_TRUE(shown.cmdExport->isEnabled());
        EXPECT_TRUE(shown.cmdRemove->isEnabled());

        // Both removed again: the empty library still imports.
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        QTest::keyClick(shown.lvListView, Qt::Key_Delete);
        EXPECT_EQ(names(shown.lvListView), QStringList());
        EXPECT_TRUE(shown.cmdImport->isEnabled());
        importBoth();
        EXPECT_EQ(names(shown.lvListView), QStringList({"Far", "Near"}));
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    prompts.verifyDone();
    EXPECT_EQ(storedNames(*file), QStringList({"Far", "Near"}));
    // The one point is Far's from the second import; the first copy's point went with its removal.
    EXPECT_EQ(file->scalar("SELECT COUNT(*) FROM Point").toInt(), 1) << "with its point";
}

TEST_F(TemplateLibraryTest, DescriptionOpensTheSelectedTemplatesDocument)
{
    ASSERT_TRUE(file->exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                           {gear, "{\\rtf1 Two stages}"}));
    QString caption;
    frmTemplate window;
    window.setViewAllowed(true);
    window.setBazaDate(Templates::DefaultTemplateFile());
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        ASSERT_TRUE(clickRow(shown.lvListView, 2));
        // Queued before the click: the description editor opens modally and runs its own loop,
        // where this timer then fires.
        QTimer::singleShot(0, [&caption] {
            QWidget *editor = QApplication::activeModalWidget();
            ASSERT_TRUE(editor);
            caption = editor->windowTitle();
            // Closing the editor lets the Description click return.
            WindowClicks::closeWindow(editor);
        });
        QTest::mouseClick(shown.cmdDescripition, Qt::LeftButton);
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    // Only part of the caption is checked, so other text around the name is allowed.
    EXPECT_TRUE(caption.contains("Template description -Gear")) << caption.toStdString();
}

TEST_F(TemplateLibraryTest, TheRightButtonOpensTheListsMenuExceptInTheImportWindow)
{
    const QString other = TestEnvironment::programFolder() + "/Other.tp7";
    modCreateDatabaseDAO::CreateTemplate(other);
    {
        QString error;
        auto otherFile = SqlConnection::openSqlite(other, &error);
        ASSERT_TRUE(otherFile && otherFile->exec("INSERT INTO Machine (Name) VALUES ('Far')"));
    }
    // Starts true, so the check fails if the import window's handler never runs.
    bool menuInImport = true;
    prompts.expectOpenFile("Import template - Open other template file",
                           "Template files (*.tp7)|*.tp7", other);
    frmTemplate window;
    window.setBazaDate(Templates::DefaultTemplateFile());
    window.setViewAllowed(true);
    whenShown<frmTemplate>([&](frmTemplate &shown) {
        // A right-click on the second row should open the list's own menu.
        ASSERT_TRUE(clickRow(shown.lvListView, 1, {}, Qt::RightButton));
        QMenu *menu = WindowClicks::openedPopup();
        ASSERT_EQ(menu, shown.mnuListView);
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << (action->isSeparator() ? "-" : action->text());
        EXPECT_EQ(entries, QStringList({"Remove", "Rename", "-", "Description"}));
        // The menu is closed before the import window is opened.
        WindowClicks::closePopup();
        whenShown<frmTemplate>([&](frmTemplate &import) {
            ASSERT_TRUE(clickRow(import.lvListView, 0, {}, Qt::RightButton));
            // Gives a popup, if any, time to appear before the check.
            UserEvents::settle();
            menuInImport = QApplication::activePopupWidget() != nullptr;
            QTest::mouseClick(import.cmdCancel, Qt::LeftButton);
        });
        // The import window is cancelled, so nothing is added.
        QTest::mouseClick(shown.cmdImport, Qt::LeftButton);
        EXPECT_EQ(names(shown.lvListView), QStringList({"Fan", "Pump", "Gear"})) << "abandoned";
        QTest::mouseClick(shown.cmdCancel, Qt::LeftButton);
    });
    window.exec();
    EXPECT_FALSE(menuInImport);
}

TEST_F(TemplateLibraryTest, AFileThatCannotBeOpenedShowsNoWindow)
{
    const QString broken = TestEnvironment::programFolder() + "/Broken.tp7";
    // Bytes that are not a SQLite database.
    ASSERT_TRUE(FileBytes::write(broken, "Standard Jet DB, not ours"));
    // One path holds a file that cannot be read as a template; the other file does not exist.
    for (const QString &path : {broken, TestEnvironment::programFolder() + "/Missing.tp7"}) {
        frmTemplate window;
        window.setBazaDate(path);
        // exec returns at once as rejected, and the window is never shown.
        EXPECT_EQ(window.exec(), QDialog::Rejected);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.RetMachID(), 0);
    }
}
