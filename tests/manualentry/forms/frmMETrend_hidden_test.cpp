// The hidden value editing of the manual-entry trend window, used with the mouse and keys: the
// installation's switch shows it, "New" and Save store the boxes, a dragged marker stores the
// value under its centre, and a refused store leaves the stored value as it was.
#include "me_trend_windows.h"
#include "platform/system/profile_file.h"
#include "platform/vb/vbformat.h"
#include "shared/ini_settings.h"
#include "support/day_note_failures.h"
#include "support/file_lock_holder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class METrendHiddenEditing : public METrendInMainWindow {
protected:
    void SetUp() override
    {
        METrendInMainWindow::SetUp();
        switchOn(true);
    }
    void TearDown() override
    {
        METrendInMainWindow::TearDown();
        globals().HiddenEditMode = false;
    }

    // The installation's own settings file turns the mode on or off, read as at start-up.
    void switchOn(bool on)
    {
        ASSERT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), QStringLiteral("General"), QStringLiteral("ORV"),
                                             on ? QStringLiteral("kwq") : QStringLiteral("0")));
        modGeneral::ReadIniSettings();
        ASSERT_EQ(globals().HiddenEditMode, on);
    }

    // Presses a marker in its middle, moves it `dy` pixels down (up when negative) and lets go;
    // the store runs in the next turns of the event loop.
    void drag(QLabel *marker, int dy)
    {
        const QPoint grip = marker->rect().center();
        QTest::mousePress(marker, Qt::LeftButton, {}, grip);
        QTest::mouseMove(marker, grip + QPoint(0, dy));
        QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(0, dy));
        UserEvents::settle();
    }
};

TEST_F(METrendHiddenEditing, TheSwitchShowsTheControlsAndNewStoresTheMiddleOfTheRange)
{
    frmMETrend *window = openTrend(gauge);
    for (QWidget *control : std::initializer_list<QWidget *>{window->newButton(), window->saveButton(),
                                                            window->dateBox(), window->timeBox(),
                                                            window->valueBox(), window->hiddenModeLabel()})
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_EQ(window->hiddenModeLabel()->text(), QStringLiteral("Editing values"));
    // The cursor, on the oldest value, fills the boxes; nothing is to be saved yet.
    EXPECT_EQ(window->dateBox()->text(), QStringLiteral("3/15/2023"));
    EXPECT_EQ(window->timeBox()->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(window->valueBox()->text(), QStringLiteral("5"));
    EXPECT_FALSE(window->saveButton()->isEnabled());
    QTest::mouseClick(window->timeBox(), Qt::LeftButton);
    EXPECT_TRUE(window->saveButton()->isEnabled());

    const double before = VB::now();
    ASSERT_TRUE(WindowClicks::click(window->newButton()));
    EXPECT_EQ(values(gauge), 6);
    EXPECT_EQ(window->NrRecords(), 6);
    const auto newest = db->query("SELECT MEValue, MeasDate, TransDate FROM MEData WHERE PointID = ? "
                                  "ORDER BY MeasDate DESC",
                                  {gauge});
    ASSERT_TRUE(newest && !newest->isEmpty());
    EXPECT_FLOAT_EQ(newest->value(0, 0).toFloat(), 6);   // range 0 to 12
    EXPECT_NEAR(newest->value(0, 1).toDouble(), before, 2.0 / 86400);
    // The transfer date is the window's: its creation, before the click.
    EXPECT_LE(newest->value(0, 2).toDouble(), before);
    EXPECT_EQ(window->CursorIndex(), 5);   // the redraw put the cursor on the oldest value
}

TEST_F(METrendHiddenEditing, ATemperatureInFahrenheitIsStoredInCelsius)
{
    EXPECT_TRUE(db->exec("UPDATE Point SET BearType1 = ?, CoefFTF2 = 100, CoefBSF2 = 0 WHERE PointID = ?",
             {QStringLiteral("\u00B0F"), oil}));
    frmMETrend *window = openTrend(oil);
    ASSERT_TRUE(WindowClicks::click(window->newButton()));   // 32 to 212 shown: 122
    EXPECT_FLOAT_EQ(db->scalar("SELECT MEValue FROM MEData WHERE PointID = ?", {oil}).toFloat(), 50);
    ASSERT_EQ(window->NrRecords(), 1);
    EXPECT_EQ(window->valueBox()->text(), QStringLiteral("122"));

    // A manual-entry point whose unit reads °F shows and stores its values as they are.
    EXPECT_TRUE(db->exec("UPDATE Point SET BearType1 = ? WHERE PointID = ?", {QStringLiteral("\u00B0F"), gauge}));
    frmMETrend *manual = openTrend(gauge);
    UserEvents::retype(manual->valueBox(), QStringLiteral("7.25"));
    ASSERT_TRUE(WindowClicks::click(manual->saveButton()));
    EXPECT_FLOAT_EQ(db->scalar("SELECT MEValue FROM MEData WHERE PointID = ? AND MeasDate = ?", {gauge, FirstDay})
                        .toFloat(),
                    7.25f);
}

TEST_F(METrendHiddenEditing, SaveStoresTheBoxesAndABoxThatIsNoDateTimeOrNumberTakesTheFocus)
{
    frmMETrend *window = openTrend(gauge);
    window->activateWindow();
    // A new date adds a value there; the old one stays.
    UserEvents::retype(window->dateBox(), QStringLiteral("3/25/2023"));
    UserEvents::retype(window->timeBox(), QStringLiteral("08:30:00"));
    UserEvents::retype(window->valueBox(), QStringLiteral("9.5"));
    ASSERT_TRUE(WindowClicks::click(window->saveButton()));
    EXPECT_EQ(values(gauge), 6);
    EXPECT_FLOAT_EQ(db->scalar("SELECT MEValue FROM MEData WHERE PointID = ? AND ABS(MeasDate - ?) < 1e-6",
                               {gauge, FirstDay + 10 + 8.5 / 24})
                        .toFloat(),
                    9.5f);

    struct Case {
        const char *date, *time, *value;
        QLineEdit *(frmMETrend::*refused)() const;
        const char *told;
    };
    const Case cases[] = {{"someday", "08:30:00", "1", &frmMETrend::dateBox, "Invalid date\r\n\r\nDate: \"someday\""},
                          {"3/25/2023", "late", "1", &frmMETrend::timeBox, "Invalid date\r\n\r\nTime: \"late\""},
                          {"3/25/2023", "08:30:00", "one", &frmMETrend::valueBox,
                           "Invalid numeric entry\r\n\r\nValue: \"one\""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date + std::string(" ") + c.time + " " + c.value);
        UserEvents::retype(window->dateBox(), QString::fromLatin1(c.date));
        UserEvents::retype(window->timeBox(), QString::fromLatin1(c.time));
        UserEvents::retype(window->valueBox(), QString::fromLatin1(c.value));
        window->saveButton()->setFocus();
        prompts.expectMessage(QString::fromLatin1(c.told), MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        ASSERT_TRUE(WindowClicks::click(window->saveButton()));
        prompts.verifyDone();
        EXPECT_EQ(values(gauge), 6);
        EXPECT_TRUE((window->*c.refused)()->hasFocus());
    }
}

TEST_F(METrendHiddenEditing, ADraggedMarkerStoresTheValueUnderItsCentre)
{
    frmMETrend *window = openTrend(gauge);
    const int dataId = window->loadedTrend().values[2].DataID;   // 8 bar, the third newest
    struct Case {
        const char *name;
        int dy;
    };
    for (const Case &c : {Case{"up", -30}, Case{"down", 12}, Case{"above the plot", -2000}}) {
        SCOPED_TRACE(c.name);
        QLabel *marker = window->markerControls().at(2);
        const int dropped = marker->y() + c.dy;
        const QPoint grip = marker->rect().center();
        QTest::mousePress(marker, Qt::LeftButton, {}, grip);
        EXPECT_EQ(window->CursorIndex(), 2);
        QTest::mouseMove(marker, grip + QPoint(0, c.dy));
        EXPECT_EQ(marker->cursor().shape(), Qt::SizeVerCursor);
        EXPECT_EQ(marker->y(), dropped);
        EXPECT_TRUE(window->cursorLabel()->isVisible());
        const QString shown = window->valueBox()->text();
        EXPECT_TRUE(window->cursorLabel()->text().endsWith(QStringLiteral(" bar")));
        QTest::mouseRelease(marker, Qt::LeftButton, {}, grip + QPoint(0, c.dy));
        UserEvents::settle();

        const float stored = float(storedValue(dataId));
        EXPECT_FLOAT_EQ(stored, shown.toFloat());
        // Read again and drawn, the value's marker stands where it was dropped: the value is the
        // one under the marker's centre, not under its top edge (half a marker higher).
        ASSERT_EQ(window->NrRecords(), 5);
        EXPECT_FLOAT_EQ(window->loadedTrend().values[2].Value, stored);
        EXPECT_NEAR(window->markerControls().at(2)->y(), dropped, 1);
    }
    EXPECT_GT(storedValue(dataId), 12);   // past the top of the range
    EXPECT_EQ(values(gauge), 5);
}

TEST_F(METrendHiddenEditing, WithTheSwitchOffNothingShowsAndNothingIsStored)
{
    switchOn(false);
    frmMETrend *window = openTrend(gauge);
    for (QWidget *control : std::initializer_list<QWidget *>{window->newButton(), window->saveButton(),
                                                            window->dateBox(), window->timeBox(),
                                                            window->valueBox(), window->hiddenModeLabel()})
        EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
    const int dataId = window->loadedTrend().values[2].DataID;
    QLabel *marker = window->markerControls().at(2);
    const int top = marker->y();
    drag(marker, -30);
    EXPECT_EQ(window->markerControls().at(2)->y(), top);
    EXPECT_FLOAT_EQ(float(storedValue(dataId)), 8);
    // Called by other code, the members do nothing.
    window->Pellomar_Add();
    window->Pellomar_Save();
    EXPECT_EQ(values(gauge), 5);
}

TEST_F(METrendHiddenEditing, ARefusedStoreLeavesTheStoredValueAndSaysWhy)
{
    frmMETrend *window = openTrend(gauge);
    const int dataId = window->loadedTrend().values[2].DataID;
    ASSERT_TRUE(db->execDirect("CREATE TRIGGER RefuseValues BEFORE UPDATE ON MEData BEGIN "
                               "SELECT RAISE(ABORT, 'the value is locked'); END"));
    prompts.expectMessage(QStringLiteral("The database refused the change.\r\n\r\nthe value is locked Unable to fetch row"),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    QLabel *marker = window->markerControls().at(2);
    drag(marker, -30);
    prompts.verifyDone();
    EXPECT_FLOAT_EQ(float(storedValue(dataId)), 8);
    // The window keeps the dragged value it shows.
    EXPECT_NE(window->loadedTrend().values[2].Value, 8.0f);
    EXPECT_EQ(window->markerControls().at(2), marker);
}

// The first value of a day comes with its machine's note: a machine that could not be read for
// the note (its table gone) stores nothing, the window says why and keeps the boxes, and the
// next Save, once the table is back, stores the value with the day's note.
TEST_F(METrendHiddenEditing, AValueWhoseNoteCannotBeMadeIsNotStoredAndTheWindowSaysWhy)
{
    frmMETrend *window = openTrend(gauge);
    window->activateWindow();
    UserEvents::retype(window->dateBox(), QStringLiteral("3/25/2023"));
    UserEvents::retype(window->timeBox(), QStringLiteral("08:30:00"));
    UserEvents::retype(window->valueBox(), QStringLiteral("9.5"));
    const auto notesOfTheDay = [this] {
        return count("SELECT COUNT(*) FROM NotePad WHERE MachineID = ? AND NoteDate = ?", {fan1, FirstDay + 10});
    };
    ASSERT_EQ(notesOfTheDay(), 0);
    const DayNoteFailures::Failure &pointsGone = DayNoteFailures::UnreadableMachine;
    ASSERT_TRUE(db->execDirect(pointsGone.make));
    prompts.expectMessage(QStringLiteral("The database refused the change.\r\n\r\nno such table: Point Unable to "
                                         "execute statement"),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
    ASSERT_TRUE(WindowClicks::click(window->saveButton()));
    prompts.verifyDone();
    ASSERT_TRUE(db->execDirect(pointsGone.undo));
    EXPECT_EQ(values(gauge), 5);
    EXPECT_EQ(notesOfTheDay(), 0);
    EXPECT_EQ(window->dateBox()->text(), QStringLiteral("3/25/2023"));
    EXPECT_EQ(window->valueBox()->text(), QStringLiteral("9.5"));
    EXPECT_TRUE(window->saveButton()->isEnabled());

    ASSERT_TRUE(WindowClicks::click(window->saveButton()));
    EXPECT_EQ(values(gauge), 6);
    EXPECT_EQ(notesOfTheDay(), 1);
}

} // namespace

// A window opened while another program holds the database locked has read no values, range or
// unit of its point: its boxes hold nothing, New and Save take no click and store nothing, and
// once the lock is gone the user's next key reads the point and New stores the middle of its
// range.
TEST_F(METrendHiddenEditing, UnderALockNothingIsEditedUntilTheValuesAreRead)
{
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    frmMETrend *window = openTrend(gauge);
    ASSERT_FALSE(window->lockedText().isEmpty());
    EXPECT_FALSE(window->newButton()->isEnabled());
    EXPECT_FALSE(window->saveButton()->isEnabled());
    for (QLineEdit *box : {window->dateBox(), window->timeBox(), window->valueBox()})
        EXPECT_EQ(box->text(), QString());
    QTest::mouseClick(window->newButton(), Qt::LeftButton);
    QTest::mouseClick(window->saveButton(), Qt::LeftButton);
    EXPECT_FALSE(window->newButton()->isEnabled()) << "read again, refused again";

    ASSERT_TRUE(otherProgram.release());
    EXPECT_EQ(values(gauge), 5);
    UserEvents::settle();
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(window->lockedText(), QString());
    EXPECT_TRUE(window->newButton()->isEnabled());
    EXPECT_EQ(window->valueBox()->text(), QStringLiteral("5"));
    ASSERT_TRUE(WindowClicks::click(window->newButton()));
    EXPECT_EQ(values(gauge), 6);
    EXPECT_FLOAT_EQ(db->scalar("SELECT MEValue FROM MEData WHERE PointID = ? ORDER BY MeasDate DESC",
                               {gauge})
                        .toFloat(),
                    6);   // range 0 to 12
}
