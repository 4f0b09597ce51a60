// The transfer report and unmeasured-machines windows, driven offscreen.
#include "database/connection/registry_file.h"
#include "documents/report_designs.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/vb/vbformat.h"
#include "reports/forms/frmPrintPreview.h"
#include "reports/forms/frmReportUnmeasured.h"
#include "manualentry/me_transfer_values.h"
#include "measurements/trend_data.h"
#include "reports/forms/frmTransferReport.h"
#include "reports/report_header.h"
#include "platform/sql/sql_connection.h"
#include "shared/forms/locked_reads.h"
#include "shared/globals.h"
#include "modal_wait.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/report_outputs.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

namespace {

// Each test gets a fresh measurement database as the main connection, holding one plant 'Mill',
// machine 'Fan', point 'Motor' and direction 'H'. A transfer report row for that direction
// therefore shows the path "Mill\Fan\Motor\H". The machine and direction ids are kept so that
// tests can add rows under them.
class ReportWindows : public testing::Test {
protected:
    // Borrowed from globals().MainConnection, which owns it. It is valid only while that stays
    // set.
    Connection *db = nullptr;
    int directionId = 0;
    int machineId = 0;

    void SetUp() override
    {
        globals().MainConnection = MeasurementDatabase::create();
        db = globals().MainConnection.get();
        ASSERT_TRUE(db);
        exec("INSERT INTO Plant (Name) VALUES ('Mill')");
        // lastInsertId is read right after each insert, because each new id is the foreign key of
        // the next row. Reordering these inserts would link rows to the wrong parent.
        const int plant = db->lastInsertId().toInt();
        exec("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')", {plant});
        machineId = db->lastInsertId().toInt();
        exec("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'Motor', '0')", {machineId});
        const int point = db->lastInsertId().toInt();
        exec("INSERT INTO Direction (PointID, Name) VALUES (?, 'H')", {point});
        directionId = db->lastInsertId().toInt();
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        // The ASSERT returns only from this helper, so the calling test goes on after a failed
        // statement.
        ASSERT_TRUE(db->exec(sql, params)) << db->lastError().toStdString();
    }

    // A click on a button of a shown window.
    static void press(QAbstractButton &button) { ASSERT_TRUE(WindowClicks::click(&button)); }

    // A right click on a row of the shown transfer list and a click on "Erase this report" in
    // the menu that opens.
    static void eraseByMenu(frmTransferReport &window, int row)
    {
        ListItemsView &list = window.ListView1();
        // Pending layout is let run first, so visualRect gives the row's current place.
        UserEvents::settle();
        // The row index gives a key, the key gives a model index, and that gives a rectangle in
        // viewport coordinates. An empty rectangle means the row has no place on screen.
        const QRect place = list.visualRect(list.list().modelIndexOf(list.list().rowAt(row).key()));
        ASSERT_FALSE(place.isEmpty()) << "row " << row;
        QWidget *viewport = list.viewport();
        // The right click makes the row current, which the erase tests rely on. A context menu
        // event at the same point, carrying its global position, is then sent by hand.
        QTest::mouseClick(viewport, Qt::RightButton, {}, place.center());
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, place.center(),
                                    viewport->mapToGlobal(place.center()));
        QApplication::sendEvent(viewport, &menuEvent);
        QMenu &menu = window.mnuD1();
        // Waits up to 2000 ms for the window's own menu to become visible.
        ASSERT_TRUE(QTest::qWaitFor([&menu] { return menu.isVisible(); }, 2000));
        QAction *erase = nullptr;
        // The last entry with exactly this text is taken; if there is none, the assert below
        // fails.
        for (QAction *entry : menu.actions())
            if (entry->text() == QStringLiteral("Erase this report"))
                erase = entry;
        ASSERT_TRUE(erase);
        // Clicking the centre of the entry's rectangle triggers it as a user would. The erase
        // question then goes to the scripted prompter.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(erase).center());
    }

    // The transfer window, shown.
    std::unique_ptr<frmTransferReport> shownTransferWindow()
    {
        // transferPoints is a fixture member, so it outlives the window that each test holds.
        auto window = std::make_unique<frmTransferReport>(transferPoints);
        window->show();
        // EXPECT rather than ASSERT, because this helper returns a value. A window that is not
        // exposed is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    static void expectEraseQuestion(ScriptedPrompter &prompts, MsgResult answer)
    {
        // Every erase asks this question first. The prompter checks its text, buttons, icon and
        // title, and gives back the scripted answer.
        prompts.expectMessage("Do you really want to remove this report?", MsgButtons::YesNo,
                              MsgIcon::Question, 1, answer, "Transfer Report");
    }

    modManualEntry::TransferValuesReader transferPoints;

    // Adds one data row for the fixture's direction. day is the measurement date and transfer the
    // transfer date, both as day counts. FlagByte 0 makes the row a complete measurement, so its
    // transfer is listed.
    void measure(double day, double transfer)
    {
        exec("INSERT INTO Data (DirectionID, MeasDate, TransDate, BC, UnitCode, AverageCode, "
             "TotalRMSV, FlagByte) VALUES (?, ?, ?, 0.1, 2, 0, 3, 0)",
             {directionId, day, transfer});
    }
};

} // namespace

TEST_F(ReportWindows, TheTransferWindowListsTransfersAndPrintsTheSelectedOne)
{
    // Three transfers ten days apart, each a tenth of a day after its measurement. The list shows
    // them newest first.
    measure(45000.4, 45000.5);
    measure(45010.4, 45010.5);
    measure(45020.4, 45020.5);
    modManualEntry::TransferValuesReader points;
    frmTransferReport window(points);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Transfer Report");
    EXPECT_EQ(window.listedDates(), (QList<double>{45020.5, 45010.5, 45000.5}));
    // Each row: its key, the date, the time and the note sheet of the tree pictures.
    const ListRow newest = window.ListView1().list().rowAt(0);
    // The key is "T" followed by the transfer date.
    EXPECT_EQ(newest.key(), "T45020.5");
    EXPECT_EQ(newest.text(), VB::formatDate(45020.5, "Long Date"));
    EXPECT_EQ(newest.columnText(1), VB::formatDate(45020.5, "Short Time"));
    EXPECT_EQ(newest.smallIcon(), 34);
    // The newest row is selected on opening, which is why Print starts enabled.
    EXPECT_TRUE(newest.selected());
    EXPECT_TRUE(window.cmdPrint().isEnabled());
    EXPECT_TRUE(window.optA(0).isChecked());
    EXPECT_TRUE(window.cmdCancel().isDefault());

    QString shown;
    // Armed before the press: the preview is modal, so press returns only after it closes. The
    // polling timer runs inside that modal loop and closes the preview.
    whenModalAppears<frmPrintPreview>([&shown](frmPrintPreview &preview) {
        shown = preview.VSPrinter1().plainText();
        preview.close();
    });
    press(window.cmdPrint());
    EXPECT_TRUE(shown.contains("Mill\\Fan\\Motor\\H")) << shown.toStdString();
    EXPECT_TRUE(window.cmdPrint().isEnabled());

    // Nothing above danger: the preview shows the table's head alone.
    press(window.optA(2));
    whenModalAppears<frmPrintPreview>([&shown](frmPrintPreview &preview) {
        shown = preview.VSPrinter1().plainText();
        preview.close();
    });
    press(window.cmdPrint());
    EXPECT_FALSE(shown.contains("Mill\\Fan")) << shown.toStdString();
    // With no rows, the text ends at the last column of the table's head.
    EXPECT_TRUE(shown.endsWith("Envelope alarm")) << shown.toStdString();
}

TEST_F(ReportWindows, ErasingATransferSelectsTheNextOlderOne)
{
    measure(45000.4, 45000.5);
    measure(45010.4, 45010.5);
    measure(45020.4, 45020.5);
    ScopedPrompter prompts;
    const auto window = shownTransferWindow();
    // The answer "No" leaves all three transfers listed.
    expectEraseQuestion(prompts, MsgResult::No);
    eraseByMenu(*window, 0);
    EXPECT_EQ(window->listedDates().size(), 3);

    expectEraseQuestion(prompts, MsgResult::Yes);
    // Row 0 is still the newest, 45020.5.
    eraseByMenu(*window, 0);
    EXPECT_EQ(window->listedDates(), (QList<double>{45010.5, 45000.5}));
    ListItems &rows = window->ListView1().list();
    // After the erase, the new first row, the next older transfer, is selected.
    EXPECT_EQ(rows.selectedKeys(), QStringList{rows.rowAt(0).key()});

    // The right click makes the row it is on the current one.
    expectEraseQuestion(prompts, MsgResult::Yes);
    // Row 1 is now 45000.5. Erasing it leaves 45010.5 as the only row, and that row is selected.
    eraseByMenu(*window, 1);
    EXPECT_EQ(window->listedDates(), QList<double>{45010.5});
    EXPECT_EQ(rows.selectedKeys(), QStringList{"T45010.5"});
}

TEST_F(ReportWindows, AnEraseTheDatabaseRefusesIsToldWithItsReasonAndTheListStays)
{
    measure(45000.4, 45000.5);
    measure(45010.4, 45010.5);
    // The erase changes TransDate, so this trigger aborts it with its own message.
    exec("CREATE TRIGGER KeepTransfers BEFORE UPDATE OF TransDate ON Data "
         "BEGIN SELECT RAISE(ABORT, 'transfers are kept by the site'); END");
    ScopedPrompter prompts;
    const auto window = shownTransferWindow();
    expectEraseQuestion(prompts, MsgResult::Yes);
    // The engine's own words (SQLite's, as the driver passes them on) follow the sentence.
    prompts.expectMessage("This report could not be removed:\ntransfers are kept by the site "
                          "Unable to fetch row",
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, "Transfer Report");
    eraseByMenu(*window, 0);
    // Checks that both scripted prompts were shown, in order.
    prompts.verifyDone();
    EXPECT_EQ(window->listedDates(), (QList<double>{45010.5, 45000.5}));
    // The list and its selection stay as they were before the refused erase.
    EXPECT_EQ(window->ListView1().list().selectedKeys(), QStringList{"T45010.5"});
    EXPECT_TRUE(window->cmdPrint().isEnabled());
}

// Another program holds the database locked: the erase waits for it once, under the hourglass,
// and says in one sentence that the database is locked; the change is not tried after the count
// of its rows was refused.
TEST_F(ReportWindows, AnEraseOfALockedDatabaseWaitsOnceUnderTheHourglassAndSaysSo)
{
    measure(45000.4, 45000.5);
    measure(45010.4, 45010.5);
    // The real connection is moved out and wrapped in a CountingConnection, so every statement the
    // window sends passes through the counter. database keeps ownership, so the wrapper is reset
    // at the end, while database still exists.
    const std::unique_ptr<Connection> database = std::move(globals().MainConnection);
    // A 50 ms busy timeout keeps the one wait on the lock short.
    ASSERT_TRUE(database->execDirect("PRAGMA busy_timeout = 50"));
    auto counting = std::make_unique<CountingConnection>(*database);
    CountingConnection &sent = *counting;
    globals().MainConnection = std::move(counting);
    QList<bool> underHourglass;
    // For each statement step, records whether the wait cursor was the override cursor at that
    // moment.
    sent.onEachStep([&underHourglass] {
        const QCursor *shown = QGuiApplication::overrideCursor();
        underHourglass << (shown && shown->shape() == Qt::WaitCursor);
    });
    {
        ScopedPrompter prompts;
        const auto window = shownTransferWindow();
        // Clears what opening the window sent, so only the erase's statements are counted.
        sent.clear();
        underHourglass.clear();
        FileLockHolder otherProgram;
        // An empty string means the lock was taken.
        ASSERT_EQ(otherProgram.lockDatabase(database->connectionText()), QString());
        expectEraseQuestion(prompts, MsgResult::Yes);
        prompts.expectMessage(QStringLiteral("This report could not be removed:\nThe database \"%1\" is "
                                             "locked by another program.")
                                  .arg(QDir::toNativeSeparators(database->connectionText())),
                              MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, "Transfer Report");
        eraseByMenu(*window, 0);
        prompts.verifyDone();
        // Exactly one statement is sent: the count of the transfer's rows, which the lock refuses.
        // No change follows it.
        EXPECT_EQ(sent.count(), 1) << sent.statements().join('\n').toStdString();
        // That single step ran under the hourglass.
        EXPECT_EQ(underHourglass, QList<bool>{true});
        ASSERT_TRUE(otherProgram.release());
        // Nothing was changed, so both transfers stay listed.
        EXPECT_EQ(window->listedDates(), (QList<double>{45010.5, 45000.5}));
    }
    // Drops the wrapper before database goes out of scope.
    globals().MainConnection.reset();
}

TEST_F(ReportWindows, ErasingTransfersStampedToTheMillisecondEmptiesTheListAndEndsPrint)
{
    // With a decimal comma the erase must still match the stored dates exactly.
    const LocaleGuard decimalComma(QLocale(QLocale::German, QLocale::Germany));
    // 37793.123 s into day 45010, and 86399.999 s, one millisecond before midnight, into day
    // 45020. As fractions of a day, no short decimal text equals these moments.
    const double older = 45010 + 37793.123 / 86400, newer = 45020 + 86399.999 / 86400;
    measure(older - 0.1, older);
    measure(newer - 0.1, newer);
    // Two rows share newer, so it is still one transfer in the list.
    measure(newer - 0.2, newer);
    ScopedPrompter prompts;
    const auto window = shownTransferWindow();
    ASSERT_EQ(window->listedDates(), (QList<double>{newer, older}));

    // Each pass erases the top row. After the first pass one row is left and Print stays enabled;
    // after the second none is left and Print is disabled.
    for (const int left : {1, 0}) {
        expectEraseQuestion(prompts, MsgResult::Yes);
        eraseByMenu(*window, 0);
        EXPECT_EQ(window->listedDates().size(), left);
        EXPECT_EQ(window->cmdPrint().isEnabled(), left > 0);
    }
    // All three rows are hidden by giving them a negative TransDate.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Data WHERE TransDate < 0").toInt(), 3);
    // Both rows of newer carry exactly -newer.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Data WHERE TransDate = ?", {-newer}).toInt(), 2);
}

TEST_F(ReportWindows, AnEmptyDatabaseGivesAnEmptyListAndNoPrint)
{
    modManualEntry::TransferValuesReader points;
    frmTransferReport window(points);
    // The list is filled by the constructor, before the window is shown. Empty, it leaves Print
    // disabled.
    EXPECT_TRUE(window.listedDates().isEmpty());
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    press(window.cmdCancel());
    EXPECT_FALSE(window.isVisible());
    // Cancel hides the window and sets the global abort flag.
    EXPECT_TRUE(globals().AbortFlag);
}

TEST_F(ReportWindows, TheUnmeasuredWindowSearchesFromItsDateAndPrintsTheList)
{
    frmReportUnmeasured window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Unmeasured machines report");
    // The start date defaults to today, floored to a whole day, minus 30.
    EXPECT_EQ(window.chosenDate(), std::floor(VB::today()) - 30);
    EXPECT_FALSE(window.cmdPrint().isEnabled());
    EXPECT_TRUE(window.cmdSearch().isEnabled());

    // Text that does not parse as a date shows "Invalid date" and disables Search. The last valid
    // date is kept.
    window.txtDate().setText("31/02/x");
    EXPECT_EQ(window.lblStart().text(), "Invalid date");
    EXPECT_FALSE(window.cmdSearch().isEnabled());
    EXPECT_EQ(window.chosenDate(), std::floor(VB::today()) - 30);

    // Formatted with the short date format of the current locale, so it parses back to 45000.
    window.txtDate().setText(VB::formatDate(45000, "Short Date"));
    EXPECT_EQ(window.chosenDate(), 45000);
    EXPECT_TRUE(window.cmdSearch().isEnabled());
    press(window.cmdSearch());
    EXPECT_EQ(window.gridRows(), (QList<QStringList>{{"1", "Mill", "Fan", "(None)"}}));
    EXPECT_EQ(window.lblResult().text(), "1 machine(s) found");
    EXPECT_TRUE(window.cmdPrint().isEnabled());

    QString shown;
    whenModalAppears<frmPrintPreview>([&shown](frmPrintPreview &preview) {
        shown = preview.VSPrinter1().plainText();
        preview.close();
    });
    press(window.cmdPrint());
    EXPECT_TRUE(shown.contains("1\tMill\tFan\t(None)")) << shown.toStdString();

    // A measurement on 45001, after the chosen date, makes the machine measured. A new search then
    // finds none and disables Print.
    measure(45001, 45001);
    press(window.cmdSearch());
    EXPECT_TRUE(window.gridRows().isEmpty());
    EXPECT_EQ(window.lblResult().text(), "0 machine(s) found");
    EXPECT_FALSE(window.cmdPrint().isEnabled());
}

// Another program holds the database locked: a search of the unmeasured machines says so over
// its grid, and the print of a transfer report in a message, after the one wait, instead of an
// empty list, "0 machine(s) found" or nothing at all; once the lock is gone, the next click in
// the unmeasured machines' window searches again, and each works again.
TEST_F(ReportWindows, ASearchOrReportOfALockedDatabaseSaysSoAndWorksOnceItIsFree)
{
    measure(45000.4, 45000.5);
    // A short busy timeout makes each refused read give up after about 50 ms.
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    // The text that a lock on this database produces, with native separators as the windows show
    // it.
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
    ScopedPrompter prompts;
    frmReportUnmeasured unmeasured;
    unmeasured.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unmeasured));
    // Day 45100 is after the only measurement, so a search would find the machine.
    unmeasured.txtDate().setText(VB::formatDate(45100, "Short Date"));
    // Opened before the lock is taken, so its list is filled.
    const auto transfers = shownTransferWindow();
    ASSERT_EQ(transfers->listedDates(), QList<double>{45000.5});

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    press(unmeasured.cmdSearch());
    // The search shows no prompt. The lock is told only by the note over the grid.
    prompts.verifyDone();
    EXPECT_TRUE(unmeasured.gridRows().isEmpty());
    EXPECT_EQ(LockedReads::NoteOver(unmeasured.MSFlexGrid1()), locked);
    // The result label is left empty rather than saying "0 machine(s) found".
    EXPECT_EQ(unmeasured.lblResult().text(), "");
    EXPECT_TRUE(unmeasured.cmdSearch().isEnabled());
    EXPECT_FALSE(unmeasured.cmdPrint().isEnabled());
    // The transfer window reports the lock in a message instead.
    prompts.expectMessage("The report could not be made:\n" + locked, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "Transfer Report");
    press(transfers->cmdPrint());
    prompts.verifyDone();

    ASSERT_TRUE(otherProgram.release());
    // Once the lock is released, a click in the grid reruns the search that the lock held back.
    UserEvents::click(unmeasured.MSFlexGrid1().viewport(), QPoint(5, 5));
    EXPECT_EQ(LockedReads::NoteOver(unmeasured.MSFlexGrid1()), QString());
    EXPECT_EQ(unmeasured.gridRows().size(), 1);
    EXPECT_EQ(unmeasured.lblResult().text(), "1 machine(s) found");
    // A search pressed afterwards gives the same result.
    press(unmeasured.cmdSearch());
    EXPECT_EQ(unmeasured.lblResult().text(), "1 machine(s) found");
    QString shown;
    whenModalAppears<frmPrintPreview>([&shown](frmPrintPreview &preview) {
        shown = preview.VSPrinter1().plainText();
        preview.close();
    });
    press(transfers->cmdPrint());
    EXPECT_TRUE(shown.contains("Mill\\Fan\\Motor\\H")) << shown.toStdString();
}

// A row of the transfer that cannot be read for a reason other than a lock (a table the row's
// read needs is gone) makes no report: the window says why, as for a lock, and shows no preview
// that would lack the row.
TEST_F(ReportWindows, ATransferReportWithARowThatCannotBeReadSaysWhyAndShowsNothing)
{
    measure(45000.4, 45000.5);
    ScopedPrompter prompts;
    const auto transfers = shownTransferWindow();
    ASSERT_EQ(transfers->listedDates(), QList<double>{45000.5});
    // Renamed after the list is shown, so the list still holds the transfer while the direction's
    // read now fails.
    exec("ALTER TABLE EnvelopeData RENAME TO Gone");
    // The reason as the direction's trend read gives it.
    const QString why = [this] {
        TrendData trend;
        QString reason;
        EXPECT_FALSE(modDatabase::ReadTrendData(*db, directionId, true, trend, &reason));
        return reason;
    }();
    ASSERT_FALSE(why.isEmpty());
    prompts.expectMessage("The report could not be made:\n" + why, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "Transfer Report");
    // modalShownBy closes any preview that comes up. The press must bring none.
    EXPECT_FALSE(modalShownBy<frmPrintPreview>([&] { press(transfers->cmdPrint()); }))
        << "no report without the row";
    prompts.verifyDone();
    // Print stays enabled, so the report can be tried again.
    EXPECT_TRUE(transfers->cmdPrint().isEnabled());
}

// A report whose design the registry cannot give (another program holds the registry locked) is
// not made with an empty header: the unmeasured-machines and the transfer report each say why
// and show no preview; once the registry is free, each is made under its design.
TEST_F(ReportWindows, AReportWhoseDesignCouldNotBeReadSaysWhyAndIsNotMade)
{
    measure(45000.4, 45000.5);
    // Each report gets a design with its own text, so each one's header can be recognised once the
    // registry is free.
    ASSERT_EQ(ReportOutputs::useDesign(Reports::UnmeasuredDesign, "Unmeasured design"), QString());
    RichTextDocument transferDesign;
    transferDesign.setText("Transfer design");
    modDatabaseDAO::SaveReportDesign(*globals().SettingsDatabase, Reports::TransferDesign,
                                     transferDesign.TextRTF());
    // The designs live in the settings database, so that is where the short busy timeout is set.
    ASSERT_TRUE(globals().SettingsDatabase->execDirect("PRAGMA busy_timeout = 50"));
    // The lock text names the registry file, not the measurement database.
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(RegistryFile::path()));
    ScopedPrompter prompts;
    frmReportUnmeasured unmeasured;
    unmeasured.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unmeasured));
    unmeasured.txtDate().setText(VB::formatDate(45100, "Short Date"));
    // Searched first, so the unmeasured window's Print is enabled.
    press(unmeasured.cmdSearch());
    ASSERT_TRUE(unmeasured.cmdPrint().isEnabled());
    const auto transfers = shownTransferWindow();
    ASSERT_EQ(transfers->listedDates(), QList<double>{45000.5});

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(RegistryFile::path()), QString());
    // The unmeasured window's message carries no title argument; the transfer window's does.
    prompts.expectMessage("The report could not be made:\n" + locked, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    prompts.expectMessage("The report could not be made:\n" + locked, MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "Transfer Report");
    // Both presses run inside one modalShownBy, so a preview from either one counts.
    EXPECT_FALSE(modalShownBy<frmPrintPreview>([&] {
        press(unmeasured.cmdPrint());
        press(transfers->cmdPrint());
    })) << "no report under an empty header";
    prompts.verifyDone();

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    for (QAbstractButton *print : {static_cast<QAbstractButton *>(&unmeasured.cmdPrint()),
                                   static_cast<QAbstractButton *>(&transfers->cmdPrint())}) {
        QString shown;
        whenModalAppears<frmPrintPreview>([&shown](frmPrintPreview &preview) {
            shown = preview.VSPrinter1().plainText();
            preview.close();
        });
        press(*print);
        // Either text is accepted, because the loop covers both windows.
        EXPECT_TRUE(shown.contains("Unmeasured design") || shown.contains("Transfer design"))
            << shown.toStdString();
    }
}

// Opened while another program holds the database locked, the window says over its list that
// the database is locked, rather than list no transfer; the first click in the list once the
// lock is gone lists the transfers, and Print works again.
TEST_F(ReportWindows, ATransferListTheLockKeptBackSaysSoAndShowsAtTheNextClick)
{
    measure(45000.4, 45000.5);
    measure(45010.4, 45010.5);
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    ScopedPrompter prompts;
    FileLockHolder otherProgram;
    // Locked before the window opens, so the constructor's read of the list is refused.
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    const auto window = shownTransferWindow();
    ListItemsView &list = window->ListView1();
    EXPECT_TRUE(window->listedDates().isEmpty());
    EXPECT_EQ(LockedReads::NoteOver(list),
              SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText())));
    EXPECT_FALSE(window->cmdPrint().isEnabled());

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    // A click at (5, 5) in the viewport retries the read that the lock kept back.
    UserEvents::click(list.viewport(), QPoint(5, 5));
    EXPECT_EQ(LockedReads::NoteOver(list), QString());
    EXPECT_EQ(window->listedDates(), (QList<double>{45010.5, 45000.5}));
    // As on a normal opening, the newest transfer is selected.
    EXPECT_EQ(list.list().selectedKeys(), QStringList{"T45010.5"});
    EXPECT_TRUE(window->cmdPrint().isEnabled());
}
