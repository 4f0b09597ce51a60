/*
 * Exercises the alarm-limit panel for a single direction against the fixture's database, outside
 * the editor. A panel is pointed at a direction with setDirectionID and filled by UpdateControls.
 * Typing marks it changed and enables OK, and OK, Cancel, close or a move to another direction
 * each store pending edits. Limits typed in imperial units are stored metric, copy and paste go
 * through the shared AlarmClipboard, and Command3 writes the shown limits to every direction of
 * the machine after a question. A box holding no number stops every store, copy and apply, and a
 * refused alarm-status mark takes the limits back.
 */
#include "hierarchy/forms/frmAlarmSetting.h"

#include "hierarchy/forms/direction_window_fixture.h"
#include "support/qstring_printer.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class frmAlarmSettingTest : public DirectionWindowTest {
protected:
    // Follows the order the editor uses, setDirectionID then UpdateControls. Both setting the
    // direction and the exposure are expected to succeed.
    std::unique_ptr<frmAlarmSetting> openOn(int direction)
    {
        auto panel = std::make_unique<frmAlarmSetting>(mainWindow);
        EXPECT_TRUE(panel->setDirectionID(direction));
        panel->UpdateControls();
        // Shown, so that its buttons and boxes take clicks and keys.
        panel->show();
        // Waits until the window is on screen so that simulated clicks and key presses reach it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel;
    }
};

} // namespace

TEST_F(frmAlarmSettingTest, AFreshDirectionShowsVelocityRmsZerosAndNoSave)
{
    // Runs once per unit system. The fixture's fresh direction has zero limits, so only the
    // formatting differs: the warning box shows four decimals in imperial and two in metric, while
    // the G and narrow-band boxes stay at two in both.
    for (const bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        useImperial(imperial);
        auto panel = openOn(first);
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("Alarm settings"));
        EXPECT_EQ(panel->Combo1->currentText(), imperial ? QStringLiteral("inch/s") : QStringLiteral("mm/s"));
        EXPECT_EQ(panel->Combo2->currentText(), QStringLiteral("RMS"));
        EXPECT_EQ(panel->Label3[2]->text(), panel->Combo1->currentText() + QStringLiteral(" RMS"));
        EXPECT_EQ(panel->Label3[3]->text(), panel->Label3[2]->text());
        EXPECT_EQ(panel->txtWarning->text(), imperial ? QStringLiteral("0.0000") : QStringLiteral("0.00"));
        EXPECT_EQ(panel->txtDangerG->text(), QStringLiteral("0.00"));
        EXPECT_EQ(panel->txtD_EN->text(), QStringLiteral("0.00"));
        EXPECT_EQ(panel->StatusPanel1->text(), QStringLiteral("P1\\M1\\1A\\H"));
        EXPECT_FALSE(panel->cmdOK->isEnabled());
        EXPECT_FALSE(panel->isChanged());
        EXPECT_FALSE(panel->cmdPaste->isEnabled()) << "nothing copied yet";
    }
}

TEST_F(frmAlarmSettingTest, ImperialLimitsAreStoredMetricAndOnlyTheAlarmPartIsWritten)
{
    // Imperial input is converted before storing: 2 inch/s times 25.4 gives 50.8 mm/s in OverallW,
    // while the G danger box keeps its 3 unchanged.
    useImperial(true);
    auto panel = openOn(first);
    UserEvents::retype(panel->txtWarning, QStringLiteral("2"));
    UserEvents::retype(panel->txtDangerG, QStringLiteral("3"));
    // The third detector, chosen with the arrow keys.
    ASSERT_EQ(panel->Combo2->currentIndex(), 0);
    // Two down-arrow presses move the detector from index 0 to index 2; once saved, this changes
    // AlarmAverage from the fixture's 50 to 52.
    QTest::keyClick(panel->Combo2, Qt::Key_Down);
    QTest::keyClick(panel->Combo2, Qt::Key_Down);
    ASSERT_EQ(panel->Combo2->currentIndex(), 2);
    EXPECT_TRUE(panel->cmdOK->isEnabled());
    WindowClicks::click(panel->cmdOK);

    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 50.8f);
    EXPECT_FLOAT_EQ(column(first, "OverallDg").toFloat(), 3.0f);
    EXPECT_EQ(column(first, "AlarmAverage").toInt(), 52);
    // RFmax is a route setting, set to 1000 by the fixture. Since it stays unchanged, the save
    // writes only the alarm columns.
    EXPECT_FLOAT_EQ(column(first, "RFmax").toFloat(), 1000.0f);
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 0.0f);
    EXPECT_TRUE(alarmUpdatePending());
    EXPECT_FALSE(panel->cmdOK->isEnabled());

    // Back in metric, UpdateControls rereads the stored row. The same limit then shows as 50.80,
    // and the label names the third detector, PP.
    useImperial(false);
    panel->UpdateControls();
    EXPECT_EQ(panel->txtWarning->text(), QStringLiteral("50.80"));
    EXPECT_EQ(panel->Label3[2]->text(), QStringLiteral("mm/s PP"));
}

// With no box edited, neither moving on nor closing writes anything, so the alarm-status mark
// stays clear.
TEST_F(frmAlarmSettingTest, WithNothingChangedClosingAndMovingOnWriteNothing)
{
    auto panel = openOn(first);
    EXPECT_TRUE(panel->setDirectionID(second));
    panel->UpdateControls();
    panel->close();
    EXPECT_FALSE(alarmUpdatePending());
}

TEST_F(frmAlarmSettingTest, MovingToAnotherDirectionStoresThePendingEditsOfThePreviousOne)
{
    auto panel = openOn(first);
    UserEvents::retype(panel->txtWarning, QStringLiteral("4.5"));
    UserEvents::retype(panel->txtDanger, {});   // an emptied box keeps the stored limit
    // setDirectionID stores the first direction's pending warning before it switches, and leaves
    // the second direction untouched.
    EXPECT_TRUE(panel->setDirectionID(second));
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 4.5f);
    EXPECT_FLOAT_EQ(column(first, "OverallD").toFloat(), 0.0f);
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 0.0f);
    EXPECT_EQ(panel->DirectionID(), second);
}

TEST_F(frmAlarmSettingTest, ClosingStoresPendingEdits)
{
    auto panel = openOn(third);
    // txtW_EN feeds the NarrowAL1 column. Cancel closes the panel, and closing stores it.
    UserEvents::retype(panel->txtW_EN, QStringLiteral("0.7"));
    WindowClicks::click(panel->cmdCancel);
    EXPECT_FLOAT_EQ(column(third, "NarrowAL1").toFloat(), 0.7f);
    EXPECT_TRUE(alarmUpdatePending());
}

TEST_F(frmAlarmSettingTest, ApplyToTheMachineAsksWithNoAsDefaultAndWritesEveryDirectionOfIt)
{
    const QString question = QStringLiteral(
        "Old alarm settings for this machine will be changed\r\n\r\nWill you continue?");
    auto panel = openOn(second);
    UserEvents::retype(panel->txtWarning, QStringLiteral("2.8"));

    // The Yes/No question is asked with button 2 as its default. Answering No writes nothing and
    // leaves no update pending.
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::No);
    WindowClicks::click(panel->Command3);
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 0.0f);
    EXPECT_FALSE(alarmUpdatePending());

    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
    // With Yes, the typed 2.8 goes to all three directions of M1 but not to the one of M2, and the
    // route setting stays as it was.
    WindowClicks::click(panel->Command3);
    for (const int direction : {first, second, third})
        EXPECT_FLOAT_EQ(column(direction, "OverallW").toFloat(), 2.8f) << direction;
    EXPECT_FLOAT_EQ(column(elsewhere, "OverallW").toFloat(), 0.0f);
    EXPECT_FLOAT_EQ(column(third, "RFmax").toFloat(), 1000.0f);
    EXPECT_TRUE(alarmUpdatePending());
}

// No box is edited, yet Apply copies the first direction's stored danger limit of 6 to the third.
TEST_F(frmAlarmSettingTest, ApplyToTheMachineWithoutEditsStillWritesTheShownLimits)
{
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Direction SET OverallD = 6 WHERE DirectionID = ?"), {first}));
    auto panel = openOn(first);
    prompts.expectMessage(QStringLiteral("Old alarm settings for this machine will be changed\r\n\r\n"
                                         "Will you continue?"),
                          MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
    WindowClicks::click(panel->Command3);
    EXPECT_FLOAT_EQ(column(third, "OverallD").toFloat(), 6.0f);
}

TEST_F(frmAlarmSettingTest, CopyInImperialPastesAsTheSameMetricLimit)
{
    useImperial(true);
    auto source = openOn(first);
    // Copy converts to metric as it fills the clipboard, so 1 inch/s becomes 25.4; the database is
    // not written.
    UserEvents::retype(source->txtWarning, QStringLiteral("1"));
    WindowClicks::click(source->cmdCopy);
    EXPECT_FLOAT_EQ(globals().AlarmClipboard.OverallW, 25.4f);
    EXPECT_TRUE(source->cmdPaste->isEnabled());
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 0.0f) << "copy stores nothing";

    // Pasting back in imperial converts 25.4 to 1, shown with four decimals.
    WindowClicks::click(source->cmdPaste);
    EXPECT_EQ(source->txtWarning->text(), QStringLiteral("1.0000"));

    // A second panel in metric sees the same clipboard and shows 25.40. A paste counts as an edit,
    // so OK is enabled.
    useImperial(false);
    auto target = openOn(third);
    EXPECT_TRUE(target->cmdPaste->isEnabled());
    WindowClicks::click(target->cmdPaste);
    EXPECT_EQ(target->txtWarning->text(), QStringLiteral("25.40"));
    EXPECT_TRUE(target->cmdOK->isEnabled());
}

TEST_F(frmAlarmSettingTest, AnUnknownUnitSelectsNoItemAndIsKeptOnSave)
{
    // A unit outside the combo's items leaves Combo1 on index -1, so the unit part of the label is
    // empty. Saving does not overwrite the 9.
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Direction SET AlarmUnit = 9 WHERE DirectionID = ?"), {first}));
    auto panel = openOn(first);
    EXPECT_EQ(panel->Combo1->currentIndex(), -1);
    EXPECT_EQ(panel->Label3[2]->text(), QStringLiteral(" RMS"));
    UserEvents::retype(panel->txtWarning, QStringLiteral("1"));
    WindowClicks::click(panel->cmdOK);
    EXPECT_EQ(column(first, "AlarmUnit").toInt(), 9);
}

TEST_F(frmAlarmSettingTest, SelectingTheShownDirectionAgainKeepsWhatWasTyped)
{
    auto panel = openOn(first);
    UserEvents::retype(panel->txtWarning, QStringLiteral("4.5"));
    // The opener selects the same direction again: DirectionID, then UpdateControls.
    EXPECT_TRUE(panel->setDirectionID(first));
    panel->UpdateControls();
    EXPECT_EQ(panel->txtWarning->text(), QStringLiteral("4.5"));
    EXPECT_TRUE(panel->isChanged());
    EXPECT_TRUE(panel->cmdOK->isEnabled());
    EXPECT_EQ(panel->StatusPanel1->text(), QStringLiteral("P1\\M1\\1A\\H"));
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 0.0f) << "nothing stored yet";

    WindowClicks::click(panel->cmdOK);
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 4.5f);
    // Once stored, selecting it again shows the stored limits.
    panel->UpdateControls();
    EXPECT_EQ(panel->txtWarning->text(), QStringLiteral("4.50"));
    EXPECT_FALSE(panel->cmdOK->isEnabled());
}

TEST_F(frmAlarmSettingTest, ADecimalCommaIsStoredAsTheLimitTyped)
{
    auto panel = openOn(second);
    // Under the fixture's English locale, a comma is still read as the decimal mark: 1,5 stores
    // 1.5 and 0,25 stores 0.25.
    UserEvents::retype(panel->txtWarning, QStringLiteral("1,5"));
    UserEvents::retype(panel->txtDangerG, QStringLiteral("0,25"));
    WindowClicks::click(panel->cmdOK);
    EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 1.5f);
    EXPECT_FLOAT_EQ(column(second, "OverallDg").toFloat(), 0.25f);
}

TEST_F(frmAlarmSettingTest, WhileABoxHoldsNoNumberNothingIsStoredCopiedAppliedOrClosed)
{
    // The message names the section and the box of the bad text, then says what was not done.
    const QString notSaved = QStringLiteral(
        "Overall alarms, Danger: \"1.2.3\" is not a number.\r\n\r\nThe alarm settings were not saved.");
    auto panel = openOn(first);
    UserEvents::retype(panel->txtWarning, QStringLiteral("2"));
    UserEvents::retype(panel->txtDanger, QStringLiteral("1.2.3"));

    prompts.expectMessage(notSaved, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    // Every box is checked before anything is written, so the good warning of 2 is not stored
    // either. The edits stay, and the bad text is selected for retyping.
    WindowClicks::click(panel->cmdOK);
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 0.0f) << "not even the good box";
    EXPECT_TRUE(panel->isChanged());
    EXPECT_TRUE(panel->cmdOK->isEnabled());
    EXPECT_EQ(panel->txtDanger->selectedText(), QStringLiteral("1.2.3"));
    EXPECT_FALSE(alarmUpdatePending());

    prompts.expectMessage(QStringLiteral("Overall alarms, Danger: \"1.2.3\" is not a number.\r\n\r\n"
                                         "The alarm settings were not copied."),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    WindowClicks::click(panel->cmdCopy);
    EXPECT_TRUE(AlarmLimitFields::clipboardIsEmpty(globals().AlarmClipboard));
    EXPECT_FALSE(panel->cmdPaste->isEnabled());

    // Named before the question about the whole machine, which is then not asked.
    prompts.expectMessage(notSaved, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    WindowClicks::click(panel->Command3);
    EXPECT_FLOAT_EQ(column(third, "OverallW").toFloat(), 0.0f);

    // Moving to another direction tells the same and stores nothing for this one.
    prompts.expectMessage(notSaved, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    // setDirectionID reports the bad box, drops the first direction's edits and still moves, so
    // the panel shows the second direction unchanged.
    EXPECT_TRUE(panel->setDirectionID(second));
    panel->UpdateControls();
    EXPECT_FALSE(panel->isChanged());
    EXPECT_TRUE(panel->setDirectionID(first));
    panel->UpdateControls();
    UserEvents::retype(panel->txtWarning, QStringLiteral("2"));
    UserEvents::retype(panel->txtDanger, QStringLiteral("1.2.3"));
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 0.0f);

    // Closing keeps the panel open, with what was typed.
    prompts.expectMessage(notSaved, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    // close returns false while a box holds no number, keeping the panel and its text. Once the
    // danger box is fixed, close stores both limits and marks the update pending.
    EXPECT_FALSE(panel->close());
    EXPECT_EQ(panel->txtWarning->text(), QStringLiteral("2"));

    UserEvents::retype(panel->txtDanger, QStringLiteral("3"));
    EXPECT_TRUE(panel->close());
    EXPECT_FLOAT_EQ(column(first, "OverallW").toFloat(), 2.0f);
    EXPECT_FLOAT_EQ(column(first, "OverallD").toFloat(), 3.0f);
    EXPECT_TRUE(alarmUpdatePending());
}

// The limits and the mark of the alarm status land together or not at all, for one direction
// (Save) and for the whole machine (Apply): a mark the database refuses takes every limit back,
// the user is told why and the edits stay to be saved again.
TEST_F(frmAlarmSettingTest, SavedLimitsCarryTheirAlarmMarkOrAreTakenBack)
{
    using namespace UserEvents;
    // Each case pairs where the save goes (one direction with OK, or the whole machine with
    // Command3) with whether the database takes the alarm mark.
    struct Case {
        const char *name;
        bool wholeMachine;
        bool refused;
    };
    const Case cases[] = {{"one direction, mark written", false, false},
                          {"whole machine, mark written", true, false},
                          {"one direction, mark refused", false, true},
                          {"whole machine, mark refused", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the limits and the pending mark so that each case starts from the same state.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Direction SET OverallW = 0")));
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        ASSERT_TRUE(c.refused ? RefusedAlarmMark::install(*db) : RefusedAlarmMark::remove(*db))
            << db->lastError().toStdString();
        // A snapshot of the mark's rows, compared after a refusal to show the mark was left as it
        // was.
        const QString record = RefusedAlarmMark::rowsOf(*db);
        auto panel = openOn(second);
        retype(panel->txtWarning, QStringLiteral("2.8"));
        if (c.wholeMachine)
            prompts.expectMessage(QStringLiteral("Old alarm settings for this machine will be changed"
                                                 "\r\n\r\nWill you continue?"),
                                  MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
        if (c.refused)
            prompts.expectMessage(QStringLiteral("The database refused the change.\r\n\r\n")
                                      + RefusedAlarmMark::Told,
                                  MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                                  QStringLiteral("Alarm settings"));
        click(c.wholeMachine ? panel->Command3 : panel->cmdOK);
        prompts.verifyDone();

        for (const int direction : {first, second, third}) {
            // For example, whole machine with the mark written leaves all three directions at 2.8.
            // One direction with the mark written changes only the second. Any refusal leaves all
            // three at 0.
            const bool written = !c.refused && (c.wholeMachine || direction == second);
            EXPECT_FLOAT_EQ(column(direction, "OverallW").toFloat(), written ? 2.8f : 0.0f)
                << direction;
        }
        EXPECT_FLOAT_EQ(column(elsewhere, "OverallW").toFloat(), 0.0f);
        // A refusal keeps the panel changed with the typed 2.8, so OK stays enabled for another
        // try.
        EXPECT_EQ(panel->isChanged(), c.refused);
        EXPECT_EQ(panel->cmdOK->isEnabled(), c.refused);
        EXPECT_EQ(panel->txtWarning->text(), QStringLiteral("2.8"));
        if (c.refused)
            EXPECT_EQ(RefusedAlarmMark::rowsOf(*db), record);
        else
            EXPECT_TRUE(alarmUpdatePending());
        // Once the database takes the mark again, Save stores what the refusal kept.
        ASSERT_TRUE(RefusedAlarmMark::remove(*db));
        // With the refusal removed, the kept edits save on the next OK.
        if (c.refused) {
            click(panel->cmdOK);
            EXPECT_FLOAT_EQ(column(second, "OverallW").toFloat(), 2.8f);
            EXPECT_TRUE(alarmUpdatePending());
        }
    }
}
