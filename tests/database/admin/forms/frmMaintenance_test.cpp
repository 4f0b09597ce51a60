// The maintenance window driven offscreen by mouse and keys: the enabling of its options, the
// deletions with their report, a refused count, the engine's third button, and Escape stopping
// a running deletion between two batches of directions.
#include "database/admin/forms/frmMaintenance.h"

#include "database/admin/database_compact.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/sql/sql_connection.h"
#include "platform/vb/vbformat.h"
#include "platform/views/forms/picture_box_widget.h"
#include "shared/forms/frmCalendar.h"
#include "shared/globals.h"
#include "shared/progress_bar.h"
#include "support/connection_fixtures.h"
#include "support/file_lock_holder.h"
#include "support/measurement_database.h"
#include "support/plain_main_window.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace MaintenanceWindowTests {

using WindowClicks::click;

// Each test gets a fresh measurement database holding one plant, one fan machine and one point,
// opened as the main connection, plus a plain main window to parent the maintenance window.
// Message boxes never appear: every expected message is queued on `prompts` before the click that
// raises it, because the box is modal and is answered while the click is still running; verifyDone
// then checks that the whole queue was used.
class MaintenanceWindow : public testing::Test {
protected:
    // Parent of every frmMaintenance built here; its command bar is what the failed-reopen test
    // inspects.
    PlainMainWindow main;
    // Answers message boxes from a script: each expectMessage gives the exact text, buttons, icon,
    // default button and the answer to return.
    ScopedPrompter prompts;

    // A failed ASSERT here stops the test before its body runs, so no test works on a half-built
    // database.
    void SetUp() override
    {
        const QString path = TestEnvironment::programFolder() + "/Measure.lv3";
        ASSERT_TRUE(MeasurementDatabase::create(path));
        QString error;
        globals().MainConnection = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(globals().MainConnection) << error.toStdString();
        globals().ServerConnected = true;
        // The kind is MsAccess although the file is opened through SQLite: the window picks its
        // third button from ActiveServerKind alone, so it reads "Repair and compact", as the first
        // test expects.
        globals().ActiveServerKind = int(ServerKind::MsAccess);
        globals().ActiveDatabaseFile = path;
        run("INSERT INTO Plant (Name) VALUES ('Plant')");
        run("INSERT INTO Machine (PlantID, Name) VALUES (1, 'Fan')");
        // This is point 1, the point that addDirections hangs all its directions on.
        run("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (1, 'P', '0')");
    }
    // Drops the main connection after each test, including a RecordingConnection that a test put
    // in its place.
    void TearDown() override { globals().MainConnection.reset(); }

    Connection &db() { return *globals().MainConnection; }
    void run(const QString &sql, const QVariantList &params = {})
    {
        // EXPECT rather than ASSERT, so a failing statement is reported with the connection's last
        // error and the test goes on.
        EXPECT_TRUE(db().exec(sql, params)) << db().lastError().toStdString();
    }
    // Reads the first column of the first row as an integer, for COUNT(*) and single-value
    // queries.
    qint64 rows(const QString &sql) { return db().scalar(sql).toLongLong(); }

    // `directions` directions of the point, each with two spectra.
    void addDirections(int directions)
    {
        // The recursive query counts i from 1 to `directions` and inserts one direction on point 1
        // for each value. With 1200 directions a deletion runs in three batches of directions, the
        // first holding 500, as the later tests count.
        run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
            "INSERT INTO Direction (PointID, Name) SELECT 1, 'D' FROM k",
            {directions});
        // Two spectra per direction, on day numbers 40000.5 and 40001.5, neither a baseline. Both
        // lie long before the default cut-off of 90 days ago, so "up to the date" deletes 2 ×
        // directions rows, while keeping 1 deletes one row per direction and leaves the later one.
        run("INSERT INTO Data (DirectionID, MeasDate, BaseLine) SELECT DirectionID, 40000.5, 0 "
            "FROM Direction UNION ALL SELECT DirectionID, 40001.5, 0 FROM Direction");
    }

    // The progress bar of the window as a bar at `fraction` with `text` draws it.
    static QImage bar(frmMaintenance &window, double fraction, const QString &text)
    {
        // The expected bar is drawn on a new PictureBox with the same outer size and font as the
        // shown one and then compared as a whole image, so the filled fraction and the text must
        // both match.
        const PictureBox &shown = window.picProgress->picture();
        PictureBox expected;
        expected.resizePixels(shown.outerPixels());
        expected.setFont(shown.Font());
        ModShare::DrawProgressBar(expected, float(fraction), text, 0xC00000, false);
        return expected.Image();
    }

    // The full report for a run that deleted `data` spectra and nothing else. Lines are joined by
    // CRLF and every other count is 0.
    static QString report(int data)
    {
        return QStringLiteral("Total records deleted\r\n\r\nSpectra measurements : %1\r\n"
                              "Time signal measurements : 0\r\nEnvelope spectra measurements : 0"
                              "\r\nManual entry measurements : 0\r\nNotes : 0")
            .arg(data);
    }
};

// Checks the window's opening state, then that each option enables its own controls and disables
// the other option's.
TEST_F(MaintenanceWindow, OkWaitsForAnOptionAndEachOptionEnablesOnlyItsControls)
{
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Delete old measurement"));
    // OK stays disabled until an option is chosen, because neither radio button starts checked.
    EXPECT_FALSE(window.cmdOk->isEnabled());
    EXPECT_FALSE(window.Option1_0->isChecked());
    EXPECT_FALSE(window.Option1_1->isChecked());
    // The number of measurements to keep starts at 30.
    EXPECT_EQ(window.txtNoRecords->text(), QStringLiteral("30"));
    EXPECT_TRUE(window.txtStartDate->isReadOnly());
    // The start date is read-only and defaults to 90 days before today, shown in the locale's
    // short format.
    const QDate cutOff = QDate::currentDate().addDays(-90);
    EXPECT_EQ(window.txtStartDate->text(), QLocale().toString(cutOff, QLocale::ShortFormat));
    EXPECT_EQ(window.Label4->text(), QStringLiteral("measurements"));
    EXPECT_EQ(window.cmdUpdate->text(), QStringLiteral("Repair and compact"));

    UserEvents::click(window.Label2);   // the label chooses its option
    EXPECT_TRUE(window.Option1_1->isChecked());
    EXPECT_TRUE(window.cmdOk->isEnabled());
    EXPECT_TRUE(window.txtNoRecords->isEnabled());
    // With "keep the newest" chosen, the date controls and Check1 are disabled.
    EXPECT_FALSE(window.cmdCalendar1->isEnabled());
    EXPECT_FALSE(window.Check1->isEnabled());

    // Choosing the date option unchecks the other one and swaps which controls are enabled; OK
    // stays enabled because an option is still chosen.
    ASSERT_TRUE(click(window.Option1_0));
    EXPECT_TRUE(window.Option1_0->isChecked());
    EXPECT_FALSE(window.Option1_1->isChecked());
    EXPECT_TRUE(window.cmdCalendar1->isEnabled());
    EXPECT_FALSE(window.txtNoRecords->isEnabled());
    EXPECT_FALSE(window.Check2->isEnabled());
    EXPECT_TRUE(window.cmdOk->isEnabled());
}

TEST_F(MaintenanceWindow, DeletingUpToTheDateReportsTheCountsAndStaysOpen)
{
    // Three directions with two spectra each gives the 6 spectra of report(6).
    addDirections(3);
    // The alarm status row starts with FlagMustUpdate at 0, so the nonzero value checked
    // afterwards shows that the deletion set it.
    run("INSERT INTO AlarmStatus (FlagMustUpdate) VALUES (0)");
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    // Label1 chooses the date option in the same way Label2 chose the other one.
    UserEvents::click(window.Label1);
    prompts.expectMessage(report(6), MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    UserEvents::key(window.cmdOk, Qt::Key_Return, "\r");   // Enter presses OK
    prompts.verifyDone();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 0);
    // After the report the window stays open with both buttons enabled again, so another run can
    // be started.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.cmdOk->isEnabled());
    EXPECT_TRUE(window.cmdCancel->isEnabled());
    EXPECT_NE(rows("SELECT FlagMustUpdate FROM AlarmStatus"), 0);

    // Nothing left: the short report.
    prompts.expectMessage("No records has been deleted", MsgButtons::OK, MsgIcon::None, 1,
                          MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
}

// A server whose row counting is switched off reports -1 for every delete: the report does not
// claim that nothing went, it says the counts are not known and why, and the alarm status is
// marked as after any deletion that may have removed rows.
TEST_F(MaintenanceWindow, ADeletionOnAServerThatDoesNotCountSaysTheCountsAreNotKnown)
{
    // Both the active kind and the connection say network SQL server; the window's choices follow
    // the first, and the statements go to the second.
    globals().ActiveServerKind = int(ServerKind::NetworkSqlServer);
    auto server = std::make_unique<RecordingConnection>(ServerKind::NetworkSqlServer);
    RecordingConnection *recorded = server.get();
    ResultSet directions;
    directions.columns = QStringList{"DirectionID"};
    directions.rows = {QVector<QVariant>{7}, QVector<QVariant>{8}};
    // The recording connection answers this query with directions 7 and 8 and records every other
    // statement it receives.
    recorded->onQuery("SELECT DirectionID FROM Direction", directions);
    globals().MainConnection = std::move(server);
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    UserEvents::click(window.Label1);
    prompts.expectMessage("Total records deleted\r\n\r\nSpectra measurements : not known\r\n"
                          "Time signal measurements : not known\r\nEnvelope spectra "
                          "measurements : not known\r\nManual entry measurements : not known\r\n"
                          "Notes : 0\r\n\r\nThe database server does not report how many "
                          "records a delete removes.",
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    // filter keeps the recorded statements that contain the text, so a non-empty list means a
    // delete on Data was sent.
    EXPECT_FALSE(recorded->statementTexts().filter("DELETE FROM Data").isEmpty());
    // The alarm status must be marked even though no count came back.
    EXPECT_FALSE(recorded->statementTexts().filter("AlarmStatus").isEmpty())
        << "the alarm status was not marked";
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MaintenanceWindow, KeepingTheNewestRefusesACountBelowOneThenKeepsThem)
{
    addDirections(2);
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    ASSERT_TRUE(click(window.Option1_1));
    // The box has the focus before it is retyped, as it would have when a user types in it.
    window.txtNoRecords->setFocus();
    // A count of 0 is refused with an exclamation message, and the 4 spectra (2 directions × 2)
    // stay untouched.
    UserEvents::retype(window.txtNoRecords, "0");
    prompts.expectMessage("The number of measurements to keep must be a whole number of at "
                          "least 1.",
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 4);

    // Keeping 1 leaves each direction only its 40001.5 spectrum, so 2 rows go and the 2 that
    // remain are the later ones.
    UserEvents::retype(window.txtNoRecords, "1");
    prompts.expectMessage(report(2), MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data WHERE MeasDate > 40001"), 2);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Data"), 2);
}

TEST_F(MaintenanceWindow, EscapeStopsARunningDeletionBetweenBatchesOfWholeDirections)
{
    // 1200 directions give 2400 spectra; keeping 1 dooms one spectrum in each direction.
    addDirections(1200);
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    ASSERT_TRUE(click(window.Option1_1));
    UserEvents::retype(window.txtNoRecords, "1");
    // The first turn of the event loop comes after the first batch of directions.
    bool pressedWhileRunning = false;
    // The timer is queued before OK is clicked, because the click does not return until the run
    // ends; a zero timeout makes it fire at the first turn of the event loop.
    QTimer::singleShot(0, &window, [&] {
        // Records whether a run was in progress when Escape arrived, so a pass cannot come from
        // Escape reaching an idle window.
        pressedWhileRunning = window.running();
        UserEvents::key(&window, Qt::Key_Escape);
    });
    // 500 is one spectrum from each of the 500 directions of the first batch: the stopped run
    // still shows its report.
    prompts.expectMessage(report(500), MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    EXPECT_TRUE(pressedWhileRunning);
    EXPECT_TRUE(window.isVisible());   // Escape stopped the run, not the window
    // 500 directions are down to one spectrum and the other 700 still have both, so no direction
    // was left half done.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM (SELECT DirectionID FROM Data GROUP BY DirectionID "
                   "HAVING COUNT(*) = 1)"),
              500);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM (SELECT DirectionID FROM Data GROUP BY DirectionID "
                   "HAVING COUNT(*) = 2)"),
              700);
    // The abort flag is cleared after the run, so a later run does not stop at its first batch.
    EXPECT_FALSE(globals().AbortFlag);

    // Without a run, Escape closes the window.
    UserEvents::key(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The run yields to the event loop between its batches, where a click still arrives: a calendar
// opened there would hold the run until it closed, and another option would change the window
// under it. Nothing that chooses a run can be used until it ends.
TEST_F(MaintenanceWindow, WhileARunGoesTheOptionsAndTheCalendarCannotBeUsed)
{
    addDirections(1200);   // three batches of directions
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    // With the date option, all 2400 spectra lie before the cut-off, so report(2400) shows that
    // the clicks made during the run neither stopped it nor changed what it deleted.
    ASSERT_TRUE(click(window.Option1_0));
    bool clickedWhileRunning = false;
    bool anOptionEnabled = true;
    bool calendarEnabled = true;
    bool calendarOpened = false;
    // This fires inside the run, after its first batch.
    QTimer::singleShot(0, &window, [&] {
        clickedWhileRunning = window.running();
        // Either option being enabled counts as a failure.
        anOptionEnabled = window.Option1_0->isEnabled() || window.Option1_1->isEnabled();
        calendarEnabled = window.cmdCalendar1->isEnabled();
        // A calendar that opens is closed again at once, so that the test goes on.
        QTimer::singleShot(0, &window, [&] {
            if (auto *calendar = qobject_cast<frmCalendar *>(QApplication::activeModalWidget())) {
                calendarOpened = true;
                calendar->reject();
            }
        });
        // The results of these clicks are not checked; each should do nothing while the run goes
        // on.
        click(window.cmdCalendar1);
        click(window.Option1_1);
    });
    prompts.expectMessage(report(2400), MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    EXPECT_TRUE(clickedWhileRunning);
    EXPECT_FALSE(anOptionEnabled);
    EXPECT_FALSE(calendarEnabled);
    EXPECT_FALSE(calendarOpened) << "the calendar opened in the middle of the run";
    // The click on Option1_1 during the run did not take: the date option is still the chosen one.
    EXPECT_TRUE(window.Option1_0->isChecked());
    EXPECT_FALSE(window.Option1_1->isChecked());
    // After the run the window is as the user left it.
    EXPECT_TRUE(window.Option1_0->isEnabled());
    EXPECT_TRUE(window.Option1_1->isEnabled());
    EXPECT_TRUE(window.cmdCalendar1->isEnabled());
    EXPECT_FALSE(window.txtNoRecords->isEnabled());
}

TEST_F(MaintenanceWindow, TheThirdButtonFollowsTheEngine)
{
    // One engine kind, whether the third button is visible for it, and the caption it must carry.
    struct Case {
        ServerKind kind;
        bool shown;
        const char *caption;
    };
    // For Oracle the button is hidden, but its caption is still "Update statistics".
    const Case cases[] = {
        {ServerKind::LocalSqlServer, true, "Update statistics"},
        {ServerKind::NetworkSqlServer, true, "Update statistics"},
        {ServerKind::Oracle, false, "Update statistics"},
        {ServerKind::MsAccess, true, "Repair and compact"},
    };
    // A new window is built for each kind after the global is set, so each window reads its own
    // kind.
    for (const Case &c : cases) {
        globals().ActiveServerKind = int(c.kind);
        frmMaintenance window(main);
        ASSERT_TRUE(WindowClicks::showWindow(&window));
        // On a failure the kind's number is printed to show which case failed.
        EXPECT_EQ(window.cmdUpdate->isVisible(), c.shown) << int(c.kind);
        EXPECT_EQ(window.cmdUpdate->text(), QString::fromLatin1(c.caption));
    }
}

TEST_F(MaintenanceWindow, RepairAndCompactReportsTheSizesAndOpensTheDatabaseAgain)
{
    // Repair and compact opens the database again through the registry, so the test sets up a
    // registry with an active registration for this file.
    ConnectionFixtures::createAndOpenRegistry();
    const QString path = globals().ActiveDatabaseFile;
    const int id = ConnectionFixtures::addRegistration("Plant site", 4, path, "MS Access");
    ConnectionFixtures::setActiveRegistration(QString::number(id));
    // 2000 blobs of 2000 bytes each, then deleted, leave free pages in the file, so a compaction
    // makes it smaller and the two sizes in the report differ.
    run("CREATE TABLE Filler (Bytes BLOB)");
    run("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
        "INSERT INTO Filler (Bytes) SELECT zeroblob(2000) FROM k");
    run("DELETE FROM Filler");
    // The size that a compaction of this content gives.
    const QString probe = path + ".probe";
    // VACUUM INTO writes a compacted copy of the same content; that copy's size is the final size
    // the window must report.
    run("VACUUM INTO ?", {probe});
    const QString expected =
        QStringLiteral("Repair and compact successfully done!\r\n\r\nInitial database file size: ")
        + modMaintenance::FileSizeText(QFileInfo(path).size())
        + QStringLiteral("\r\nFinal database file size: ")
        + modMaintenance::FileSizeText(QFileInfo(probe).size());
    // The probe is removed so the final directory check sees only what the window itself leaves
    // behind.
    QFile::remove(probe);

    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    prompts.expectMessage(expected, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdUpdate));
    prompts.verifyDone();
    EXPECT_FALSE(window.isVisible());   // the reopened database closes the window
    EXPECT_TRUE(globals().ServerConnected);
    // After the reopen, the new connection still sees the one plant made in SetUp.
    ASSERT_TRUE(globals().MainConnection && globals().MainConnection->isOpen());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Plant"), 1);
    // Neither a working file nor its journal stays beside the database.
    EXPECT_EQ(QDir(QFileInfo(path).path())
                  .entryList({"Measure.lv3?*"}, QDir::AllEntries | QDir::Hidden | QDir::System),
              QStringList());
}

// The database cannot always be opened again (here: no registration to open): the program then
// goes on without one, the commands that need a database are disabled, and the alarm band keeps
// no date it read before: it says that no record was read.
TEST_F(MaintenanceWindow, AReopenThatFailsDisablesTheDatabaseCommands)
{
    // While a database is connected, the maintenance command is enabled; a failed reopen must
    // disable it.
    CommandTool *maintenance = main.commandBar().tool("butDMaintenanceDatabase");
    ASSERT_TRUE(maintenance);
    main.refreshCommandBar();
    ASSERT_TRUE(maintenance->enabled());
    // Marking the alarm status and then refreshing it gives the alarm date label a caption and
    // leaves the refresh tool checked, so the failed reopen has something to clear.
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(db(), false));
    ASSERT_TRUE(modONLINE::RefreshAlarmStatus(main.commandBar(), &db()));
    CommandTool *alarmDate = main.commandBar().tool("lblADate");
    ASSERT_TRUE(alarmDate);
    ASSERT_FALSE(alarmDate->caption().isEmpty());
    ASSERT_TRUE(main.commandBar().tool("butARefresh")->checked());

    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    // Both sizes in the expected message are the size of this freshly created file.
    const QString size = modMaintenance::FileSizeText(QFileInfo(globals().ActiveDatabaseFile).size());
    prompts.expectMessage(QStringLiteral("Repair and compact successfully done!\r\n\r\nInitial "
                                         "database file size: %1\r\nFinal database file size: %1")
                              .arg(size),
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    // No registry was opened in this test, so the reopen fails with this message after the
    // compaction's own report.
    prompts.expectMessage("The connection registry is not open.", MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "OpenServer-Tavrel.dat");
    ASSERT_TRUE(click(window.cmdUpdate));
    prompts.verifyDone();
    // The program goes on without a database.
    EXPECT_FALSE(globals().ServerConnected);
    EXPECT_FALSE(maintenance->enabled());
    EXPECT_EQ(alarmDate->caption(), QStringLiteral("Not read"));
    EXPECT_FALSE(alarmDate->enabled());
    EXPECT_FALSE(main.commandBar().tool("butARefresh")->enabled());
    EXPECT_FALSE(main.commandBar().tool("butARefresh")->checked());
}

// Opens the calendar from its button, moves one day back with the keyboard and takes that day with
// Enter, then checks where the calendar appeared and what the window shows.
TEST_F(MaintenanceWindow, TheCalendarBesideTheButtonPicksTheCutOff)
{
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    ASSERT_TRUE(click(window.Option1_0));
    // CutOffDate is a day number; it is turned back into a date through VB::fromDayNumber for the
    // comparison.
    const double before = window.CutOffDate();
    bool besideTheButton = false;
    // In the calendar: one day back with the arrow key, taken with Enter.
    QTimer::singleShot(0, &window, [&] {
        auto *calendar = qobject_cast<frmCalendar *>(QApplication::activeModalWidget());
        ASSERT_TRUE(calendar);
        QPushButton *button = window.cmdCalendar1;
        // The calendar's top-left corner must sit at the button's top-right corner in screen
        // coordinates.
        besideTheButton = calendar->pos() == button->mapToGlobal(QPoint(button->width(), 0));
        // The days of a QCalendarWidget are shown in a QTableView child; arrow keys sent to it
        // move the selected date.
        auto *days = calendar->MonthView1->findChild<QTableView *>();
        ASSERT_TRUE(days);
        UserEvents::key(days, Qt::Key_Left);
        UserEvents::key(days, Qt::Key_Return, "\r");
    });
    // The click returns only after the calendar closes, which the timer's Enter does, so the
    // checks below see the picked day.
    ASSERT_TRUE(click(window.cmdCalendar1));
    EXPECT_TRUE(besideTheButton);
    EXPECT_EQ(VB::fromDayNumber(window.CutOffDate()).date(),
              VB::fromDayNumber(before).date().addDays(-1));
    const QDate picked = VB::fromDayNumber(before).date().addDays(-1);
    // The picked day is shown in short format in the box and in long format in lblStart.
    EXPECT_EQ(window.txtStartDate->text(), QLocale().toString(picked, QLocale::ShortFormat));
    EXPECT_EQ(window.lblStart->text(), QLocale().toString(picked, QLocale::LongFormat));
}

TEST_F(MaintenanceWindow, TheUpDownStepsTheCountAndATypedCountMovesIt)
{
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    ASSERT_TRUE(click(window.Option1_1));
    QScrollBar *upDown = window.UpDown1;
    // The upper arrow counts up, the lower one down.
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(upDown->width() / 2, 2));
    EXPECT_EQ(window.txtNoRecords->text(), QStringLiteral("31"));
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier,
                      QPoint(upDown->width() / 2, upDown->height() - 3));
    EXPECT_EQ(window.txtNoRecords->text(), QStringLiteral("30"));
    window.txtNoRecords->setFocus();
    // After 7 is typed, the up arrow gives 8: the step starts from the box's current text, not
    // from the up-down's own last value.
    UserEvents::retype(window.txtNoRecords, "7");
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(upDown->width() / 2, 2));
    EXPECT_EQ(window.txtNoRecords->text(), QStringLiteral("8"));
    UserEvents::retype(window.txtNoRecords, "seven");   // the box takes any text
    EXPECT_EQ(window.txtNoRecords->text(), QStringLiteral("seven"));
}

TEST_F(MaintenanceWindow, UpdateStatisticsTellsWhetherTheServerDidIt)
{
    // The kind and the recording connection make the third button read "Update statistics" and
    // send its statement to the recorder.
    globals().ActiveServerKind = int(ServerKind::NetworkSqlServer);
    auto server = std::make_unique<RecordingConnection>(ServerKind::NetworkSqlServer);
    RecordingConnection *recorded = server.get();
    globals().MainConnection = std::move(server);
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    prompts.expectMessage("Statistics are updated!", MsgButtons::OK, MsgIcon::None, 1,
                          MsgResult::OK);
    ASSERT_TRUE(click(window.cmdUpdate));
    prompts.verifyDone();
    // The button sends exactly one statement.
    EXPECT_EQ(recorded->statementTexts(), QStringList({"EXEC sp_updatestats"}));

    // The server counted no affected rows: nothing was updated, and there is no reason to add.
    recorded->reportRows("sp_updatestats", 0);
    prompts.expectMessage("Can't update statistics!", MsgButtons::OK, MsgIcon::None, 1,
                          MsgResult::OK);
    ASSERT_TRUE(click(window.cmdUpdate));
    prompts.verifyDone();

    // The statement now fails, and the server's error text is added after a CRLF.
    recorded->failWhen("sp_updatestats", "permission denied");
    prompts.expectMessage("Can't update statistics!\r\npermission denied", MsgButtons::OK,
                          MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdUpdate));
    prompts.verifyDone();
    // None of the three results closes the window or disables the button.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.cmdUpdate->isEnabled());
}

// Another program holds the database locked: OK says in one report that nothing was deleted and
// why, and the bar agrees with it instead of reading "Done"; once the lock is gone, OK deletes.
TEST_F(MaintenanceWindow, ADeletionTheLockRefusesSaysSoInTheReportAndOnTheBar)
{
    addDirections(3);
    // A 50 ms busy timeout makes a locked database refuse at once, without a long wait.
    ASSERT_TRUE(db().execDirect("PRAGMA busy_timeout = 50"));
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    UserEvents::click(window.Label1);
    // lockDatabase returns an empty string once it holds the lock, so the ASSERT stops the test if
    // the lock could not be taken.
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db().connectionText()), QString());
    // LockedText is given the path with native separators, as the window shows it.
    prompts.expectMessage("Nothing was deleted.\r\n\r\n"
                              + SqlConnection::LockedText(QDir::toNativeSeparators(db().connectionText())),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    const QImage shown = window.picProgress->picture().Image();
    // The bar is left empty with the reason written on it.
    EXPECT_EQ(shown, bar(window, 0, "Nothing deleted: the database is locked"));
    EXPECT_NE(shown, bar(window, 1, "Done"));
    EXPECT_TRUE(window.cmdOk->isEnabled());

    // With the lock released, the same OK deletes all 6 spectra and the bar reads "Done".
    ASSERT_TRUE(otherProgram.release());
    prompts.expectMessage(report(6), MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdOk));
    prompts.verifyDone();
    EXPECT_EQ(window.picProgress->picture().Image(), bar(window, 1, "Done"));
}

// A compaction another program's lock refuses changes nothing: the report says which stage
// failed and why, and the bar says the same instead of standing full.
TEST_F(MaintenanceWindow, ACompactionTheLockRefusesLeavesTheBarEmptyWithTheFailure)
{
    // The same short busy timeout as in the deletion test, so the compaction is refused quickly.
    ASSERT_TRUE(db().execDirect("PRAGMA busy_timeout = 50"));
    frmMaintenance window(main);
    ASSERT_TRUE(WindowClicks::showWindow(&window));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db().connectionText()), QString());
    prompts.expectMessage(
        "Repair unsuccessful!\rError number: 5\rThe database is in use by another program: "
            + SqlConnection::LockedText(QDir::toNativeSeparators(db().connectionText())),
        MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(click(window.cmdUpdate));
    prompts.verifyDone();
    ASSERT_TRUE(window.isVisible());
    const QImage shown = window.picProgress->picture().Image();
    // An empty bar with the failure on it; it must not be drawn full.
    EXPECT_EQ(shown, bar(window, 0, "Repair unsuccessful!"));
    EXPECT_NE(shown, bar(window, 1, "*"));
    EXPECT_TRUE(window.cmdUpdate->isEnabled());
}

} // namespace MaintenanceWindowTests
