// The manual vibration input window on a real database, opened as its callers open it (the
// direction, UpdateControls, shown, UpdateData) and then used with the mouse and the keys.
#include "manualentry/forms/frmInputData.h"

#include "hierarchy/forms/direction_window_fixture.h"
#include "hierarchy/forms/frmBearing.h"
#include "hierarchy/forms/frmISO.h"
#include "platform/windows/forms_registry.h"
#include "reports/forms/modal_wait.h"
#include "shared/forms/frmCalendar.h"
#include "platform/vb/vbformat.h"
#include "shared/data_changes.h"
#include "support/qstring_printer.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "support/file_lock_holder.h"
#include "platform/sql/sql_connection.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first direction holds limits, two overall rows and an envelope row.
class InputDataTest : public DirectionWindowTest {
protected:
    // DataIDs of the three rows SetUp adds to the first direction; they stay 0 if the base SetUp
    // failed fatally.
    int overallRow = 0, otherRow = 0, envelopeRow = 0;
    // Guarded pointer: it turns null if the window is destroyed when closed, which is why the
    // close checks accept either a null pointer or a hidden window, and why deleting data() in
    // TearDown is harmless then, as deleting a null pointer does nothing.
    QPointer<frmInputData> window;
    // Measured at 10:20:30.5 on 2026-03-04: a stored time with a fraction of a second.
    const double measured = VB::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30, 500)));

    void SetUp() override
    {
        DirectionWindowTest::SetUp();
        // If the base fixture failed fatally there is no usable database, so no limits or rows are
        // written.
        if (HasFatalFailure())
            return;
        // OverallD of 11.123 has more digits than the two-decimal limit boxes show ("7.10"), so a
        // test that copies or leaves it untouched can tell whether it was rounded on its way
        // through a box.
        run("UPDATE Direction SET OverallW = 7.1, OverallD = 11.123, OverallWg = 1.5, OverallDg = 3,"
            " NarrowAL1 = 0.4, NarrowAL2 = 0.8 WHERE DirectionID = ?",
            {first});
        // Velocity 2 mm/s and BC 0.5 make the row the window opens on; the other row's 3 and 0.7
        // must stay apart from it.
        overallRow = addRow("Data", first, 2, 0.5);
        otherRow = addRow("Data", first, 3, 0.7);
        // The BC argument is ignored for envelope rows; only the 0.25 gE goes into the row.
        envelopeRow = addRow("EnvelopeData", first, 0.25, 0);
    }

    void TearDown() override
    {
        // The window is deleted even when a test failed part-way, and only then does verifyDone
        // fail on any expected prompt that was never shown.
        delete window.data();
        prompts.verifyDone();
    }

    // The fixture's directions, with RCollectBC and NarrowAL3 set as well.
    int addDirection(int point, const char *name) override
    {
        // Every direction starts with AlarmUnit 1 (shown as "mm/s RMS"), zero limits, RFmax 1000,
        // and RCollectBC and NarrowAL3 both 1, so tests can check that saves, pastes and
        // machine-wide applies leave these collection settings as they were.
        return insert("INSERT INTO Direction (PointID, Name, AlarmUnit, AlarmAverage, OverallW,"
                      " OverallD, OverallWg, OverallDg, NarrowAL1, NarrowAL2, RFmax, RSampleNos,"
                      " RCollectBC, NarrowAL3) VALUES (?, ?, 1, 50, 0, 0, 0, 0, 0, 0, 1000, 8, 1, 1)",
                      {point, QString::fromLatin1(name)});
    }

    // A row of 3 um, `velocity` mm/s and 1 g RMS (envelope rows: `velocity` gE) and BC `bc`.
    int addRow(const char *table, int direction, double velocity, double bc)
    {
        // Envelope rows hold only acceleration totals; each peak is the RMS times 1.4142, so 0.25
        // gE RMS gets a peak of about 0.354.
        if (QLatin1String(table) == QLatin1String("EnvelopeData"))
            return insert("INSERT INTO EnvelopeData (DirectionID, MeasDate, TransDate, TotalRMSA,"
                          " TotalPeakA) VALUES (?, ?, ?, ?, ?)",
                          {direction, measured, measured, velocity, velocity * 1.4142});
        // Displacement is stored in millimetres: 0.003 is the 3 um the window shows in um RMS,
        // with the peak again 1.4142 times the RMS.
        return insert("INSERT INTO Data (DirectionID, MeasDate, TransDate, TotalRMSD, TotalPeakD,"
                      " TotalRMSV, TotalPeakV, TotalRMSA, TotalPeakA, BC) VALUES (?, ?, ?, 0.003,"
                      " 0.0042, ?, ?, 1, 1.4142, ?)",
                      {direction, measured, measured, velocity, velocity * 1.4142, bc});
    }

    QString rowOf(const char *table, int dataId)
    {
        // The table name is spliced in as text; only the literals of these tests are passed.
        const auto rows = db->query(QStringLiteral("SELECT * FROM %1 WHERE DataID = ?")
                                        .arg(QLatin1String(table)),
                                    {dataId});
        // "none" stands for both a missing row and a failed query, which is what the deletion
        // checks compare against.
        if (!rows || rows->isEmpty())
            return QStringLiteral("none");
        // All of the row's columns are joined with '|', so a single string comparison shows
        // whether any column changed, including the fractional MeasDate.
        QStringList values;
        for (const QVariant &v : rows->rows.at(0))
            values << v.toString();
        return values.join(QLatin1Char('|'));
    }
    QString directionRow(int direction)
    {
        // Only used for directions the fixture created, so the first result row is taken without
        // an emptiness check.
        const auto rows = db->query(QStringLiteral("SELECT * FROM Direction WHERE DirectionID = ?"),
                                    {direction});
        QStringList values;
        for (const QVariant &v : rows->rows.at(0))
            values << v.toString();
        return values.join(QLatin1Char('|'));
    }
    QVariant dataColumn(int dataId, const char *name, const char *table = "Data")
    {
        // Column and table names are spliced into the text and the id is bound; the table defaults
        // to Data.
        return db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE DataID = ?")
                              .arg(QString::fromLatin1(name), QString::fromLatin1(table)),
                          {dataId});
    }
    // Reads the first column of the first row as an int, which is what the COUNT(*) queries here
    // need.
    int count(const char *sql) { return db->scalar(QString::fromLatin1(sql)).toInt(); }
    // As a caller opens it: the direction, its limits, shown, then the row.
    void openOn(int direction, int dataId, int kind)
    {
        // Calls are made in the order callers use: the direction first, then UpdateControls to
        // load its limits, then showing the window, and only then UpdateData to load the row. Kind
        // 1 opens a Data row and kind 3 an envelope row, as the tests below use them.
        window = new frmInputData(mainWindow);
        // A fatal assertion here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(window->setDirectionID(direction));
        window->UpdateControls();
        ASSERT_TRUE(WindowClicks::showWindow(window));
        ASSERT_TRUE(window->UpdateData(dataId, kind));
    }

    // The message of a store that the database, made read-only, refuses.
    void expectReadOnlyRefusal()
    {
        prompts.expectMessage(QStringLiteral("The database refused the change.\r\n\r\n"
                                             "attempt to write a readonly database Unable to fetch row"),
                              MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                              QStringLiteral("Input data for vibration points"));
    }

    // Static because it uses no fixture state; it asserts that the click reached the button.
    static void click(QAbstractButton *button) { ASSERT_TRUE(WindowClicks::click(button)); }

    void closeWindow()
    {
        // Settling lets the events posted by the close be handled before the test looks at the
        // pointer or the database.
        WindowClicks::closeWindow(window);
        UserEvents::settle();
    }
};

using InputDataWindowLock = InputDataTest;

TEST_F(InputDataTest, ViewingARowAndClosingWritesNothing)
{
    // Whole-row and whole-direction snapshots, so that viewing the window and then closing it can
    // be shown to change no column at all.
    const QString row = rowOf("Data", overallRow);
    const QString limits = directionRow(first);
    openOn(first, overallRow, 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Input data for vibration points"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("04-Mar-2026"));
    // The stored 10:20:30.5 is shown in 12-hour form without its half second.
    EXPECT_EQ(window->Text5->text(), QStringLiteral("10:20:30 AM"));
    // TotalRMSV 2 is shown as it is, since AlarmUnit 1 is velocity in mm/s RMS.
    EXPECT_EQ(window->Text2->text(), QStringLiteral("2"));
    EXPECT_EQ(window->Text3->text(), QStringLiteral("0.5"));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("mm/s RMS"));
    EXPECT_EQ(window->StatusPanel1->text(), QStringLiteral("P1\\M1\\1A\\H"));
    // Save is only enabled after an edit, and loading a row counts as no edit.
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_FALSE(window->PendingChanges());

    // Another row of the direction shown, then the window closed with its close box.
    ASSERT_TRUE(window->UpdateData(envelopeRow, 3));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("gE"));
    EXPECT_EQ(window->Text2->text(), QStringLiteral("0.25"));
    EXPECT_TRUE(window->Text3->isHidden());
    EXPECT_FALSE(window->cmdOK->isEnabled());
    closeWindow();
    EXPECT_TRUE(!window || !window->isVisible()) << "the window closed";
    EXPECT_EQ(rowOf("Data", overallRow), row) << "the time keeps its fraction of a second";
    EXPECT_EQ(directionRow(first), limits);
    // Nothing was stored, so no alarm-status update is queued.
    EXPECT_FALSE(alarmUpdatePending());
}

TEST_F(InputDataTest, AChangedValueIsSavedAloneAndTheAlarmStatusMarked)
{
    const QString other = rowOf("Data", otherRow);
    // Records each directionDataChanged emission with its arguments, so the check below can find
    // one carrying the first direction's id.
    QSignalSpy stored(&dataChanges(), &DataChanges::directionDataChanged);
    openOn(first, overallRow, 1);
    // Retyping counts as an edit, which enables Save; a successful save disables it again.
    UserEvents::retype(window->Text2, QStringLiteral("2.5"));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    click(window->cmdOK);
    EXPECT_FALSE(window->cmdOK->isEnabled());
    EXPECT_DOUBLE_EQ(dataColumn(overallRow, "TotalRMSV").toDouble(), 2.5);
    // What was not typed keeps its stored value: the date to its fraction, BC, the peak.
    EXPECT_DOUBLE_EQ(dataColumn(overallRow, "MeasDate").toDouble(), measured);
    // Compared as a float, the precision at which BC is checked in all of these tests.
    EXPECT_FLOAT_EQ(dataColumn(overallRow, "BC").toFloat(), 0.5f);
    // The peak stays 2 × 1.4142 even though the RMS is now 2.5: typing an RMS does not recompute
    // the peak.
    EXPECT_NEAR(dataColumn(overallRow, "TotalPeakV").toDouble(), 2 * 1.4142, 1e-5);
    EXPECT_EQ(rowOf("Data", otherRow), other);
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 7.1f) << "limits not typed stay";
    EXPECT_TRUE(alarmUpdatePending());
    EXPECT_TRUE(stored.contains(QVariantList{first}));

    // A new time of day and a bearing-condition value.
    UserEvents::retype(window->Text5, QStringLiteral("14:05:09"));
    UserEvents::retype(window->Text3, QStringLiteral("0,75"));
    click(window->cmdOK);
    const double day = VB::toDayNumber(QDateTime(QDate(2026, 3, 4), QTime(14, 5, 9)));
    // The tolerance of 1e-9 day is about 86 microseconds, far below half a second (about 5.8e-6
    // day), so this passes only if the old fraction was dropped and the new time stored exactly.
    EXPECT_NEAR(dataColumn(overallRow, "MeasDate").toDouble(), day, 1e-9);
    EXPECT_FLOAT_EQ(dataColumn(overallRow, "BC").toFloat(), 0.75f);
    EXPECT_DOUBLE_EQ(dataColumn(overallRow, "TotalRMSV").toDouble(), 2.5);
}

TEST_F(InputDataTest, AValueShownPeakToPeakInMicrometresIsStoredAsAnRmsInMillimetres)
{
    // AlarmUnit 2 with AlarmAverage 52 makes the window show displacement peak-to-peak in um.
    run("UPDATE Direction SET AlarmUnit = 2, AlarmAverage = 52 WHERE DirectionID = ?", {first});
    openOn(first, overallRow, 1);
    EXPECT_EQ(window->Label14->text(), QStringLiteral("um PP"));
    // 0.003 mm RMS is 3 um RMS, and 3 × 2 × 1.41421 = 8.48528 um peak-to-peak.
    EXPECT_EQ(window->Text2->text(), QStringLiteral("8.48528"));
    // Going the other way, 5.65685 / 2.82843 = 2 um RMS, which is stored as 0.002 mm; velocity is
    // not touched.
    UserEvents::retype(window->Text2, QStringLiteral("5.65685"));
    click(window->cmdOK);
    EXPECT_NEAR(dataColumn(overallRow, "TotalRMSD").toDouble(), 0.002, 1e-8);
    EXPECT_DOUBLE_EQ(dataColumn(overallRow, "TotalRMSV").toDouble(), 2);
}

TEST_F(InputDataTest, TheValueIsStoredInTheUnitItIsShownIn)
{
    openOn(first, overallRow, 1);
    // Not typed yet: the value follows the chosen unit.
    ASSERT_TRUE(WindowClicks::chooseItem(window->Combo1, 0));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("um RMS"));
    EXPECT_EQ(window->Text2->text(), QStringLiteral("3"));
    UserEvents::retype(window->Text2, QStringLiteral("6"));
    // Typed: it stays in its unit when another one is chosen.
    ASSERT_TRUE(WindowClicks::chooseItem(window->Combo1, 1));
    EXPECT_EQ(window->Text2->text(), QStringLiteral("6"));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("um RMS"));
    click(window->cmdOK);
    EXPECT_NEAR(dataColumn(overallRow, "TotalRMSD").toDouble(), 0.006, 1e-9);
    EXPECT_DOUBLE_EQ(dataColumn(overallRow, "TotalRMSV").toDouble(), 2);
    // Combo1 ends on index 1 here, and the stored AlarmUnit is still 1.
    EXPECT_EQ(column(first, "AlarmUnit").toInt(), 1);
}

TEST_F(InputDataTest, AddNewAddsOneRowWithThePlaceholdersAndKeepsTheRowShown)
{
    openOn(first, overallRow, 1);
    // Taken just before the click, so the new row's MeasDate can be compared against it.
    const double before = VB::now();
    click(window->Command4);
    // The two rows from SetUp plus the single new one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 3);
    const auto added = db->query(QStringLiteral(
        "SELECT DirectionID, MeasDate, TotalRMSD, TotalRMSV, TotalRMSA, BC, DR_FreqRange FROM Data "
        "WHERE DataID NOT IN (?, ?)"), {overallRow, otherRow});
    ASSERT_TRUE(added && added->size() == 1);
    const QVector<QVariant> &row = added->rows.at(0);
    EXPECT_EQ(row[0].toInt(), first);
    // Dates are day numbers, so 2.0 / 86400 allows two seconds between the clock read here and the
    // row's time.
    EXPECT_NEAR(row[1].toDouble(), before, 2.0 / 86400);
    // These values happen to equal the shown row's; the envelope check below tells placeholders
    // apart from copied values.
    EXPECT_NEAR(row[2].toDouble(), 0.003, 1e-9);
    EXPECT_DOUBLE_EQ(row[3].toDouble(), 2);
    EXPECT_DOUBLE_EQ(row[4].toDouble(), 1);
    EXPECT_DOUBLE_EQ(row[5].toDouble(), 0.5);
    EXPECT_EQ(row[6].toInt(), 1);
    // Adding a row also writes a single note for the machine.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NotePad"), 1) << "the machine has a note of the day";
    // The window keeps showing the row it had rather than moving to the new one, and with no edit
    // Save stays off.
    EXPECT_EQ(window->CurrentDataID(), overallRow);
    EXPECT_EQ(window->Text2->text(), QStringLiteral("2"));
    EXPECT_FALSE(window->cmdOK->isEnabled());

    // On an envelope row the new row is an envelope row.
    ASSERT_TRUE(window->UpdateData(envelopeRow, 3));
    click(window->Command4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM EnvelopeData"), 2);
    // The new envelope row has 0.5 gE, not the 0.25 of the row shown, so its value is a
    // placeholder rather than a copy.
    EXPECT_EQ(count("SELECT COUNT(*) FROM EnvelopeData WHERE TotalRMSA = 0.5"), 1);
}

TEST_F(InputDataTest, DelSelDeletesOnlyAfterYes)
{
    openOn(first, overallRow, 1);
    const QString question = QStringLiteral("Delete this measurement(s)?");
    // Answering No leaves the row in place; each press asks first.
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::No);
    click(window->Command5);
    prompts.verifyDone();
    EXPECT_NE(rowOf("Data", overallRow), QStringLiteral("none"));

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
    click(window->Command5);
    prompts.verifyDone();
    // Only the shown row is deleted, and the other row of the same direction stays.
    EXPECT_EQ(rowOf("Data", overallRow), QStringLiteral("none"));
    EXPECT_NE(rowOf("Data", otherRow), QStringLiteral("none"));
    // The window still shows the values of the row it has just deleted.
    EXPECT_EQ(window->Text2->text(), QStringLiteral("2")) << "the deleted row's values stay shown";
    EXPECT_TRUE(alarmUpdatePending());

    // A second press finds nothing to delete, and says so.
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Exclamation, 2, MsgResult::Yes);
    prompts.expectMessage(QStringLiteral("No records has been deleted"), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    // Both the question and the "No records" notice are queued before the press, because a single
    // click shows them one after the other.
    click(window->Command5);
    prompts.verifyDone();

    // A value typed for the deleted row has nowhere to go: the user is told, nothing is added.
    UserEvents::retype(window->Text2, QStringLiteral("9"));
    prompts.expectMessage(QStringLiteral("No data"), MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK);
    // Saving into the deleted row only reports "No data"; no row is added in its place, and the
    // edit is dropped, so Save is disabled again.
    click(window->cmdOK);
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 1);
    EXPECT_FALSE(window->cmdOK->isEnabled());
}

TEST_F(InputDataTest, LimitsAreStoredMetricAndGLimitsAreNeverConverted)
{
    // The body runs once in metric and once in imperial; at the end of each pass the direction is
    // reset so that both passes start from the same limits.
    for (const bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        useImperial(imperial);
        // The collection settings RFmax and NarrowAL3 are captured so a save can be shown not to
        // change them.
        const QString collection = column(first, "RFmax").toString() + column(first, "NarrowAL3").toString();
        openOn(first, overallRow, 1);
        // In imperial, 7.1 mm/s / 25.4 = 0.2795 inch/s, shown to four decimals; metric shows two.
        EXPECT_EQ(window->txtWarning->text(), imperial ? QStringLiteral("0.2795") : QStringLiteral("7.10"));
        EXPECT_EQ(window->txtWarningG->text(), QStringLiteral("1.50"));
        // 2 mm/s / 25.4 = 0.0787402 inch/s.
        EXPECT_EQ(window->Text2->text(), imperial ? QStringLiteral("0.0787402") : QStringLiteral("2"));
        EXPECT_EQ(window->Label14->text(), imperial ? QStringLiteral("inch/s RMS") : QStringLiteral("mm/s RMS"));
        UserEvents::retype(window->txtDanger, QStringLiteral("0.5"));
        UserEvents::retype(window->txtWarningG, QStringLiteral("2"));
        UserEvents::retype(window->txtD_EN, QStringLiteral("1.25"));
        click(window->cmdOK);
        // A danger typed as 0.5 inch/s is stored in metric as 0.5 × 25.4 = 12.7 mm/s; in metric it
        // is stored as typed.
        EXPECT_FLOAT_EQ(column(first, "OverallD").toFloat(), imperial ? 12.7f : 0.5f);
        // An untouched warning keeps 7.1, where converting the shown 0.2795 back would give
        // 7.0993.
        EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 7.1f) << "an untouched limit stays exact";
        // The g limit and txtD_EN's NarrowAL2 are stored as typed in both systems.
        EXPECT_FLOAT_EQ(column(first, "OverallWg").toFloat(), 2.0f);
        EXPECT_FLOAT_EQ(column(first, "NarrowAL2").toFloat(), 1.25f);
        EXPECT_EQ(column(first, "RFmax").toString() + column(first, "NarrowAL3").toString(), collection);
        EXPECT_DOUBLE_EQ(dataColumn(overallRow, "TotalRMSV").toDouble(), 2) << "the value was not typed";

        // Acceleration: the overall limits are in g in either system.
        ASSERT_TRUE(WindowClicks::chooseItem(window->Combo1, 2));
        EXPECT_EQ(window->Label3[2]->text(), QStringLiteral("g RMS"));
        EXPECT_EQ(window->txtWarning->text(), QStringLiteral("7.10"));
        UserEvents::retype(window->txtDanger, QStringLiteral("3"));
        click(window->cmdOK);
        EXPECT_EQ(column(first, "AlarmUnit").toInt(), 3);
        EXPECT_FLOAT_EQ(column(first, "OverallD").toFloat(), 3.0f);
        EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 7.1f);
        EXPECT_TRUE(alarmUpdatePending());
        closeWindow();
        // This puts back what the pass changed, so the imperial pass starts from the same state as
        // the metric one.
        run("UPDATE Direction SET AlarmUnit = 1, OverallD = 11.123, OverallWg = 1.5, NarrowAL2 = 0.8"
            " WHERE DirectionID = ?",
            {first});
    }
}

TEST_F(InputDataTest, LimitsCopiedFromOneDirectionArePastedIntoAnother)
{
    openOn(first, overallRow, 1);
    // Paste stays disabled until something has been copied in this window.
    EXPECT_FALSE(window->cmdPaste->isEnabled()) << "nothing copied yet";
    UserEvents::retype(window->txtDanger, QStringLiteral("12"));
    // The copy includes the typed danger of 12 along with the stored limits.
    click(window->cmdCopy);
    EXPECT_TRUE(window->cmdPaste->isEnabled());
    // The caller moves the window to another direction: the typed limit is stored first.
    ASSERT_TRUE(window->setDirectionID(second));
    EXPECT_FLOAT_EQ(column(first, "OverallD").toFloat(), 12.0f);
    window->UpdateControls();
    // The second direction's zero limits appear once UpdateControls has run.
    EXPECT_EQ(window->txtWarning->text(), QStringLiteral("0.00"));
    const QString collection = column(second, "RFmax").toString() + column(second, "RCollectBC").toString();

    // Pasting fills the boxes and counts as an edit, but stores nothing until Save.
    click(window->cmdPaste);
    EXPECT_EQ(window->txtWarning->text(), QStringLiteral("7.10"));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 0.0f) << "nothing stored before a save";
    click(window->cmdOK);
    // After the save, each of these alarm fields of the second direction equals the first's,
    // including the 12 that was typed before copying.
    for (const char *field : {"AlarmUnit", "AlarmAverage", "OverallW", "OverallD", "OverallWg",
                              "OverallDg", "NarrowAL1", "NarrowAL2"})
        EXPECT_FLOAT_EQ(column(second, field).toFloat(), column(first, field).toFloat()) << field;
    // The paste leaves the second direction's collection settings alone, and a third direction is
    // not touched.
    EXPECT_EQ(column(second, "RFmax").toString() + column(second, "RCollectBC").toString(), collection);
    EXPECT_FLOAT_EQ(column(third, "OverallW").toFloat(), 0.0f);
}

TEST_F(InputDataTest, ApplyToTheMachineWritesEveryDirectionOfItAndNoOther)
{
    openOn(first, overallRow, 1);
    const QString question = QStringLiteral(
        "Old alarm settings for this machine will be changed\r\n\r\nWill you continue?");
    // Answering No to the question changes no direction and queues no alarm update.
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::No);
    click(window->Command3);
    prompts.verifyDone();
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 0.0f);
    EXPECT_FALSE(alarmUpdatePending());

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
    click(window->Command3);
    prompts.verifyDone();
    // Yes writes the first direction's limits to every direction of the machine, the first
    // included; RFmax was already 1000 everywhere and stays so.
    for (const int direction : {first, second, third}) {
        EXPECT_FLOAT_EQ(column(direction, "OverallW").toFloat(), 7.1f) << direction;
        EXPECT_FLOAT_EQ(column(direction, "OverallD").toFloat(), 11.123f) << direction;
        EXPECT_FLOAT_EQ(column(direction, "NarrowAL2").toFloat(), 0.8f) << direction;
        EXPECT_FLOAT_EQ(column(direction, "RFmax").toFloat(), 1000.0f) << direction;
    }
    // A direction outside this machine keeps its zero limit.
    EXPECT_FLOAT_EQ(column(elsewhere, "OverallW").toFloat(), 0.0f);
    EXPECT_TRUE(alarmUpdatePending());
    // Save is disabled after the apply.
    EXPECT_FALSE(window->cmdOK->isEnabled());
}

TEST_F(InputDataTest, ARefusedWriteIsToldAndNothingIsHalfWritten)
{
    const QString row = rowOf("Data", overallRow);
    const QString limits = directionRow(first);
    // The refused-alarm record is captured too, so the check below can show it gains nothing from
    // a refused save.
    const QString record = RefusedAlarmMark::rowsOf(*db);
    openOn(first, overallRow, 1);
    UserEvents::retype(window->Text2, QStringLiteral("4"));
    // A row value and a limit are both pending, so the refusal must leave both the Data row and
    // the Direction row unchanged.
    UserEvents::retype(window->txtWarning, QStringLiteral("5"));

    // With query_only on, every write is refused, and each store the window attempts shows the
    // read-only message.
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA query_only = ON")));
    expectReadOnlyRefusal();
    click(window->cmdOK);
    prompts.verifyDone();
    // Nor Add new: refused, told, nothing added.
    expectReadOnlyRefusal();
    click(window->Command4);
    prompts.verifyDone();
    // The caller cannot move the window to another direction or row while its edits are not
    // stored: they would be stored for the wrong one.
    for (int attempt = 0; attempt < 2; ++attempt)
        expectReadOnlyRefusal();
    EXPECT_FALSE(window->setDirectionID(second));
    EXPECT_FALSE(window->UpdateData(otherRow, 1));
    prompts.verifyDone();
    EXPECT_EQ(window->DirectionID(), first);
    EXPECT_EQ(window->CurrentDataID(), overallRow);
    EXPECT_EQ(window->txtWarning->text(), QStringLiteral("5"));
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA query_only = OFF")));
    // The refused attempts have left no partial writes in the row, the limits, the record, the row
    // count or the notes.
    EXPECT_EQ(rowOf("Data", overallRow), row);
    EXPECT_EQ(directionRow(first), limits);
    EXPECT_EQ(RefusedAlarmMark::rowsOf(*db), record);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NotePad"), 0);
    // The edits stay pending, and a second Save stores them.
    EXPECT_TRUE(window->cmdOK->isEnabled());
    click(window->cmdOK);
    EXPECT_DOUBLE_EQ(dataColumn(overallRow, "TotalRMSV").toDouble(), 4);
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 5.0f);
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 0.0f);
}

TEST_F(InputDataTest, AValueThatIsNoNumberIsNamedAndKeepsTheWindowOpen)
{
    const QString row = rowOf("Data", overallRow);
    openOn(first, overallRow, 1);
    // An unparsable BC and a valid limit are typed together; the refusal of the BC also keeps the
    // limit from being stored.
    UserEvents::retype(window->Text3, QStringLiteral("0.5x"));
    UserEvents::retype(window->txtWarning, QStringLiteral("5"));
    const QString told = QStringLiteral("BC value: \"0.5x\" is not a number.");
    prompts.expectMessage(told, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    // The message names the box's caption and what was typed, and focus returns to that box.
    click(window->cmdOK);
    prompts.verifyDone();
    EXPECT_TRUE(window->Text3->hasFocus());
    prompts.expectMessage(told, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    // Closing with the close box attempts the same save, shows the same message and keeps the
    // window open.
    closeWindow();
    prompts.verifyDone();
    ASSERT_TRUE(window) << "the window stays open with what was typed";
    EXPECT_EQ(rowOf("Data", overallRow), row);
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 7.1f);

    // A date that cannot be read is named too.
    UserEvents::retype(window->Text3, QStringLiteral("0.6"));
    // 31 February does not exist, so the date is refused with its own message and nothing is
    // stored.
    UserEvents::retype(window->Text1, QStringLiteral("31-Feb-2026"));
    prompts.expectMessage(QStringLiteral("Date: \"31-Feb-2026\" - Invalid date"), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    click(window->cmdOK);
    prompts.verifyDone();
    EXPECT_EQ(rowOf("Data", overallRow), row);
}

TEST_F(InputDataTest, IdsThatAreNoWholeNumbersShowNothing)
{
    openOn(first, overallRow, 1);
    // Text that is not a whole number is refused without any prompt, as is kind 4; the refused
    // calls change neither the direction nor the row.
    EXPECT_FALSE(window->UpdateData(QStringLiteral("1 OR 1=1"), 1));
    EXPECT_FALSE(window->UpdateData(overallRow, 4));
    EXPECT_FALSE(window->setDirectionID(QStringLiteral("2; DELETE FROM Data")));
    EXPECT_EQ(window->DirectionID(), first);
    EXPECT_EQ(window->CurrentDataID(), overallRow);
    // The id of a row as numeric text is taken.
    ASSERT_TRUE(window->UpdateData(QString::number(otherRow), 2));
    EXPECT_EQ(window->Text2->text(), QStringLiteral("3"));
    EXPECT_EQ(window->Text3->text(), QStringLiteral("0.7"));
    prompts.expectMessage(QStringLiteral("No data"), MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK);
    // A whole-number id with no row behind it reports "No data", returns false and leaves the
    // previous values on show.
    EXPECT_FALSE(window->UpdateData(otherRow + 1000, 1));
    EXPECT_EQ(window->Text2->text(), QStringLiteral("3"));
}

TEST_F(InputDataTest, AWindowWithoutDirectionShowsVelocityRmsZerosAndAddsNothing)
{
    for (const bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        useImperial(imperial);
        // No setDirectionID or UpdateData call: the window is shown with no direction at all.
        window = new frmInputData(mainWindow);
        ASSERT_TRUE(WindowClicks::showWindow(window));
        // The defaults are velocity RMS in the system's velocity unit, with zeros at two decimals
        // (four for imperial velocity).
        EXPECT_EQ(window->Combo1->currentText(), imperial ? QStringLiteral("inch/s") : QStringLiteral("mm/s"));
        EXPECT_EQ(window->Combo2->currentText(), QStringLiteral("RMS"));
        EXPECT_EQ(window->txtWarning->text(), imperial ? QStringLiteral("0.0000") : QStringLiteral("0.00"));
        EXPECT_EQ(window->txtDangerG->text(), QStringLiteral("0.00"));
        // In C++ this literal is three backslashes, the separators of a path whose parts are all
        // empty.
        EXPECT_EQ(window->StatusPanel1->text(), QStringLiteral("\\\\\\"));
        EXPECT_EQ(window->Text2->text(), QStringLiteral("0"));
        EXPECT_FALSE(window->cmdOK->isEnabled());
        // No row shown: Add new and Del sel have nothing to work on, and ask nothing.
        click(window->Command4);
        click(window->Command5);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Data"), 2);
        EXPECT_FALSE(alarmUpdatePending());
        // Deleted inside the loop so the imperial pass gets a fresh window; the guarded pointer is
        // then null for TearDown.
        delete window.data();
    }
}

TEST_F(InputDataTest, TheBearingChartGetsTheShaftSpeedAndOnlyTheLimitsHandedToIt)
{
    // 25 revolutions per second: 1500 RPM.
    run("UPDATE Machine SET ValueRPM = 25 WHERE MachineID = ?", {machine});
    // Coefficient 1 and reference 0 for every point, so the speed handed over comes straight from
    // the machine.
    run("UPDATE Point SET PointSpeedCoef = 1, PointSpeedRef = 0");
    openOn(first, overallRow, 1);
    // A warning above the danger is not handed over and not taken back.
    UserEvents::retype(window->txtWarningG, QStringLiteral("5"));
    UserEvents::retype(window->txtDangerG, QStringLiteral("3"));
    double war = -1, dang = -1;
    // The handler runs while the chart is open modally, and the click below returns only after the
    // handler has closed it.
    whenModalAppears<frmBearing>([&](frmBearing &chart) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
        // 25 revolutions per second × 60 = 1500.
        EXPECT_DOUBLE_EQ(chart.SpeedRef, 1500);
        war = chart.War;
        dang = chart.Dang;
        // The danger set by the chart comes back rounded to two decimals as 4.26, and that rounded
        // value is what Save stores.
        chart.Dang = 4.257;
        WindowClicks::closeWindow(&chart);
    });
    click(window->Command2);
    EXPECT_DOUBLE_EQ(war, 0);
    EXPECT_DOUBLE_EQ(dang, 3);
    EXPECT_EQ(window->txtWarningG->text(), QStringLiteral("5.00"));
    EXPECT_EQ(window->txtDangerG->text(), QStringLiteral("4.26"));

    // The severity chart opens beside the window and hands nothing back.
    click(window->Command1);
    // The severity chart is not modal; it is found among the loaded windows by name and deleted by
    // the test.
    QPointer<frmISO> iso = Forms::firstLoaded<frmISO>(QStringLiteral("frmISO"));
    ASSERT_TRUE(iso);
    EXPECT_TRUE(iso->isVisible());
    delete iso.data();
    click(window->cmdOK);
    EXPECT_FLOAT_EQ(column(first, "OverallWg").toFloat(), 5.0f);
    EXPECT_FLOAT_EQ(column(first, "OverallDg").toFloat(), 4.26f);
}

TEST_F(InputDataTest, ADayChosenInTheCalendarIsStoredWithTheTimeOfTheRow)
{
    openOn(first, overallRow, 1);
    whenModalAppears<frmCalendar>([](frmCalendar &calendar) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
        // The calendar opens on the row's date.
        EXPECT_EQ(calendar.MonthView1->selectedDate(), QDate(2026, 3, 4));
        auto *days = calendar.MonthView1->findChild<QAbstractItemView *>();
        ASSERT_TRUE(days);
        // Right arrow moves the selection to the next day and Return accepts it.
        QTest::keyClick(days, Qt::Key_Right);
        QTest::keyClick(days, Qt::Key_Return);
    });
    click(window->cmdCalendar1);
    EXPECT_EQ(window->Text1->text(), QStringLiteral("05-Mar-2026"));
    EXPECT_TRUE(window->cmdOK->isEnabled());
    click(window->cmdOK);
    // The row's time without its half second: at the 1e-9 day tolerance the 10:20:30.5 would not
    // match, so the stored time has lost its fraction.
    const double day = VB::toDayNumber(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
    EXPECT_NEAR(dataColumn(overallRow, "MeasDate").toDouble(), day, 1e-9);
}

} // namespace

// Another program holds the database locked while the window moves from the first direction
// to the second: the window shows no limits (none of the first direction's, no zeros), says why
// in its status line, takes no edit and stores nothing; the user's next click after the lock
// reads the second direction's limits, and a save then stores what was read or typed.
TEST_F(InputDataWindowLock, LimitsThatWereNotReadAreNotShownOrStored)
{
    // The second direction gets nonzero limits, so neither a leftover of the first direction's
    // limits nor zeros could pass for them.
    run("UPDATE Direction SET OverallW = 2, OverallD = 3, OverallWg = 0.25, OverallDg = 0.5,"
        " NarrowAL1 = 0.1, NarrowAL2 = 0.2 WHERE DirectionID = ?",
        {second});
    openOn(first, overallRow, 1);
    ASSERT_EQ(window->txtWarning->text(), QStringLiteral("7.10"));
    const QString firstRow = directionRow(first), secondRow = directionRow(second);
    const QString dataRow = rowOf("Data", overallRow);

    // With a 50 ms busy timeout, reads refused by the lock fail quickly instead of waiting.
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    // An empty string from lockDatabase means the lock was taken.
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
    // Moving the direction still succeeds, as there is no pending edit to store; the failure shows
    // when UpdateControls reads the limits.
    ASSERT_TRUE(window->setDirectionID(second));
    window->UpdateControls();
    const auto expectUnread = [&] {
        EXPECT_EQ(window->unreadReason(), locked);
        EXPECT_EQ(window->StatusPanel1->text(), locked);
        for (QLineEdit *box : {window->txtWarning, window->txtDanger, window->txtWarningG,
                               window->txtDangerG, window->Text2, window->Text3})
            EXPECT_FALSE(box->isEnabled());
        // Every box listed here must be empty while unread; txtDangerG is left out of this check
        // but is among the boxes that must be disabled.
        for (QLineEdit *box : {window->txtWarning, window->txtDanger, window->txtWarningG,
                               window->Text2, window->Text3})
            EXPECT_EQ(box->text(), QString()) << "nothing of the first direction, no zeros";
        for (QWidget *button : std::initializer_list<QWidget *>{
                 window->cmdOK, window->Command3, window->cmdCopy, window->cmdPaste,
                 window->Command4, window->Command5})
            EXPECT_FALSE(button->isEnabled());
    };
    expectUnread();
    // A click on the window makes it try to read again; the lock still refuses, and the unread
    // state is unchanged.
    UserEvents::click(window, QPoint(2, 2));
    expectUnread();   // read again, refused again
    WindowClicks::closeWindow(window);
    EXPECT_TRUE(!window || !window->isVisible()) << "it closes without storing";
    ASSERT_TRUE(otherProgram.release());
    EXPECT_EQ(directionRow(first), firstRow);
    EXPECT_EQ(directionRow(second), secondRow);
    EXPECT_EQ(rowOf("Data", overallRow), dataRow);
}

TEST_F(InputDataWindowLock, TheNextActionAfterTheLockReadsAndASaveStoresOnlyWhatWasTyped)
{
    run("UPDATE Direction SET OverallW = 2, OverallD = 3 WHERE DirectionID = ?", {second});
    openOn(first, overallRow, 1);
    const QString firstRow = directionRow(first);
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    ASSERT_TRUE(window->setDirectionID(second));
    window->UpdateControls();
    // The read failed, so there is a reason on record to be cleared by the next read.
    ASSERT_FALSE(window->unreadReason().isEmpty());
    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();

    // The first click after the lock is released reads the second direction's limits and clears
    // the reason.
    UserEvents::click(window, QPoint(2, 2));
    EXPECT_EQ(window->unreadReason(), QString());
    EXPECT_EQ(window->StatusPanel1->text(), QStringLiteral("P1\\M1\\1A\\V"));
    EXPECT_EQ(window->txtWarning->text(), QStringLiteral("2.00"));
    EXPECT_EQ(window->txtDanger->text(), QStringLiteral("3.00"));
    EXPECT_TRUE(window->txtWarning->isEnabled());
    // No row of the second direction has been loaded, so the value box stays empty.
    EXPECT_EQ(window->Text2->text(), QString()) << "the first direction's row is not this one's";

    const QString before = directionRow(second);
    UserEvents::retype(window->txtWarning, QStringLiteral("2.5"));
    click(window->cmdOK);
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 2.5f);
    // Every other column as it was: with the typed limit put back, the row is the one read.
    run("UPDATE Direction SET OverallW = 2 WHERE DirectionID = ?", {second});
    EXPECT_EQ(directionRow(second), before);
    EXPECT_EQ(directionRow(first), firstRow);
}

// A row asked for while another program holds the database locked is not read: the window says
// so in its status line rather than as a refused change, shows no row's values and takes no
// edit; the user's next click after the lock reads the limits and that row, and a save stores
// what was typed into that row alone.
TEST_F(InputDataWindowLock, ARowThatWasNotReadIsReadAtTheNextAction)
{
    openOn(first, overallRow, 1);
    const QString shownRow = rowOf("Data", overallRow), limits = directionRow(first);
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));

    // A row asked for under the lock is not loaded; the status line ends with the lock text, and
    // the values of the previous row are cleared and disabled.
    EXPECT_FALSE(window->UpdateData(otherRow, 1));
    EXPECT_EQ(window->unreadReason(), locked);
    EXPECT_TRUE(window->StatusPanel1->text().endsWith(locked));
    EXPECT_EQ(window->Text2->text(), QString()) << "not the row shown before";
    EXPECT_FALSE(window->Text2->isEnabled());
    EXPECT_FALSE(window->cmdOK->isEnabled());

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    // The next click reads both the limits and the row that was asked for, not the one shown
    // before the lock.
    UserEvents::click(window, QPoint(2, 2));
    EXPECT_EQ(window->unreadReason(), QString());
    EXPECT_EQ(window->StatusPanel1->text(), QStringLiteral("P1\\M1\\1A\\H"));
    EXPECT_EQ(window->CurrentDataID(), otherRow);
    EXPECT_EQ(window->Text2->text(), QStringLiteral("3"));
    EXPECT_EQ(window->Text3->text(), QStringLiteral("0.7"));
    EXPECT_EQ(window->txtWarning->text(), QStringLiteral("7.10"));
    UserEvents::retype(window->Text2, QStringLiteral("3.5"));
    click(window->cmdOK);
    // Only the typed RMS of the newly read row is stored; its BC and the earlier row stay as they
    // were.
    EXPECT_DOUBLE_EQ(dataColumn(otherRow, "TotalRMSV").toDouble(), 3.5);
    EXPECT_FLOAT_EQ(dataColumn(otherRow, "BC").toFloat(), 0.7f);
    EXPECT_EQ(rowOf("Data", overallRow), shownRow);
    EXPECT_EQ(directionRow(first), limits);
}
