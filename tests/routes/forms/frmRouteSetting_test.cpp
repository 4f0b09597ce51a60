// The route-settings panel of a direction.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "route_windows_fixture.h"
#include "routes/forms/frmRouteSetting.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class RouteSettingTest : public RouteWindows {
protected:
    void SetUp() override
    {
        RouteWindows::SetUp();
        // As a new direction is stored.
        EXPECT_TRUE(db->exec("UPDATE Direction SET RFmax = 2000, RCollectBC = 1, NarrowAL3 = 0, "
                 "NarrowAL4 = 0, RCollectEnv_FRange = 7"));
        // With AlarmStatus empty, the tests can count the rows a save marks with FlagMustUpdate.
        EXPECT_TRUE(db->exec("DELETE FROM AlarmStatus"));
    }

    // The panel shown for a direction, as its openers show it.
    frmRouteSetting *open(std::int32_t directionId)
    {
        auto *panel = new frmRouteSetting(*main);
        main->MDIClient()->addSubWindow(panel)->setAttribute(Qt::WA_DeleteOnClose);
        // setDirectionID only selects the direction; UpdateControls must follow to load its stored
        // values into the controls, as the switch test shows.
        EXPECT_TRUE(panel->setDirectionID(directionId));
        panel->UpdateControls();
        panel->show();
        return panel;
    }

    double stored(const char *column, std::int32_t directionId)
    {
        // The column name is formatted into the query text while the direction id is bound as a
        // parameter.
        return value(QStringLiteral("SELECT %1 FROM Direction WHERE DirectionID = ?")
                         .arg(QString::fromLatin1(column)),
                     {directionId})
            .toDouble();
    }
};

} // namespace

TEST_F(RouteSettingTest, ANewDirectionShowsItsCollectionSettings)
{
    frmRouteSetting *panel = open(pumpH);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Route settings"));
    EXPECT_EQ(panel->StatusPanel1->text(), QStringLiteral("North\\Pump\\1A\\H"));
    // The stored RFmax of 2000 is shown as 3200, and any save writes the shown value.
    EXPECT_EQ(panel->cmbFmax->currentText(), QStringLiteral("3200"));
    EXPECT_TRUE(panel->CheckBC->isChecked());
    EXPECT_TRUE(panel->Combo1->isEnabled());
    // Combo1 shows 500 for a stored NarrowAL4 of 0 and is enabled while CheckBC is checked;
    // unchecking CheckBC disables it in the switch test.
    EXPECT_EQ(panel->Combo1->currentText(), QStringLiteral("500"));
    EXPECT_FALSE(panel->CheckEnv->isChecked());
    EXPECT_EQ(panel->lblRPM1->text(), QStringLiteral("Hz"));
    EXPECT_FALSE(panel->cmdOK->isEnabled());
    EXPECT_FALSE(panel->cmdPaste->isEnabled()) << "nothing copied yet";
    // Every label must be at least as wide as its text needs, or the failure names the cut text.
    for (const QLabel *label : panel->findChildren<QLabel *>())
        EXPECT_LE(label->sizeHint().width(), label->width()) << "cut: " << label->text().toStdString();

    // Any change, saved, stores the shown Fmax: 2000 becomes 3200; what it does not show stays.
    click(panel->CheckEnv);
    EXPECT_TRUE(panel->cmdOK->isEnabled());
    click(panel->cmdOK);
    EXPECT_FALSE(panel->cmdOK->isEnabled());
    EXPECT_EQ(stored("RFmax", pumpH), 3200);
    // CheckEnv stores NarrowAL3 as 1; RCollectEnv_FRange has no control and keeps 7.
    EXPECT_EQ(stored("NarrowAL3", pumpH), 1);
    EXPECT_EQ(stored("RCollectEnv_FRange", pumpH), 7);
    // Only the panel's direction is written; pumpV of the same machine keeps 2000.
    EXPECT_EQ(stored("RFmax", pumpV), 2000);
    // Each save sets FlagMustUpdate in AlarmStatus.
    EXPECT_EQ(value("SELECT FlagMustUpdate FROM AlarmStatus").toInt(), 1);
}

TEST_F(RouteSettingTest, TheUnitRelabelsTheEntriesWithoutAChange)
{
    frmRouteSetting *panel = open(pumpH);
    click(panel->Option1[1]);
    QStringList texts;
    for (int i = 0; i < panel->cmbFmax->count(); ++i)
        texts << panel->cmbFmax->itemText(i);
    // In RPM each Hz entry is shown times 60: 1600, 3200 and 6400 Hz become 96000, 192000 and
    // 384000, and the current 3200 Hz reads 192000.
    EXPECT_EQ(texts, QStringList({"96000", "192000", "384000"}));
    EXPECT_EQ(panel->cmbFmax->currentText(), QStringLiteral("192000"));
    EXPECT_EQ(panel->lblRPM1->text(), QStringLiteral("RPM"));
    // Relabelling is not a change, so Save stays disabled.
    EXPECT_FALSE(panel->cmdOK->isEnabled());
    // The unit is kept as the CPM setting, which is why a panel opened later starts in RPM.
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Settings", "CPM"), QStringLiteral("1"));

    // A choice in RPM stores Hz.
    ASSERT_TRUE(WindowClicks::chooseItem(panel->cmbFmax, 2));
    click(panel->cmdOK);
    // Index 2 shows 384000 RPM, and 384000 / 60 = 6400 Hz is what is stored.
    EXPECT_EQ(stored("RFmax", pumpH), 6400);

    // A panel opened later starts in RPM.
    click(panel->cmdCancel);
    frmRouteSetting *next = open(pumpV);
    EXPECT_TRUE(next->Option1[1]->isChecked());
    EXPECT_EQ(next->cmbFmax->currentText(), QStringLiteral("192000"));
}

TEST_F(RouteSettingTest, APendingChangeIsStoredForItsDirectionOnSwitchAndOnClose)
{
    frmRouteSetting *panel = open(pumpH);
    // Index 3 of Combo1 is stored as 3000 in NarrowAL4.
    ASSERT_TRUE(WindowClicks::chooseItem(panel->Combo1, 3));
    // Switching direction with a change pending writes it to the old direction, pumpH, before the
    // switch.
    EXPECT_TRUE(panel->setDirectionID(pumpV));
    EXPECT_EQ(stored("NarrowAL4", pumpH), 3000);
    panel->UpdateControls();
    // After UpdateControls the panel shows pumpV's own 500, and no change is pending.
    EXPECT_EQ(panel->Combo1->currentText(), QStringLiteral("500"));
    EXPECT_FALSE(panel->cmdOK->isEnabled());

    // Selecting the same direction again changes nothing.
    click(panel->CheckBC);
    EXPECT_FALSE(panel->Combo1->isEnabled());
    // Selecting pumpV again writes nothing: RCollectBC stays 1 though CheckBC is now unchecked.
    EXPECT_TRUE(panel->setDirectionID(pumpV));
    EXPECT_EQ(stored("RCollectBC", pumpV), 1);
    click(panel->cmdCancel);
    QCoreApplication::processEvents();
    // Cancel closes the panel, and the close stores the pending CheckBC change once events have
    // run.
    EXPECT_EQ(stored("RCollectBC", pumpV), 0);
    EXPECT_TRUE(Forms::byName("frmRouteSetting").isEmpty());
    EXPECT_TRUE(main->MDIClient()->subWindowList().isEmpty());
}

TEST_F(RouteSettingTest, TheWholeMachineIsWrittenOnlyAfterAYes)
{
    frmRouteSetting *panel = open(pumpH);
    const QString question = "Old route settings for this machine will be changed\r\n\r\nWill you "
                             "continue?";
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::No);
    click(panel->Command3);
    // A No writes nothing; pumpA is checked as a direction of the machine the panel does not show.
    EXPECT_EQ(stored("RFmax", pumpA), 2000);

    // Without a change of the controls, Yes still writes every direction of the machine.
    prompts.expectMessage(question, MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
    // Yes writes the shown values to every direction of the pump, but not to fanH on another
    // machine, and leaves columns without a control alone.
    click(panel->Command3);
    for (const std::int32_t direction : {pumpH, pumpV, pumpA})
        EXPECT_EQ(stored("RFmax", direction), 3200);
    EXPECT_EQ(stored("RFmax", fanH), 2000);
    EXPECT_EQ(stored("RCollectEnv_FRange", pumpA), 7);
}

TEST_F(RouteSettingTest, CopyAndPasteCarryTheCollectionPart)
{
    frmRouteSetting *panel = open(pumpH);
    ASSERT_TRUE(WindowClicks::chooseItem(panel->cmbFmax, 2));
    click(panel->CheckEnv);
    // Copy takes the shown values, 6400 Hz and CheckEnv, before they are saved.
    click(panel->cmdCopy);
    EXPECT_TRUE(panel->cmdPaste->isEnabled());
    EXPECT_EQ(globals().AlarmClipboard.RFmax, 6400);
    EXPECT_EQ(globals().AlarmClipboard.OverallW, 9999) << "the alarm part is not touched";
    click(panel->cmdOK);

    EXPECT_TRUE(panel->setDirectionID(fanH));
    panel->UpdateControls();
    EXPECT_EQ(panel->cmbFmax->currentText(), QStringLiteral("3200"));
    // Paste puts the copied values into fanH's controls and counts as a change, so Save is
    // enabled.
    click(panel->cmdPaste);
    EXPECT_EQ(panel->cmbFmax->currentText(), QStringLiteral("6400"));
    EXPECT_TRUE(panel->CheckEnv->isChecked());
    EXPECT_TRUE(panel->cmdOK->isEnabled());
    click(panel->cmdOK);
    EXPECT_EQ(stored("RFmax", fanH), 6400);

    // Only copied alarm limits mark the clipboard as filled for a panel opened later.
    click(panel->cmdCancel);
    EXPECT_FALSE(open(pumpV)->cmdPaste->isEnabled());
}

TEST_F(RouteSettingTest, TheDatabaseEditorOpensThisPanelForADirection)
{
    frmDatabaseEdit *editor = frmDatabaseEdit::ShowDatabaseEdit(*main, main->contributions().databaseEdit);
    for (const QString &node : {dbKey('I', north), dbKey('M', pump), dbKey('D', pumpA)})
        ASSERT_TRUE(WindowClicks::clickNode(editor->tvTreeView, node)) << node.toStdString();
    ASSERT_TRUE(editor->cmdSetRoute->isEnabled());
    click(editor->cmdSetRoute);
    // value(0) is null when no panel is registered under that name, which the next assert catches.
    auto *panel = qobject_cast<frmRouteSetting *>(Forms::byName("frmRouteSetting").value(0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->DirectionID(), pumpA);
    EXPECT_TRUE(panel->isVisibleTo(main.get()));
}

// The settings and the mark of the alarm status land together or not at all, for one direction
// (Save) and for the whole machine (Apply): a mark the database refuses takes every setting
// back, the user is told why and the choice stays to be saved again.
TEST_F(RouteSettingTest, SavedSettingsCarryTheirAlarmMarkOrAreTakenBack)
{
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
        // Each case resets NarrowAL3 and AlarmStatus, since an earlier case may have written both.
        EXPECT_TRUE(db->exec("UPDATE Direction SET NarrowAL3 = 0"));
        EXPECT_TRUE(db->exec("DELETE FROM AlarmStatus"));
        // Each case either installs the refusal of the alarm mark or removes it; if that fails,
        // the database error is printed.
        ASSERT_TRUE(c.refused ? RefusedAlarmMark::install(*db) : RefusedAlarmMark::remove(*db))
            << db->lastError().toStdString();
        frmRouteSetting *panel = open(pumpH);
        UserEvents::click(panel->CheckEnv);
        ASSERT_TRUE(panel->CheckEnv->isChecked());
        if (c.wholeMachine)
            prompts.expectMessage("Old route settings for this machine will be changed\r\n\r\n"
                                  "Will you continue?",
                                  MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
        if (c.refused)
            prompts.expectMessage("The database refused the change.\r\n\r\n" + RefusedAlarmMark::Told,
                                  MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                                  "Route settings");
        // Apply (Command3) asks the whole-machine question first; a refusal then adds a critical
        // message titled Route settings.
        UserEvents::click(c.wholeMachine ? panel->Command3 : panel->cmdOK);
        // verifyDone checks that every expected prompt was shown.
        prompts.verifyDone();

        for (const std::int32_t direction : {pumpH, pumpV, pumpA}) {
            // For example, one direction with the mark written gives pumpH 1 and pumpV and pumpA
            // 0; a refused mark leaves all three at 0.
            const bool written = !c.refused && (c.wholeMachine || direction == pumpH);
            EXPECT_EQ(stored("NarrowAL3", direction), written ? 1 : 0) << direction;
        }
        EXPECT_EQ(stored("NarrowAL3", fanH), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM AlarmStatus WHERE FlagMustUpdate <> 0").toInt(),
                  c.refused ? 0 : 1);
        // After a refusal Save stays enabled and CheckEnv stays checked, so the same choice can be
        // saved again.
        EXPECT_EQ(panel->cmdOK->isEnabled(), c.refused) << "a refused choice stays to be saved";
        EXPECT_TRUE(panel->CheckEnv->isChecked());

        // Once the database takes the mark again, Save stores what the refusal kept.
        ASSERT_TRUE(RefusedAlarmMark::remove(*db));
        if (c.refused) {
            UserEvents::click(panel->cmdOK);
            EXPECT_EQ(stored("NarrowAL3", pumpH), 1);
        }
        click(panel->cmdCancel);
        // The panel is deleted before the next case opens a new one.
        QCoreApplication::processEvents();
    }
}
