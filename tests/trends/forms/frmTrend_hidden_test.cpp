#include "trends/forms/frmTrend.h"

#include "measurements/alarm_status.h"
#include "measurements/line_amplitude_image.h"
#include "measurements/measurement_fixture.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/settings.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shared/units.h"
#include "support/day_note_failures.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/refused_alarm_mark.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "wait_noting_connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <optional>
#include <gtest/gtest.h>

namespace {

constexpr int NewButton = 0, SaveButton = 1, DateBox = 2, TimeBox = 3, DeleteButton = 4;
const double Day = 45000;   // 2023-03-15

class HiddenTrendWindow : public MeasurementFixture {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    ScopedPrompter prompts;
    QPointer<frmTrend> w;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        openAsMainConnection();
        globals().HiddenEditMode = true;
        // Velocity RMS, metric, without limits.
        setLimits(directionId, 0, 0, 0, 0, 0, 0, 1, 50);
    }
    void TearDown() override
    {
        if (w)
            w->close();
        delete w;
        QCoreApplication::processEvents();
    }

    void open(QSize size = {1200, 500})
    {
        w = Trends::OpenTrendWindow(nullptr, directionId);
        ASSERT_TRUE(w);
        w->resize(size);
        ASSERT_TRUE(WindowClicks::showWindow(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->Desenare(0);
    }
    QPushButton *button(int index) { return qobject_cast<QPushButton *>(w->hiddenModeControl(index)); }
    QLineEdit *box(int index) { return qobject_cast<QLineEdit *>(w->hiddenModeControl(index)); }
    void clickBox(QLineEdit *edit) { QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center()); }
    // Replaces the text of a box as the user does: a click into it, select all, type.
    void retype(QLineEdit *edit, const QString &text)
    {
        clickBox(edit);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    void showMeasure(int measure)
    {
        QAction *action = w->toolbar()->actions().at(measure - 1);
        auto *tool = qobject_cast<QToolButton *>(w->toolbar()->widgetForAction(action));
        ASSERT_TRUE(tool);
        ASSERT_TRUE(WindowClicks::click(tool));
    }
    int rows(const QString &table)
    {
        return value("SELECT COUNT(*) FROM " + table + " WHERE DirectionID = ?", {directionId}).toInt();
    }
    bool marked()
    {
        const auto status = modONLINE::ReadAlarmStatus(*db);
        return !status || status->FlagMustUpdate;
    }
    QByteArray specData(int dataId) { return value("SELECT SpecData FROM Data WHERE DataID = ?", {dataId}).toByteArray(); }
};

TEST_F(HiddenTrendWindow, NewAddsATestMeasurementToAnEmptyDirection)
{
    open();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(w->hiddenModeControl(i)->isVisible()) << i;
    auto *modeLabel = w->findChild<QLabel *>("lblHiddenMode");
    ASSERT_TRUE(modeLabel);
    EXPECT_TRUE(modeLabel->isVisible());
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));

    ASSERT_TRUE(WindowClicks::click(button(NewButton)));
    ASSERT_TRUE(w->TrendLoaded());
    const TrendData &data = w->trendState().data;
    ASSERT_EQ(data.OverallCount, 1);
    EXPECT_FLOAT_EQ(data.OverallTrend[1].Value, 1.0f);
    EXPECT_FLOAT_EQ(data.BCTrend[1].Value, 0.25f);
    ASSERT_EQ(data.EnvelopeCount, 1);
    EXPECT_FLOAT_EQ(data.EnvelopeTrend[1].Value, 0.15f);
    EXPECT_EQ(std::floor(data.OverallTrend[1].MeasDate), VB::today());
    EXPECT_TRUE(marked());
    EXPECT_EQ(w->MachineID(), machineId);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = ?", {machineId, VB::today()})
                  .toInt(),
              1);

    // The lines table shows the five strongest default lines, in Hz.
    const TrendSpectrum::TableLayout &table = w->lastTable();
    ASSERT_TRUE(table.hasRows);
    const char *amplitudes[] = {"0.9000", "0.8000", "0.7000", "0.6000", "0.5000"};
    const char *frequencies[] = {"25.00", "50.00", "75.00", "100.00", "125.00"};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(w->amplitudeBox(k)->text(), amplitudes[k - 1]) << k;
        EXPECT_EQ(w->frequencyBox(k)->text(), frequencies[k - 1]) << k;
    }
}

TEST_F(HiddenTrendWindow, TypedLinesAreStoredInHz)
{
    struct Case {
        const char *cpmSetting;
        const char *typed;
        float storedHz;
    };
    const Case cases[] = {{"1", "1500", 25}, {"1", "0", 1}, {"0", "25", 25}, {"0", "x", 25}};
    const int dataId = addData(directionId, {Day, 2.0f, 0.5f});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cpmSetting) + " " + c.typed);
        storeLines(dataId, {2, 100, 1, 50});
        Settings::SaveSetting("Tavrel", "Settings", "CPM", c.cpmSetting);
        open();
        EXPECT_FALSE(button(SaveButton)->isEnabled());
        retype(w->frequencyBox(2), c.typed);
        EXPECT_TRUE(button(SaveButton)->isEnabled());
        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        const QByteArray image = specData(dataId);
        ASSERT_EQ(image.size(), 80);
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 0), 2);
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 1), 100);
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 2), 1);
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 3), c.storedHz);
        // Untouched rows are stored as amplitude 0 at 1 Hz.
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 18), 0);
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 19), 1);
        w->close();
        delete w;
    }
}

TEST_F(HiddenTrendWindow, ASavedLineShowsItsNewShareAtOnceAndSaveWaitsForTheNextEdit)
{
    // Two measurements with a total of 2 mm/s; the cursor on the older one, whose strongest
    // line of 1 mm/s is a quarter of the energy.
    const int older = addData(directionId, {Day, 2.0f, 0.5f});
    const int newer = addData(directionId, {Day + 1, 2.0f, 0.5f});
    storeLines(older, {1, 100, 0.5f, 50});
    storeLines(newer, {1, 100});
    open();
    QTest::keyClick(w, Qt::Key_Left);
    ASSERT_EQ(w->CursorDataID(), older);
    ASSERT_TRUE(w->lastTable().hasRows);
    EXPECT_EQ(w->lastTable().rows[0].share, "25.0");

    retype(w->amplitudeBox(1), "1.2");
    EXPECT_TRUE(button(SaveButton)->isEnabled());
    ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
    EXPECT_NEAR(modDatabase::SpectrumLine(specData(older), 0), 1.2, 1e-5);
    // The table shows the stored line with its share, under the cursor where it was.
    EXPECT_EQ(w->CursorDataID(), older);
    EXPECT_EQ(w->lastTable().rows[0].share, "36.0");
    EXPECT_EQ(w->lastTable().rows[1].share, "6.3");
    EXPECT_FALSE(button(SaveButton)->isEnabled());
}

TEST_F(HiddenTrendWindow, SavingKeepsWhatWasNotEdited)
{
    // Whatever the display unit, a save without an edit stores what was there: the shown values
    // go back to velocity RMS, a full spectrum and the acceleration and displacement totals stay.
    struct Case {
        const char *name;
        int alarmUnit;
        int detector;
        const char *unitSetting;
    };
    const Case cases[] = {{"mm/s peak", 1, 51, "0"},
                          {"inch/s RMS", 1, 50, "1"},
                          {"g RMS", 3, 50, "0"},
                          {"um peak-to-peak", 2, 52, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings::SaveSetting("Tavrel", "Settings", "Unit", c.unitSetting);
        setLimits(directionId, 0, 0, 0, 0, 0, 0, c.alarmUnit, c.detector);
        run("DELETE FROM Data");
        const int dataId = addData(directionId, {Day + 0.5, 2.0f, 0.5f});
        QVector<float> spectrum(400, 0.25f);
        run("UPDATE Data SET SpecData = ?, NoLines = 400, BandWidth = 2.5, TotalRMSA = 0.3, "
            "TotalPeakA = 0.4 WHERE DataID = ?",
            {modDatabase::SpectrumImage(spectrum), dataId});
        const QByteArray before = specData(dataId);
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        open();

        clickBox(box(TimeBox));
        EXPECT_TRUE(button(SaveButton)->isEnabled());
        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        const auto stored = [&](const char *column) {
            return value(QStringLiteral("SELECT %1 FROM Data WHERE DataID = ?").arg(column), {dataId}).toDouble();
        };
        EXPECT_NEAR(stored("TotalRMSV"), 2.0, 1e-5);
        EXPECT_NEAR(stored("TotalPeakV"), 2 * std::sqrt(2.0), 1e-5);
        EXPECT_NEAR(stored("TotalRMSA"), 0.3, 1e-6);
        EXPECT_NEAR(stored("TotalPeakA"), 0.4, 1e-6);
        EXPECT_NEAR(stored("TotalRMSD"), 0.01, 1e-6);
        EXPECT_NEAR(stored("TotalPeakD"), 0.014, 1e-6);
        EXPECT_EQ(specData(dataId), before);
        EXPECT_TRUE(marked());

        // A lines image is rewritten from the boxes, its amplitudes back in mm/s RMS.
        storeLines(dataId, {3, 100});
        w->RefreshTREND();
        clickBox(box(TimeBox));
        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        const QByteArray image = specData(dataId);
        ASSERT_EQ(image.size(), 80);
        EXPECT_NEAR(modDatabase::SpectrumLine(image, 0), 3, 0.01);
        EXPECT_FLOAT_EQ(modDatabase::SpectrumLine(image, 1), 100);
        w->close();
        delete w;
    }
}

TEST_F(HiddenTrendWindow, AClickIntoTheDateMakesTheSaveMoveTheMeasurement)
{
    const int older = addData(directionId, {Day, 1.0f, 0.5f});
    const int newer = addData(directionId, {Day + 1, 2.0f, 0.5f});
    open();
    ASSERT_EQ(w->CursorDataID(), newer);
    // Another window of the direction follows the stored change.
    QPointer<frmTrend> other = Trends::OpenTrendWindow(nullptr, directionId);
    ASSERT_TRUE(other);

    // Typing into the date box reached by the keyboard neither enables the save nor counts as
    // a date edit.
    box(DateBox)->setFocus();
    QTest::keyClick(box(DateBox), Qt::Key_End);
    QTest::keyClicks(box(DateBox), "x");
    EXPECT_FALSE(button(SaveButton)->isEnabled());

    retype(box(DateBox), VB::formatDate(Day - 3, "Short Date"));
    retype(box(TimeBox), "08:30:00");
    EXPECT_TRUE(button(SaveButton)->isEnabled());
    ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
    EXPECT_DOUBLE_EQ(value("SELECT MeasDate FROM Data WHERE DataID = ?", {newer}).toDouble(), Day - 3 + 8.5 / 24);
    // The trend was read again: the moved measurement is now the oldest, and its day has a note.
    EXPECT_EQ(w->trendState().data.OverallTrend[1].DataID, newer);
    EXPECT_EQ(w->trendState().data.OverallTrend[2].DataID, older);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(other->trendState().data.OverallTrend[1].DataID, newer);
    other->close();
    delete other;
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(value("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = ?", {machineId, Day - 3})
                  .toInt(),
              1);

    // A date that is none is not saved; the box gets the focus.
    retype(box(DateBox), "soon");
    ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
    EXPECT_TRUE(box(DateBox)->hasFocus());
    EXPECT_DOUBLE_EQ(value("SELECT MeasDate FROM Data WHERE DataID = ?", {older}).toDouble(), Day);
}

// A measurement moved to a new day takes the day's note of its machine with it. A note that could
// not be made (its machine or day not read, their table gone, or another program's lock) moves
// nothing: the window says why, at the cost of one wait under the lock, and keeps the typed date
// and Save; the next Save, once the database takes it, moves the measurement and makes the note.
TEST_F(HiddenTrendWindow, ANewDateWhoseNoteCannotBeMadeMovesNothingAndSaysWhy)
{
    const int older = addData(directionId, {Day, 1.0f, 0.5f});
    const int newer = addData(directionId, {Day + 1, 2.0f, 0.5f});
    const double moved = Day - 3 + 8.5 / 24;
    const auto notesOfTheDay = [this] {
        return value("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = ?", {machineId, Day - 3})
            .toInt();
    };
    const struct {
        DayNoteFailures::Failure failure;   // none: another program holds the database locked
        const char *told;
    } cases[] = {
        {DayNoteFailures::UnreadableDay, "no such table: NOTEPAD Unable to execute statement"},
        {DayNoteFailures::UnreadableMachine, "no such table: POINT Unable to execute statement"},
        {{"the lock", nullptr, nullptr, nullptr}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failure.what);
        open();
        ASSERT_EQ(w->CursorDataID(), newer);
        retype(box(DateBox), VB::formatDate(Day - 3, "Short Date"));
        retype(box(TimeBox), "08:30:00");
        std::optional<WaitNotingConnection> database;
        FileLockHolder otherProgram;
        QString told;
        if (c.failure.make) {
            run(c.failure.make);
            told = c.told;
        } else {
            database.emplace();
            ASSERT_EQ(otherProgram.lockDatabase(database->file()), QString());
            told = database->lockedText();
        }
        prompts.expectMessage("The database refused the change.\r\n\r\n" + told, MsgButtons::OK, MsgIcon::Critical, 1,
                              MsgResult::OK);
        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        prompts.verifyDone();
        if (database) {
            EXPECT_EQ(database->mayWait.count(true), 1) << "of " << database->mayWait.size() << " statements";
        }
        if (c.failure.make) {
            run(c.failure.undo);
        } else {
            ASSERT_TRUE(otherProgram.release());
        }
        EXPECT_DOUBLE_EQ(value("SELECT MeasDate FROM Data WHERE DataID = ?", {newer}).toDouble(), Day + 1);
        EXPECT_EQ(notesOfTheDay(), 0);
        EXPECT_EQ(box(DateBox)->text(), VB::formatDate(Day - 3, "Short Date"));
        EXPECT_TRUE(button(SaveButton)->isEnabled());
        database.reset();

        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        EXPECT_DOUBLE_EQ(value("SELECT MeasDate FROM Data WHERE DataID = ?", {newer}).toDouble(), moved);
        EXPECT_EQ(notesOfTheDay(), 1);
        EXPECT_EQ(w->trendState().data.OverallTrend[1].DataID, newer);
        EXPECT_EQ(w->trendState().data.OverallTrend[2].DataID, older);
        w->close();
        delete w;
        run("UPDATE Data SET MeasDate = ? WHERE DataID = ?", {Day + 1, newer});
        run("DELETE FROM NotePad");
    }
}

TEST_F(HiddenTrendWindow, SavesInTheOtherViewsWriteTheirOwnRow)
{
    // Envelope ids are counted apart from the Data ids; the rows are set so that they differ.
    addData(directionId, {Day, 1.0f, 0.5f});
    const int data = addData(directionId, {Day + 1, 2.0f, 0.7f});
    run("INSERT INTO EnvelopeData (DirectionID, MeasDate, TotalRMSA) VALUES (?, ?, 0.1)", {directionId, Day - 5});
    addEnvelope(directionId, {Day, 0, 0, 0.2f});
    const int envelope = addEnvelope(directionId, {Day + 1, 0, 0, 0.3f});
    struct Case {
        int measure;
        QString table;
        int id;
        QStringList written;   // besides MeasDate
    };
    const Case cases[] = {{2, "Data", data, {"BC"}}, {3, "EnvelopeData", envelope, {"TOTALRMSA", "TOTALPEAKA"}}};
    // Every field of both tables, keyed by table, row and column.
    const auto snapshot = [&] {
        QMap<QString, QVariant> all;
        for (const char *table : {"Data", "EnvelopeData"})
            if (const auto rows = db->query(QStringLiteral("SELECT * FROM %1").arg(table)))
                for (int r = 0; r < rows->size(); ++r)
                    for (int col = 0; col < rows->columns.size(); ++col)
                        all.insert(QStringLiteral("%1 %2 %3")
                                       .arg(table, rows->value(r, "DataID").toString(), rows->columns[col].toUpper()),
                                   rows->value(r, col));
        return all;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        const double moved = Day + 10 + c.measure;
        open();
        showMeasure(c.measure);
        const auto before = snapshot();
        retype(box(DateBox), VB::formatDate(moved, "Short Date"));
        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        const auto after = snapshot();
        const QString row = c.table + ' ' + QString::number(c.id) + ' ';
        EXPECT_DOUBLE_EQ(after.value(row + "MEASDATE").toDouble(), moved);
        ASSERT_EQ(after.keys(), before.keys());
        for (auto it = before.begin(); it != before.end(); ++it) {
            const bool written = it.key() == row + "MEASDATE"
                || std::any_of(c.written.begin(), c.written.end(),
                               [&](const QString &column) { return it.key() == row + column; });
            if (!written) {
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        w->close();
        delete w;
    }
}

TEST_F(HiddenTrendWindow, DeleteAsksAndRemovesTheWholeMeasurement)
{
    const int first = addData(directionId, {Day, 1.0f, 0.5f});
    const int second = addData(directionId, {Day + 1, 2.0f, 0.7f});
    addEnvelope(directionId, {Day + 1, 0, 0, 0.3f});
    open();
    showMeasure(2);

    prompts.expectMessage("Delete this measurement?", MsgButtons::YesNo, MsgIcon::None, 2, MsgResult::No);
    ASSERT_TRUE(WindowClicks::click(button(DeleteButton)));
    prompts.verifyDone();
    EXPECT_EQ(rows("Data"), 2);

    // In the bearing-condition view the whole Data row goes, the envelope row stays.
    prompts.expectMessage("Delete this measurement?", MsgButtons::YesNo, MsgIcon::None, 2, MsgResult::Yes);
    ASSERT_TRUE(WindowClicks::click(button(DeleteButton)));
    prompts.verifyDone();
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data WHERE DataID = ?", {second}).toInt(), 0);
    EXPECT_EQ(rows("EnvelopeData"), 1);
    EXPECT_TRUE(marked());
    ASSERT_EQ(w->trendState().data.OverallCount, 1);
    EXPECT_EQ(w->trendState().data.OverallTrend[1].DataID, first);
}

TEST_F(HiddenTrendWindow, ARefusedWriteChangesNothingAndSaysSo)
{
    const int dataId = addData(directionId, {Day, 1.0f, 0.5f});
    storeLines(dataId, {1, 50});
    open();
    ASSERT_TRUE(RefusedAlarmMark::install(*db));
    const QString told = QStringLiteral("The database refused the change.\r\n\r\n") + RefusedAlarmMark::Told;

    prompts.expectMessage(told, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(button(NewButton)));
    prompts.verifyDone();
    EXPECT_EQ(rows("Data"), 1);
    EXPECT_EQ(rows("EnvelopeData"), 0);

    retype(w->amplitudeBox(1), "5");
    retype(box(DateBox), VB::formatDate(Day + 2, "Short Date"));
    prompts.expectMessage(told, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
    prompts.verifyDone();
    EXPECT_DOUBLE_EQ(value("SELECT MeasDate FROM Data WHERE DataID = ?", {dataId}).toDouble(), Day);

    prompts.expectMessage("Delete this measurement?", MsgButtons::YesNo, MsgIcon::None, 2, MsgResult::Yes);
    prompts.expectMessage(told, MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(button(DeleteButton)));
    prompts.verifyDone();
    EXPECT_EQ(rows("Data"), 1);
}

TEST_F(HiddenTrendWindow, OffByDefaultNothingShowsAndNothingIsWritten)
{
    globals().HiddenEditMode = false;
    addData(directionId, {Day, 1.0f, 0.5f});
    open();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(w->hiddenModeControl(i)->isVisible()) << i;
    EXPECT_FALSE(w->findChild<QLabel *>("lblHiddenMode")->isVisible());
    EXPECT_FALSE(w->amplitudeBox(1)->isVisible());

    // Called by other code, the members do nothing and ask nothing.
    w->Pellomar_Add();
    w->Pellomar_Save();
    w->Pellomar_Delete();
    EXPECT_EQ(rows("Data"), 1);
    EXPECT_EQ(rows("EnvelopeData"), 0);
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(HiddenTrendWindow, DraggingAMarkerStoresItsNewValue)
{
    addData(directionId, {Day, 1.0f, 0.5f});
    const int dragged = addData(directionId, {Day + 1, 2.0f, 0.5f});
    addData(directionId, {Day + 2, 4.0f, 0.5f});
    open();
    QLabel *marker = w->markerControls().at(1);
    ASSERT_EQ(marker->property("position").toInt(), 2);
    const TrendPlot::Geometry g = w->lastGeometry();
    const float range = w->RangeRMS();

    struct Case {
        const char *name;
        int dy;   // pixels moved, up when negative
    };
    const Case cases[] = {{"up", -20}, {"down", 15}, {"below the axis", 2000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        marker = w->markerControls().at(1);
        const QPoint grip = marker->rect().center();
        const int top = marker->y();
        QTest::mousePress(marker, Qt::LeftButton, {}, grip);
        EXPECT_EQ(w->CursorDataID(), dragged);
        QTest::mouseMove(marker, grip + QPoint(0, c.dy));
        EXPECT_EQ(marker->cursor().shape(), Qt::SizeVerCursor);
        EXPECT_EQ(marker->y(), top + c.dy);
        const float expected =
            std::max(0.0f, float(range - ((top + c.dy) * Twips::perPixelY() - g.MarginTop) * g.ValuePerTwip));
        auto *label = w->pictureWidget()->findChild<QLabel *>("lblCursor");
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), ModShare::FormatValue(expected, range) + " mm/s");
        QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(0, c.dy));
        // The release draws and stores in the next turn of the event loop; the window then
        // follows the stored change in the turn after.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        EXPECT_NEAR(value("SELECT TotalRMSV FROM Data WHERE DataID = ?", {dragged}).toDouble(), expected, 1e-4);
        EXPECT_NEAR(w->trendState().data.OverallTrend[2].Value, expected, 1e-4);
        // The window was not read again: the cursor stays on the dragged measurement.
        EXPECT_EQ(w->CursorDataID(), dragged);
    }

    // Outside the mode the same gesture changes nothing.
    globals().HiddenEditMode = false;
    const double stored = value("SELECT TotalRMSV FROM Data WHERE DataID = ?", {dragged}).toDouble();
    marker = w->markerControls().at(1);
    QTest::mousePress(marker, Qt::LeftButton, {}, marker->rect().center());
    QTest::mouseMove(marker, marker->rect().center() + QPoint(0, -30));
    QTest::mouseRelease(marker, Qt::LeftButton, {}, marker->rect().center());
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(value("SELECT TotalRMSV FROM Data WHERE DataID = ?", {dragged}).toDouble(), stored);
}

// A marker dragged while another program holds the database locked is one action of the user,
// though the event loop runs between its press and its release: the press puts the cursor on the
// marker's measurement and waits for the lock as it reads its lines; the store, once the release
// has been handled, is refused without a second wait and says so, and the window keeps the
// dragged value it shows.
TEST_F(HiddenTrendWindow, AMarkerDraggedUnderALockWaitsOnce)
{
    for (int day = 0; day < 3; ++day)
        storeLines(addData(directionId, {Day + day, 1.0f + day, 0.5f}), {1, 50});
    open();
    const double stored = value("SELECT TotalRMSV FROM Data WHERE MeasDate = ?", {Day + 1}).toDouble();
    WaitNotingConnection database;
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database.file()), QString());

    QLabel *marker = w->markerControls().at(1);
    const QPoint grip = marker->rect().center();
    QTest::mousePress(marker, Qt::LeftButton, {}, grip);
    UserEvents::settle();
    QTest::mouseMove(marker, grip + QPoint(0, -20));
    UserEvents::settle();
    const float dragged = w->trendState().data.OverallTrend[2].Value;
    prompts.expectMessage("The database refused the change.\r\n\r\n" + database.lockedText(), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK);
    QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(0, -20));
    UserEvents::settle();
    prompts.verifyDone();
    EXPECT_EQ(database.mayWait.count(true), 1) << "of " << database.mayWait.size() << " statements";
    EXPECT_NE(dragged, 2.0f);
    EXPECT_FLOAT_EQ(w->trendState().data.OverallTrend[2].Value, dragged);

    ASSERT_TRUE(otherProgram.release());
    EXPECT_DOUBLE_EQ(value("SELECT TotalRMSV FROM Data WHERE MeasDate = ?", {Day + 1}).toDouble(), stored);
}

// Opened while another program holds the database locked, the window read no measurement: Del,
// the date and time boxes and Save take none (a click on Del asks nothing, a click into the date
// box enables no Save), while New, which writes a measurement of its own, stays. Once the lock
// is gone the next click reads the trend, and Del asks about the measurement that was read.
TEST_F(HiddenTrendWindow, UnderALockNothingThatWasNotReadCanBeDeletedOrSaved)
{
    const int dataId = addData(directionId, {Day, 1.0f, 0.5f});
    storeLines(dataId, {3, 100});
    const QByteArray lines = specData(dataId);
    ASSERT_TRUE(globals().MainConnection->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(TestEnvironment::programFolder() + "/Measure.lv3"), QString());
    open();
    ASSERT_FALSE(w->TrendLoaded());
    ASSERT_FALSE(w->lockedText().isEmpty());
    EXPECT_FALSE(button(DeleteButton)->isEnabled());
    EXPECT_FALSE(button(SaveButton)->isEnabled());
    EXPECT_FALSE(box(DateBox)->isEnabled());
    EXPECT_FALSE(box(TimeBox)->isEnabled());
    EXPECT_EQ(box(DateBox)->text(), QString());
    EXPECT_TRUE(button(NewButton)->isEnabled());

    // The scripted prompter expects no question.
    QTest::mouseClick(button(DeleteButton), Qt::LeftButton);
    QTest::mouseClick(box(DateBox), Qt::LeftButton);
    EXPECT_FALSE(button(SaveButton)->isEnabled());
    prompts.verifyDone();

    ASSERT_TRUE(otherProgram.release());
    EXPECT_EQ(rows("Data"), 1);
    EXPECT_EQ(specData(dataId), lines);
    QCoreApplication::processEvents();
    QTest::mouseClick(w->toolbar(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(w->TrendLoaded());
    EXPECT_TRUE(button(DeleteButton)->isEnabled());
    EXPECT_TRUE(box(DateBox)->isEnabled());
    EXPECT_EQ(box(DateBox)->text(), VB::formatDate(Day, "Short Date"));
    prompts.expectMessage("Delete this measurement?", MsgButtons::YesNo, MsgIcon::None, 2, MsgResult::Yes);
    ASSERT_TRUE(WindowClicks::click(button(DeleteButton)));
    prompts.verifyDone();
    EXPECT_EQ(rows("Data"), 0);
}

// A delete or a save that finds the measurement gone (another program deleted it after the
// window read it) says so, stores nothing, and the window shows what is stored.
TEST_F(HiddenTrendWindow, ADeleteOrSaveThatFindsTheMeasurementGoneSaysSo)
{
    for (const bool deleting : {true, false}) {
        SCOPED_TRACE(deleting ? "delete" : "save");
        delete w;
        run("DELETE FROM Data");
        const int first = addData(directionId, {Day, 1.0f, 0.5f});
        const int second = addData(directionId, {Day + 1, 2.0f, 0.7f});
        open();
        ASSERT_EQ(w->CursorDataID(), second);
        run("DELETE FROM Data WHERE DataID = ?", {second});

        if (deleting) {
            prompts.expectMessage("Delete this measurement?", MsgButtons::YesNo, MsgIcon::None, 2,
                                  MsgResult::Yes);
        } else {
            retype(box(DateBox), VB::formatDate(Day - 3, "Short Date"));
            ASSERT_TRUE(button(SaveButton)->isEnabled());
        }
        prompts.expectMessage("This measurement is no longer in the database.", MsgButtons::OK,
                              MsgIcon::Exclamation, 1, MsgResult::OK);
        ASSERT_TRUE(WindowClicks::click(button(deleting ? DeleteButton : SaveButton)));
        prompts.verifyDone();
        EXPECT_EQ(rows("Data"), 1);
        ASSERT_EQ(w->trendState().data.OverallCount, 1);
        EXPECT_EQ(w->CursorDataID(), first);
    }
}

// The line boxes hold a measurement's lines only where its lines table is drawn. A save in a
// window too narrow for the table (its boxes never filled) or of a measurement whose spectrum
// could not be read writes the date and values and keeps the stored lines as they are.
TEST_F(HiddenTrendWindow, ASaveWithoutTheLinesReadKeepsTheStoredLines)
{
    const struct {
        const char *what;
        QSize size;
        bool imageLost;     // the row says it holds lines, but its image is gone
    } cases[] = {
        {"a window without the table", {340, 400}, false},
        {"a spectrum that cannot be read", {1200, 500}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        run("DELETE FROM Data");
        const int dataId = addData(directionId, {Day, 1.0f, 0.5f});
        storeLines(dataId, {3, 100, 2, 50});
        if (c.imageLost)
            run("UPDATE Data SET SpecData = NULL WHERE DataID = ?", {dataId});
        const QByteArray before = specData(dataId);
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        open(c.size);
        ASSERT_TRUE(w->TrendLoaded());
        ASSERT_FALSE(w->amplitudeBox(1)->isVisible());

        clickBox(box(TimeBox));
        ASSERT_TRUE(button(SaveButton)->isEnabled());
        ASSERT_TRUE(WindowClicks::click(button(SaveButton)));
        EXPECT_TRUE(marked()) << "the save was written";
        EXPECT_EQ(specData(dataId), before);
        w->close();
        delete w;
    }
}

} // namespace
