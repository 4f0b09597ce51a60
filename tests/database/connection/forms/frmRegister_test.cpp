/*
 * Tests the database-registration dialog over the fixture's registry: listing, adding through
 * frmAddDatabase, renaming through frmEditItem, removing, and the behaviour when another program
 * holds the registry file. Each test scripts the nested modal dialog (whenModalShown or
 * answerInTurn) and every expected message box (prompts.expectMessage) before pressing the button
 * that opens them, because the press blocks until they close. Results are checked in two places:
 * the list as shown, as "name:icon" strings where 27 marks the active row and 1 the others, and
 * the Register table read directly through registeredFile.
 */
#include "database/connection/forms/frmRegister.h"

#include "database/connection/forms/frmAddDatabase.h"
#include "database/connection/registry_file.h"
#include "shared/forms/frmEditItem.h"
#include "platform/windows/twips.h"
#include "registry_dialogs_fixture.h"
#include "shell/startup_modal.h"
#include "support/file_lock_holder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

using RegisterTest = RegistryDialogsTest;

// Serves both as the Remove button's tooltip and as the last line of the confirmation that names
// the chosen row.
const QString RemoveQuestion = QStringLiteral("Remove database connection from the list?");

// Fills the add-connection dialog for a file and accepts it.
void addFile(const QString &path, const QString &displayName)
{
    // The handler runs only once the add dialog is shown, after addFile has returned, so path and
    // displayName are captured by value rather than by reference.
    whenModalShown<frmAddDatabase>([path, displayName](frmAddDatabase &add) {
        add.Text2->setText(path);
        add.Text3->setText(displayName);
        WindowClicks::press(add.cmdOK);
    });
}

// Reads the stored file straight from the table, bypassing the dialog; a missing row gives an
// empty string, which the removal test relies on.
QString registeredFile(int registerId)
{
    return globals().SettingsDatabase->scalar(
        QStringLiteral("SELECT Name FROM Register WHERE RegisterID = ?"), {registerId}).toString();
}

TEST_F(RegisterTest, ListsTheRegistrationsWithTheActiveOneMarked)
{
    registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    frmRegister dialog;
    EXPECT_TRUE(dialog.Loaded());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Register a new database connection"));
    EXPECT_EQ(dialog.cmdAdd->text(), QStringLiteral("Add"));
    EXPECT_EQ(dialog.cmdRename->text(), QStringLiteral("Rename"));
    EXPECT_EQ(dialog.cmdRemove->text(), QStringLiteral("Remove"));
    EXPECT_EQ(dialog.cmdRemove->toolTip(), RemoveQuestion);
    EXPECT_EQ(dialog.cmdFinish->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.cmdFinish->isDefault());
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "Second:1"}));
    // Row keys are "A" followed by the RegisterID, so the second registration shows as "A2".
    const ListRow second = dialog.lvListView->list().rowAt(1);
    EXPECT_EQ(second.key(), QStringLiteral("A2"));
    const QStringList subItems{second.columnText(1), second.columnText(2), second.columnText(3),
                               second.columnText(4)};
    EXPECT_EQ(subItems, (QStringList{file(QStringLiteral("second.lv3")), "MS Access", "2", "4"}));
    // The numbers stay out of sight.
    EXPECT_TRUE(dialog.lvListView->isColumnHidden(3));
    EXPECT_TRUE(dialog.lvListView->isColumnHidden(4));
    EXPECT_FALSE(dialog.lvListView->isColumnHidden(2));
}

TEST_F(RegisterTest, TheListWidensForALongPathUpToMostOfTheScreen)
{
    registerFile(QStringLiteral("Long"),
                 QStringLiteral("a measurement database with a rather long file name.lv3"));
    frmRegister dialog;
    dialog.show();
    // Lets the pending show and layout events run, so the view's width is final before it is
    // measured.
    QApplication::processEvents();
    const ListItemsView &view = *dialog.lvListView;
    const int designed = Twips::pixelsX(9000);
    const int mostOfTheScreen = int(dialog.screen()->availableGeometry().width() * 0.8);
    // This guard proves the path really needs widening; without it the bounds below would pass on
    // an unwidened view.
    ASSERT_GT(view.wantedWidth(), designed) << "the path needs more than the designed width";
    EXPECT_GT(view.width(), designed);
    // The bounds pin the width when the path is wider than the cap: with an available width of
    // 1920, the cap is 1536, and a wanted width of 2000 must then be at least 1536 and at most
    // 1536.
    EXPECT_GE(view.width(), std::min(view.wantedWidth(), mostOfTheScreen));
    EXPECT_LE(view.width(), std::max(designed, mostOfTheScreen));
}

TEST_F(RegisterTest, AnAddedFileIsTestedThenStoredUnderItsFileTitle)
{
    ConnectionFixtures::makeMeasurementFile(file(QStringLiteral("Line 2.lv3")));
    frmRegister dialog;
    // The empty display name makes the dialog store the registration under the file's title.
    addFile(file(QStringLiteral("Line 2.lv3")), {});
    WindowClicks::press(dialog.cmdAdd);
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "Line 2:1"}));
    // The first registration added after the demo gets RegisterID 2.
    EXPECT_EQ(registeredFile(2), file(QStringLiteral("Line 2.lv3")));
}

TEST_F(RegisterTest, AnUnreachableConnectionIsSaidAndNothingIsStored)
{
    frmRegister dialog;
    QString result;
    whenModalShown<frmAddDatabase>([&](frmAddDatabase &add) {
        // Chooses the entry whose item data is 2 and gives it an address that the test expects not
        // to answer.
        WindowClicks::chooseItem(add.Combo1, add.Combo1->findData(2));
        add.Text1->setText(QStringLiteral("127.0.0.1,1"));
        add.Text2->setText(QStringLiteral("Lines"));
        WindowClicks::press(add.cmdOK);
        // Read while the dialog is still open; Cancel then closes it, so that the press of Add
        // below can return.
        result = add.Text6->toPlainText();
        EXPECT_TRUE(add.isVisible()) << "the dialog stays open";
        WindowClicks::press(add.cmdCancel);
    });
    WindowClicks::press(dialog.cmdAdd);
    EXPECT_TRUE(result.startsWith(QStringLiteral("Connection failed :\n\n    "))) << result.toStdString();
    EXPECT_EQ(shown(*dialog.lvListView), QStringList{"TDemo:27"});
}

TEST_F(RegisterTest, ATakenDisplayNameIsReplacedOnlyWhenTheUserSaysSo)
{
    const int plant = registerFile(QStringLiteral("Plant"), QStringLiteral("plant.lv3"));
    ConnectionFixtures::makeMeasurementFile(file(QStringLiteral("new.lv3")));
    const QString question =
        QStringLiteral("PLANT\nThis name is already registered. Replace the registered connection?");
    frmRegister dialog;

    // "PLANT" is taken by "Plant", so the name check ignores case; No must leave the stored file
    // untouched.
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    addFile(file(QStringLiteral("new.lv3")), QStringLiteral("PLANT"));
    WindowClicks::press(dialog.cmdAdd);
    EXPECT_EQ(registeredFile(plant), file(QStringLiteral("plant.lv3")));

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
    addFile(file(QStringLiteral("new.lv3")), QStringLiteral("PLANT"));
    WindowClicks::press(dialog.cmdAdd);
    // Yes replaces the registration in place: same RegisterID, new file, and the typed spelling of
    // the name.
    EXPECT_EQ(registeredFile(plant), file(QStringLiteral("new.lv3")));
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "PLANT:1"}));
}

TEST_F(RegisterTest, ACancelledAddStoresNothing)
{
    frmRegister dialog;
    whenModalShown<frmAddDatabase>([](frmAddDatabase &add) { WindowClicks::press(add.cmdCancel); });
    WindowClicks::press(dialog.cmdAdd);
    EXPECT_EQ(shown(*dialog.lvListView), QStringList{"TDemo:27"});
}

TEST_F(RegisterTest, RenamingToATakenNameAddsTheSuffix)
{
    registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    frmRegister dialog;
    select(*dialog.lvListView, 1);
    whenModalShown<frmEditItem>([](frmEditItem &edit) {
        EXPECT_EQ(edit.Text1->text(), QStringLiteral("Second"));
        edit.Text1->setText(QStringLiteral("TDemo"));
        WindowClicks::press(edit.Command1);
    });
    WindowClicks::press(dialog.cmdRename);
    // The suffix resolves the clash; the key stays "A2", so the row was renamed rather than
    // removed and added again.
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "TDemo(ORV):1"}));
    EXPECT_EQ(dialog.lvListView->list().keys().at(1), QStringLiteral("A2"));

    select(*dialog.lvListView, 0);
    // Command2 cancels the edit, so the first row keeps its name.
    whenModalShown<frmEditItem>([](frmEditItem &edit) { WindowClicks::press(edit.Command2); });
    WindowClicks::press(dialog.cmdRename);
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "TDemo(ORV):1"}));
}

TEST_F(RegisterTest, RemovingAsksAndLeavesTheDatabaseFileAlone)
{
    const int second = registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    frmRegister dialog;
    select(*dialog.lvListView, 1);
    const QString question = QStringLiteral("Second [") + file(QStringLiteral("second.lv3"))
        + QStringLiteral("]\n") + RemoveQuestion;

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::No);
    WindowClicks::press(dialog.cmdRemove);
    // Answering No keeps both rows.
    EXPECT_EQ(shown(*dialog.lvListView).size(), 2);

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1, MsgResult::Yes);
    // The Delete key on the list acts as the Remove button, with the same question.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(dialog.lvListView, &del);
    EXPECT_EQ(shown(*dialog.lvListView), QStringList{"TDemo:27"});
    EXPECT_TRUE(registeredFile(second).isEmpty());
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("second.lv3"))));
    // After the removal the selection moves to the remaining row.
    EXPECT_EQ(dialog.lvListView->list().selectedKeys(), QStringList{"A1"});
}

TEST_F(RegisterTest, AnEmptyListHasNothingToRenameOrRemove)
{
    ASSERT_TRUE(globals().SettingsDatabase->exec(QStringLiteral("DELETE FROM Register")));
    frmRegister dialog;
    EXPECT_TRUE(shown(*dialog.lvListView).isEmpty());
    WindowClicks::press(dialog.cmdRename);
    WindowClicks::press(dialog.cmdRemove);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(dialog.lvListView, &del);
    // No question was asked: the scripted prompter would have failed on it.
}

// Another program holds the registry for writing: an Add or a Rename is refused and told (what
// was not stored, and why, under the title of the dialog it was typed into), and its dialog comes
// again holding what was typed. Cancel drops it and nothing is stored; once the lock is gone, OK
// stores exactly it.
TEST_F(RegisterTest, WhatTheLockRefusesComesAgainInItsDialog)
{
    const QString second = file(QStringLiteral("second.lv3"));
    ConnectionFixtures::makeMeasurementFile(second);
    // The engine's wait for a lock, short for the tests.
    ASSERT_TRUE(globals().SettingsDatabase->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    // Each case names the dialog that the refusal is typed into, what is typed, the refusal text
    // with its title, and the list expected once the typed values are stored.
    const struct {
        const char *what;
        bool add;                 // Add, else Rename of the registration of the demo
        QStringList typed;        // into the dialog's boxes, in turn
        QString told;
        QString title;
        QStringList storedList;   // the list once it is stored
    } cases[] = {
        {"a connection added", true, {second, "Line 2"},
         "The database connection was not registered.\r\n\r\n" + locked,
         "Register a new database connection", {"TDemo:27", "Line 2:1"}},
        {"a registration renamed", false, {"Demo plant"},
         "The database connection was not renamed.\r\n\r\n" + locked,
         "Enter new name for : TDemo", {"Demo plant:27"}},
    };
    // The dialog arrives as a plain QDialog, so its boxes are found by object name: Text2 and
    // Text3 in the add dialog, Text1 in the rename dialog.
    const auto boxesOf = [](QDialog &dialog, bool add) {
        return add ? QList<QLineEdit *>{dialog.findChild<QLineEdit *>("Text2"),
                                        dialog.findChild<QLineEdit *>("Text3")}
                   : QList<QLineEdit *>{dialog.findChild<QLineEdit *>("Text1")};
    };
    // Gives the OK or Cancel button of either dialog, by the same object names.
    const auto buttonOf = [](QDialog &dialog, bool add, bool ok) {
        return dialog.findChild<QPushButton *>(add ? (ok ? "cmdOK" : "cmdCancel")
                                                   : (ok ? "Command1" : "Command2"));
    };
    for (const auto &c : cases) {
        // Each case runs twice: the offered-again dialog is first cancelled, then confirmed once
        // the lock is gone.
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", then stored" : ", then cancelled"));
            // Resets the registry to the demo alone under its original name, undoing whatever the
            // previous round stored.
            ASSERT_TRUE(globals().SettingsDatabase->exec(
                QStringLiteral("UPDATE Register SET LumavexName = 'TDemo' WHERE RegisterID = 1")));
            ASSERT_TRUE(globals().SettingsDatabase->exec(
                QStringLiteral("DELETE FROM Register WHERE RegisterID <> 1")));
            frmRegister dialog;
            select(*dialog.lvListView, 0);
            FileLockHolder otherProgram;
            // Holds the registry for writing only, so the dialog can still read the list but
            // cannot store to it.
            ASSERT_EQ(otherProgram.reserveDatabase(RegistryFile::path()), QString());
            QStringList offeredAgain;
            // The first dialog shown gets the first handler and the dialog offered again after the
            // refusal gets the second.
            answerInTurn<QDialog>({
                [&](QDialog &shown) {
                    const QList<QLineEdit *> boxes = boxesOf(shown, c.add);
                    for (int i = 0; i < boxes.size(); ++i) {
                        QTest::mouseClick(boxes[i], Qt::LeftButton);
                        // Select-all before typing replaces the box's current text, so the typed
                        // text is the whole value.
                        QTest::keyClick(boxes[i], Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClicks(boxes[i], c.typed[i]);
                    }
                    EXPECT_TRUE(WindowClicks::click(buttonOf(shown, c.add, true)));
                },
                [&](QDialog &shown) {
                    for (QLineEdit *box : boxesOf(shown, c.add))
                        offeredAgain << box->text();
                    if (keep) {
                        // Releasing before OK lets the second attempt store the typed values.
                        EXPECT_TRUE(otherProgram.release());
                    }
                    EXPECT_TRUE(WindowClicks::click(buttonOf(shown, c.add, keep)));
                },
            });
            prompts.expectMessage(c.told, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                                  c.title);
            WindowClicks::press(c.add ? dialog.cmdAdd : dialog.cmdRename);
            prompts.verifyDone();
            // Releases again in case the cancelled round left the lock held; the result is ignored
            // here.
            otherProgram.release();
            EXPECT_EQ(offeredAgain, c.typed) << "the dialog comes again holding what was typed";
            // A cancel leaves only the demo; a kept add or rename shows the stored values.
            EXPECT_EQ(shown(*dialog.lvListView), keep ? c.storedList : QStringList{"TDemo:27"});
            if (keep && c.add) {
                EXPECT_EQ(registeredFile(2), second);
            }
        }
    }
}

// Another program holds the whole registry (it writes it): OK cannot read the engine's driver to
// test the connection, so none is tried. The result panel says that it was not tested and why,
// OK is told to be refused under the dialog's own title, and the dialog stays with what was
// typed; once the lock is gone, OK tests it and it is stored.
TEST_F(RegisterTest, AnAddTheLockedRegistryKeepsFromItsTestIsToldAsNoConnectionFailure)
{
    const QString second = file(QStringLiteral("second.lv3"));
    ConnectionFixtures::makeMeasurementFile(second);
    ASSERT_TRUE(globals().SettingsDatabase->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    frmRegister dialog;
    FileLockHolder otherProgram;
    QString panel;
    QStringList kept;
    bool stayed = false;
    whenModalShown<frmAddDatabase>([&](frmAddDatabase &add) {
        // The whole registry is locked only once the add dialog is already shown, so both dialogs
        // open with a readable registry and only OK meets the lock.
        EXPECT_EQ(otherProgram.lockDatabase(RegistryFile::path()), QString());
        const std::pair<QLineEdit *, QString> fields[] = {{add.Text2, second},
                                                          {add.Text3, QStringLiteral("Line 2")}};
        for (const auto &[box, typed] : fields) {
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
        }
        prompts.expectMessage(
            QStringLiteral("The database connection was not registered.\r\n\r\n") + locked,
            MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
            QStringLiteral("Register a new database connection"));
        // This first OK cannot test the connection, so the refusal is told, the panel explains why
        // and the dialog stays open.
        EXPECT_TRUE(WindowClicks::click(add.cmdOK));
        prompts.verifyDone();
        panel = add.Text6->toPlainText();
        stayed = add.isVisible();
        kept = {add.Text2->text(), add.Text3->text()};
        EXPECT_TRUE(otherProgram.release());
        // With the lock released, the second OK tests and stores the connection; reject closes the
        // dialog only if it is still open, so the press of Add can return.
        EXPECT_TRUE(WindowClicks::click(add.cmdOK));
        if (add.isVisible())
            add.reject();
    });
    WindowClicks::press(dialog.cmdAdd);
    EXPECT_EQ(panel, QStringLiteral("The connection was not tested.\n\n    ") + locked);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, (QStringList{second, "Line 2"}));
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "Line 2:1"}));
    EXPECT_EQ(registeredFile(2), second);
}

TEST_F(RegisterTest, AMissingRegistryFileIsSaidAndTheDialogIsNotShown)
{
    // Drops the registry connection before its file is removed, so that the fixture no longer
    // holds it open.
    globals().SettingsDatabase.reset();
    ASSERT_TRUE(QFile::remove(RegistryFile::path()));
    prompts.expectMessage(QDir::toNativeSeparators(RegistryFile::path())
                              + QStringLiteral("database missing !"),
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    // The missing file is reported with no icon, and ShowRegister then does not show the dialog.
    frmRegister::ShowRegister(nullptr);
}

} // namespace
