// The create-database wizard driven as a user drives it: the engine list and its defaults, the
// empty-field cue, the display-name check, and a creation of the MS Access kind that registers
// a file that then opens.
#include "database/admin/forms/frmCreateDatabase.h"

#include "database/connection/connection_texts.h"
#include "database/connection/registry_file.h"
#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "support/connection_fixtures.h"
#include "support/file_lock_holder.h"
#include "support/qstring_printer.h"
#include "support/recording_servers.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace CreateDatabaseWizardTests {

// Each test gets a freshly opened registry and a shown, active create-database wizard, then drives
// it only through clicks, typing and keys, as a user would. The helpers pick an engine by its
// server id, type into boxes, and press Next or Back. shownPage() reads which of the wizard's page
// frames is visible, and registrations() snapshots the Register table, so the tests can compare
// the pages and the rows before and after an action. Message boxes are answered by the scripted
// prompter: each expected message is queued with expectMessage before the click that raises it and
// checked with verifyDone afterwards.
class CreateDatabaseWizard : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry is opened before the wizard is built, so registrations() and the wizard's
        // duplicate-name check read the same Register table from the start.
        ConnectionFixtures::createAndOpenRegistry();
        made = std::make_unique<frmCreateDatabase>();
        made->show();
        made->activateWindow();
        // Keyboard tests (Return, Escape) need the wizard to be the active window; failing here
        // aborts the test before any step runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(made.get()));
        UserEvents::settle();
    }

    void chooseEngine(int serverId)
    {
        // Engines are picked by the server id stored as item data, not by row. In these tests id 1
        // is (Local), 3 is Oracle and 4 is MS Access.
        WindowClicks::chooseItem(made->Combo1, made->Combo1->findData(serverId));
        // The closed list leaves no window active on the offscreen platform.
        QApplication::setActiveWindow(made.get());
        // An ASSERT inside a helper returns only from the helper, so a test whose window lost
        // activation goes on and fails at its next check.
        ASSERT_TRUE(made->isActiveWindow());
    }
    // Focuses a box with a click and types over its text.
    void typeInto(QLineEdit *box, const QString &text)
    {
        // The click gives the box the mouse events a user would send, and setFocus then makes sure
        // the typed keys land in it even if the click moved no focus.
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus(Qt::MouseFocusReason);
        UserEvents::retype(box, text);
    }
    // As with chooseEngine, a failed click stops only this helper, not the calling test.
    void next() { ASSERT_TRUE(WindowClicks::click(made->cmdNext)); }
    void back() { ASSERT_TRUE(WindowClicks::click(made->cmdBack)); }
    int shownPage() const
    {
        // Returns the single visible page among frames 1 to 4, 0 if none is shown, and -1 if more
        // than one is. For example, with pages 2 and 3 both visible, shown becomes 2 at i=2 and -1
        // at i=3; a further visible page keeps it at -1.
        int shown = 0;
        for (int i = 1; i <= 4; ++i)
            if (made->fpage1[i]->isVisible())
                shown = shown ? -1 : i;
        return shown;
    }
    QStringList registrations()
    {
        QStringList names;
        // Rows come in RegisterID order and are joined as "name|serverId|file|service", for
        // example "Plant|4|…/Made/Plant.lv3|MS Access". Comparing whole lists therefore catches
        // both a changed row and an appended one.
        const auto rows = globals().SettingsDatabase->query(
            QStringLiteral("SELECT LumavexName, ServerID, Name, Service FROM Register ORDER BY RegisterID"));
        for (const auto &row : rows->rows)
            names << QStringLiteral("%1|%2|%3|%4").arg(row[0].toString(), row[1].toString(),
                                                      row[2].toString(), row[3].toString());
        return names;
    }

    // The queue of scripted answers; a message the script did not expect, or one left unshown, is
    // reported through verifyDone.
    ScopedPrompter prompts;
    // Owned here so that assigning a new wizard, as the separator test does, destroys the previous
    // one.
    std::unique_ptr<frmCreateDatabase> made;
};

TEST_F(CreateDatabaseWizard, OpensOnTheConnectionPageWithTheLocalServer)
{
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Create a new Tavrel database"));
    // The wizard opens on page 2; page 1 is never the first page shown.
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(made->CurrentPage, 2);
    EXPECT_EQ(made->fpage1[2]->title(), QStringLiteral("Server connection details"));
    QStringList engines;
    for (int i = 0; i < made->Combo1->count(); ++i)
        engines << made->Combo1->itemText(i);
    EXPECT_EQ(engines, (QStringList{QStringLiteral("(Local)"), QStringLiteral("SQL Server"),
                                    QStringLiteral("Oracle"), QStringLiteral("MS Access")}));
    EXPECT_EQ(made->Combo1->currentIndex(), 0);
    EXPECT_EQ(made->txtServer->text(), QStringLiteral("(Local)"));
    EXPECT_EQ(made->TextUser->text(), QStringLiteral("SA"));
    EXPECT_EQ(made->TextPass->text(), QString());
    // With the local server chosen, the server and login boxes are filled in but locked.
    for (QLineEdit *box : {made->txtServer, made->TextUser, made->TextPass})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    // The default data folder is shown as the system writes paths.
    EXPECT_EQ(made->txtPath->text(), ProgramFolder::path() + QStringLiteral("/Data"));
    // Back is disabled while the first shown page is up.
    EXPECT_FALSE(made->cmdBack->isEnabled());
    EXPECT_TRUE(made->cmdNext->isDefault());
    EXPECT_EQ(made->cmdClose->text(), QStringLiteral("Cancel"));

    // Oracle hides the path and clears the login; the local server brings its login back.
    chooseEngine(3);
    EXPECT_EQ(made->lblSrvName->text(), QStringLiteral("Service name"));
    EXPECT_EQ(made->lblDBName->text(), QStringLiteral("Database name (UserID)"));
    EXPECT_TRUE(made->txtServer->isEnabled());
    EXPECT_EQ(made->TextUser->text(), QString());
    EXPECT_FALSE(made->txtPath->isVisibleTo(made.get()));
    chooseEngine(1);
    EXPECT_EQ(made->txtServer->text(), QStringLiteral("(Local)"));
    EXPECT_EQ(made->TextUser->text(), QStringLiteral("SA"));
}

TEST_F(CreateDatabaseWizard, AnEmptyFieldGetsTheCueAndBackEmptiesIt)
{
    // SQL Server leaves the server box empty, so the first Next finds it blank.
    chooseEngine(2);
    next();
    EXPECT_EQ(shownPage(), 2);
    // An empty required field is filled with five blanks as a cue and given focus, and the page
    // does not advance.
    EXPECT_EQ(made->txtServer->text(), QStringLiteral("     "));
    EXPECT_TRUE(made->txtServer->hasFocus());
    next();   // blanks count as empty
    EXPECT_EQ(shownPage(), 2);
    // The cue is selected, so typing replaces it rather than adding to it.
    UserEvents::type(made->txtServer, QStringLiteral("SRV1"));   // types over the selection
    next();
    EXPECT_EQ(made->TextUser->text(), QStringLiteral("     "));
    typeInto(made->TextUser, QStringLiteral("sa"));
    next();
    EXPECT_EQ(shownPage(), 3);
    EXPECT_TRUE(made->cmdBack->isEnabled());
    next();
    EXPECT_EQ(made->txtDBName->text(), QStringLiteral("     "));
    // Blanks are put back by hand to show that Back empties a field holding only the cue, and not
    // just fields the wizard marked itself.
    made->txtServer->setText(QStringLiteral("     "));
    back();
    EXPECT_EQ(shownPage(), 2);
    EXPECT_EQ(made->txtServer->text(), QString());
    EXPECT_FALSE(made->cmdBack->isEnabled());
}

// The registry keeps display names unique without regard to letter case: a name registered
// already in any letter case, typed with blanks around it or not, is refused on its page, and
// nothing is built.
TEST_F(CreateDatabaseWizard, ADisplayNameRegisteredAlreadyIsRefusedOnItsPage)
{
    // The existing registration is stored as "Lines"; every typed spelling below differs from it
    // only in letter case or surrounding blanks.
    ConnectionFixtures::addRegistration(QStringLiteral("Lines"), 4, QStringLiteral("/x.lv3"),
                                        QStringLiteral("MS Access"));
    const QStringList before = registrations();
    const QString folder = TestEnvironment::programFolder() + QStringLiteral("/Made");
    chooseEngine(4);
    next();
    typeInto(made->txtDBName, QStringLiteral("Plant"));
    typeInto(made->txtPath, folder);
    for (const char *typed : {" Lines ", "LINES", "lines "}) {
        SCOPED_TRACE(typed);
        typeInto(made->txtAlias, QLatin1String(typed));
        // The message starts with the alias exactly as typed, blanks included.
        prompts.expectMessage(QLatin1String(typed)
                                  + QStringLiteral(" A Tavrel database is already registered "
                                                   "with same name!"),
                              MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        next();
        prompts.verifyDone();
        EXPECT_EQ(shownPage(), 3);
        EXPECT_TRUE(made->txtAlias->hasFocus());
        // The whole refused alias is left selected, so the next typing replaces it.
        EXPECT_EQ(made->txtAlias->selectedText(), QLatin1String(typed));
    }
    // A refusal on page 3 creates no folder and adds no row.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(registrations(), before);
}

// A database on a named server: its files are named with the server's separator, whatever the
// typed folder ends with.
TEST_F(CreateDatabaseWizard, TheServersFilesAreNamedWithTheServersSeparator)
{
    const struct {
        const char *typed;
        const char *shownAfter;
    } cases[] = {
        {"D:\\Data", "D:\\Data\\"},
        {"D:\\Data\\", "D:\\Data\\"},
        {"D:\\Data/", "D:\\Data/"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh recording server per case, so the CREATE DATABASE count below covers that case
        // alone.
        RecordingServers servers(ServerKind::NetworkSqlServer);
        servers.knowProgramLogin();
        // A new wizard per case, since after a creation Next stays disabled on the old one.
        made = std::make_unique<frmCreateDatabase>();
        ASSERT_TRUE(WindowClicks::showWindow(made.get()));
        made->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(made.get()));
        chooseEngine(2);
        typeInto(made->txtServer, QStringLiteral("SRV1"));
        typeInto(made->TextUser, QStringLiteral("sa"));
        next();
        // Names run Plant1 to Plant3, so each case creates a distinct database.
        const QString name = QStringLiteral("Plant%1").arg(++n);
        typeInto(made->txtDBName, name);
        typeInto(made->txtPath, QLatin1String(c.typed));
        next();
        ASSERT_EQ(shownPage(), 4);
        // On a named server the success message names only the database, whereas MS Access names
        // the full file path.
        prompts.expectMessage(QStringLiteral("Database ") + name
                                  + QStringLiteral(" successfully created"),
                              MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
        next();
        prompts.verifyDone();
        EXPECT_EQ(made->txtPath->text(), QLatin1String(c.shownAfter));
        const QStringList creates =
            servers.server.statementTexts().filter(QStringLiteral("CREATE DATABASE"));
        ASSERT_EQ(creates.size(), 1);
        // Whichever separator ended the typed folder, each of the four files is named with a
        // backslash, for example 'D:\Data\Plant1_table.lv7'.
        for (const char *file : {"_table", "_index", "_image", "_log"})
            EXPECT_TRUE(creates.first().contains(QStringLiteral("FILENAME = 'D:\\Data\\") + name
                                                 + QLatin1String(file) + QStringLiteral(".lv7'")))
                << creates.first().toStdString();
    }
}

TEST_F(CreateDatabaseWizard, CreatesAndRegistersAFileThatThenOpens)
{
    const QString folder = TestEnvironment::programFolder() + QStringLiteral("/Made");
    const QString file = folder + QStringLiteral("/Plant.lv3");
    const QStringList before = registrations();
    chooseEngine(4);
    // MS Access fills in its own server name and the "admin" login.
    EXPECT_EQ(made->txtServer->text(), QStringLiteral("MS Access"));
    EXPECT_EQ(made->TextUser->text(), QStringLiteral("admin"));
    next();
    EXPECT_EQ(shownPage(), 3);
    typeInto(made->txtDBName, QStringLiteral("Plant"));
    typeInto(made->txtPath, folder);
    next();
    EXPECT_EQ(shownPage(), 4);
    // The alias defaults to the database name when none is typed.
    EXPECT_EQ(made->txtAlias->text(), QStringLiteral("Plant"));
    EXPECT_EQ(made->txtLog->toPlainText(),
              QStringLiteral("Creating database : \n\tDatabase name in server = Plant\n\t"
                             "Tavrel name = Plant\n\tServer name = MS Access.\n\n"
                             "Proceed to next step?"));

    const QString done = QStringLiteral("Database ") + file + QStringLiteral(" successfully created");
    prompts.expectMessage(done, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    // Enter presses the default button.
    UserEvents::key(made->txtLog, Qt::Key_Return);
    UserEvents::settle();
    prompts.verifyDone();
    // After creation the path box shows the folder with a trailing "/".
    EXPECT_EQ(made->txtPath->text(), folder + QStringLiteral("/"));
    EXPECT_EQ(made->txtLog->toPlainText(),
              QStringLiteral("Wait while creating the database...\n") + done);
    // After a creation only Back can move on, so Next cannot create the same database twice from
    // this page.
    EXPECT_FALSE(made->cmdNext->isEnabled());
    EXPECT_TRUE(made->cmdBack->isEnabled());
    // Exactly one row is appended, carrying the alias, server id 4, the full file path and the
    // service.
    EXPECT_EQ(registrations(), before + QStringList{QStringLiteral("Plant|4|") + file
                                                    + QStringLiteral("|MS Access")});

    QString why;
    // Opening the registered file through the Access driver, and querying its Machine table, shows
    // that the file is a usable database and not just an empty file.
    auto opened = ModShareConnection::OpenConnectionText(
        ServerKind::MsAccess,
        ModShareConnection::ConnectionText(4, QStringLiteral("{Microsoft Access Driver (*.mdb)}"),
                                           file, QStringLiteral("MS Access")),
        &why);
    ASSERT_TRUE(opened) << why.toStdString();
    EXPECT_TRUE(opened->query(QStringLiteral("SELECT MachineID FROM Machine")).has_value());

    // Back keeps every field; a second creation of the same file is refused untouched.
    back();
    EXPECT_EQ(shownPage(), 3);
    EXPECT_EQ(made->txtDBName->text(), QStringLiteral("Plant"));
    typeInto(made->txtAlias, QStringLiteral("Plant again"));
    next();
    // The second attempt targets the same file, so it is refused, the log shows only the refusal,
    // and no second row is added.
    const QString refused = QStringLiteral("Database ") + file + QStringLiteral(" not created");
    prompts.expectMessage(refused, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    next();
    EXPECT_EQ(made->txtLog->toPlainText(), refused);
    EXPECT_EQ(registrations().size(), before.size() + 1);
}

// Another program holds the registry for writing when the new database is to be registered: the
// file made goes again and the user learns why, and every field stays as typed, so that once the
// lock is gone Back, Next and Next create and register exactly what was typed.
TEST_F(CreateDatabaseWizard, ARegistrationTheLockRefusesKeepsEveryFieldAsTyped)
{
    const QString folder = TestEnvironment::programFolder() + QStringLiteral("/Made");
    const QString file = folder + QStringLiteral("/Plant.lv3");
    const QStringList before = registrations();
    chooseEngine(4);
    next();
    typeInto(made->txtDBName, QStringLiteral("Plant"));
    typeInto(made->txtPath, folder);
    typeInto(made->txtAlias, QStringLiteral("North plant"));
    FileLockHolder otherProgram;
    // An empty string from reserveDatabase means the lock is held.
    ASSERT_EQ(otherProgram.reserveDatabase(RegistryFile::path()), QString());
    next();
    ASSERT_EQ(shownPage(), 4);
    // The refusal joins the "not created" line and the lock explanation with CRLF, giving the
    // registry path in native separators.
    const QString notCreated = QStringLiteral("Database ") + file + QStringLiteral(" not created\r\n")
        + SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    prompts.expectMessage(notCreated, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    {
        // The action has spent its wait for the lock already: the test need not sit through it.
        const LockWait::NoWait waitSpent;
        next();
    }
    prompts.verifyDone();
    // The file made before registration failed is removed, and the registry is unchanged.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(registrations(), before);

    ASSERT_TRUE(otherProgram.release());
    back();
    EXPECT_EQ(shownPage(), 3);
    EXPECT_EQ(made->txtDBName->text(), QStringLiteral("Plant"));
    // The trailing "/" was added during the failed attempt and stays.
    EXPECT_EQ(made->txtPath->text(), folder + QStringLiteral("/"));
    EXPECT_EQ(made->txtAlias->text(), QStringLiteral("North plant"));
    // The first Next moves to the summary page, and the second creates.
    next();
    prompts.expectMessage(QStringLiteral("Database ") + file + QStringLiteral(" successfully created"),
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    next();
    prompts.verifyDone();
    EXPECT_EQ(registrations(), before + QStringList{QStringLiteral("North plant|4|") + file
                                                    + QStringLiteral("|MS Access")});
}

// The pages are one size: the window and its buttons stay where they are from page to page.
TEST_F(CreateDatabaseWizard, TheWindowKeepsOneSizeFromPageToPage)
{
    chooseEngine(4);
    UserEvents::settle();   // the engine's labels have their size
    const QSize size = made->size();
    // Position of Next in window coordinates, compared after each page change.
    const QPoint nextAt = made->cmdNext->mapTo(made.get(), QPoint());
    next();
    ASSERT_EQ(shownPage(), 3);
    UserEvents::settle();
    EXPECT_EQ(made->size(), size);
    EXPECT_EQ(made->cmdNext->mapTo(made.get(), QPoint()), nextAt);
    typeInto(made->txtDBName, QStringLiteral("Plant"));
    next();
    ASSERT_EQ(shownPage(), 4);
    UserEvents::settle();
    EXPECT_EQ(made->size(), size);
    EXPECT_EQ(made->cmdNext->mapTo(made.get(), QPoint()), nextAt);
}

// Whichever engine is chosen, on whichever page, the window keeps one width and its buttons
// their places.
TEST_F(CreateDatabaseWizard, TheWindowKeepsOneWidthForEveryEngineAndPage)
{
    UserEvents::settle();
    const int width = made->width();
    const QPoint nextAt = made->cmdNext->mapTo(made.get(), QPoint());
    const auto sameWidth = [&](const char *page) {
        UserEvents::settle();
        EXPECT_EQ(made->width(), width) << page;
        EXPECT_EQ(made->cmdNext->mapTo(made.get(), QPoint()), nextAt) << page;
    };
    // The loop ends on the local server, so each engine switch starts from another engine's filled
    // fields.
    for (int engine : {2, 3, 4, 1}) {
        SCOPED_TRACE(engine);
        chooseEngine(engine);
        sameWidth("connection");
        // Only engines whose server box is editable need a server and login typed.
        if (made->txtServer->isEnabled()) {
            typeInto(made->txtServer, QStringLiteral("SRV1"));
            typeInto(made->TextUser, QStringLiteral("sa"));
        }
        next();
        ASSERT_EQ(shownPage(), 3);
        sameWidth("new database");
        typeInto(made->txtDBName, QStringLiteral("Plant"));
        // Oracle hides the path box, and an engine that already shows a path keeps it.
        if (made->txtPath->isVisible() && made->txtPath->text().isEmpty())
            typeInto(made->txtPath, QStringLiteral("D:\\Data"));
        next();
        ASSERT_EQ(shownPage(), 4);
        sameWidth("summary");
        // Two Backs return to the connection page for the next engine.
        back();
        back();
        ASSERT_EQ(shownPage(), 2);
    }
}

// The local server, as the wizard opens on it, cannot be reached here: the result box says why
// in the driver's words below the "Connection failed :" line.
TEST_F(CreateDatabaseWizard, AFailedConnectionToTheLocalServerSaysWhy)
{
    // Nothing has been changed, so Next uses the local server's defaults.
    ASSERT_EQ(made->txtServer->text(), QStringLiteral("(Local)"));
    next();
    typeInto(made->txtDBName, QStringLiteral("Plant"));
    typeInto(made->txtPath, TestEnvironment::programFolder() + QStringLiteral("/SqlData"));
    next();
    ASSERT_EQ(shownPage(), 4);
    next();
    const QString shown = made->txtLog->toPlainText();
    const QString heading = QStringLiteral("Connection failed :\n\n    ");
    ASSERT_TRUE(shown.startsWith(heading)) << shown.toStdString();
    // Below the heading there must be a non-blank reason, whatever its wording.
    EXPECT_FALSE(shown.mid(heading.size()).trimmed().isEmpty()) << "a reason follows";
    // After the failure the user can still close the wizard or go back and change the connection.
    EXPECT_TRUE(made->cmdClose->isEnabled());
    EXPECT_TRUE(made->cmdBack->isEnabled());
}

TEST_F(CreateDatabaseWizard, EscapeClosesTheWizard)
{
    // Escape is sent to the window itself; no button is clicked.
    UserEvents::key(made.get(), Qt::Key_Escape);
    UserEvents::settle();
    EXPECT_FALSE(made->isVisible());
}

} // namespace CreateDatabaseWizardTests
