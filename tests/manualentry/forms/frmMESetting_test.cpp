// The settings window of a manual-entry point opened from the database editor on a real
// database: what a store writes, the unit box's limit and a store that fails.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "manualentry/forms/frmMESetting.h"
#include "manualentry/forms/frmMETrend.h"
#include "measurements/alarm_status.h"
#include "manualentry/me_values.h"
#include "manualentry/me_settings.h"
#include "platform/windows/forms_registry.h"
#include "support/locale_guard.h"
#include "support/refused_alarm_mark.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace modManualEntry;

namespace {

class MESettingTest : public DatabaseEditTest {
protected:
    // The English locale fixes the decimal point and the two-decimal texts, such as "8.13" and
    // "98.60", that the tests compare.
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    int gauge = 0;
    // A guarded pointer, so it turns null if the window is destroyed; the two-pass test checks
    // this before opening the window again.
    QPointer<frmMESetting> settings;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        // Gauge gets unit bar. Its CoefBSF1 backs txtAHiD, CoefFTF1 backs txtAHiW and CoefFTF2
        // backs txtRangeHI. The values 10.333 and 8.125 have more decimals than the boxes show, so
        // a rewrite would be visible.
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, CoefBSF1, "
                       "CoefFTF1, CoefBPFO1, CoefBPFI1, CoefFTF2, CoefBSF2) "
                       "VALUES (?, 'Gauge', '1', 3, 'bar', 10.333, 8.125, 2, 1, 12, 0)",
                       {fan1});
        // Oil is stored in Celsius: CoefBSF1 37 shows as 98.60 °F (37 × 9/5 + 32), and Z1 0.95
        // shows in Text1.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Point SET BearType1=?, CoefBSF1=37, CoefFTF2=100, "
                                            "CoefBSF2=0, Z1=0.95 WHERE PointID=?"),
                             {UnitCelsius, oil}));
        // The copied settings are shared between windows, so they are cleared here; otherwise a
        // copy made by an earlier test could turn Paste on.
        MESettingFields::clipboard() = {};
        // On the screen, so that the windows' trees and buttons can be clicked.
        ASSERT_TRUE(WindowClicks::showWindow(main.get()));
    }

    // ASSERT only leaves this helper, so the calling test goes on after a missed click.
    static void press(QAbstractButton *button) { ASSERT_TRUE(WindowClicks::click(button)); }

    // Expands the mill and Fan 1, selects the point's node under the given letter, and presses the
    // editor's alarm button. It then takes the first registered settings window and checks that it
    // shows that point.
    void openSettings(int point, char letter)
    {
        open();
        click(key('I', mill));
        click(key('M', fan1));
        click(key(letter, point));
        press(editor->cmdSetAlarm);
        settings = dynamic_cast<frmMESetting *>(Forms::byName(QStringLiteral("frmMESetting")).value(0));
        ASSERT_TRUE(settings);
        ASSERT_EQ(settings->PointID(), point);
    }

    // The column name is spliced into the SQL text, so only the literal names the tests pass
    // belong here.
    double column(const char *name, int point)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM Point WHERE PointID=?").arg(QLatin1String(name)), {point})
            .toDouble();
    }

    // Reads the flag of the first AlarmStatus row; the query has no filter.
    bool mustUpdate()
    {
        return db->scalar(QStringLiteral("SELECT FlagMustUpdate FROM AlarmStatus")).toInt() != 0;
    }
};

TEST_F(MESettingTest, OnlyTheChangedLimitIsWrittenAndTheStatusMarked)
{
    openSettings(gauge, 'H');
    EXPECT_EQ(settings->txtAHiW->text(), QStringLiteral("8.13"));
    EXPECT_EQ(settings->Combo1->currentText(), QStringLiteral("bar"));
    // Nothing is edited yet, so OK stays off until a box changes; after a successful store it goes
    // off again.
    EXPECT_FALSE(settings->cmdOK->isEnabled());
    settings->txtAHiD->setText(QStringLiteral("11"));
    EXPECT_TRUE(settings->cmdOK->isEnabled());
    press(settings->cmdOK);
    EXPECT_FALSE(settings->cmdOK->isEnabled());
    EXPECT_DOUBLE_EQ(column("CoefBSF1", gauge), 11);
    // Untouched limits keep the precision they were stored with.
    EXPECT_NEAR(column("CoefFTF1", gauge), 8.125, 1e-6);
    EXPECT_TRUE(mustUpdate());
}

TEST_F(MESettingTest, StoredLimitsReachTheOpenTrendWindowOfThePoint)
{
    // Stores a value for the point, so the trend window has a value to draw.
    ASSERT_TRUE(SaveMEValue(*db, gauge, 9, 45000, 45000));
    openSettings(gauge, 'H');
    UserEvents::click(editor->cmdShow);
    QPointer<frmMETrend> trend =
        qobject_cast<frmMETrend *>(Forms::byName(QStringLiteral("frmMETrend")).value(0));
    ASSERT_TRUE(trend);
    // DangerHI comes from CoefBSF1 (10.333), and after the store it is read again as 11.
    EXPECT_FLOAT_EQ(trend->loadedTrend().limits.DangerHI, 10.333f);

    UserEvents::retype(settings->txtAHiD, QStringLiteral("11"));
    UserEvents::click(settings->cmdOK);
    UserEvents::settle();
    ASSERT_TRUE(trend);
    EXPECT_FLOAT_EQ(trend->loadedTrend().limits.DangerHI, 11.0f);
    // Deleting the container takes the trend window with it, so it does not outlive the test.
    delete trend->parentWidget();
}

TEST_F(MESettingTest, ATemperatureShownInFahrenheitIsStoredInCelsius)
{
    openSettings(oil, 'T');
    EXPECT_FALSE(settings->Frame2->isHidden());
    EXPECT_EQ(settings->Text1->text(), QStringLiteral("0.95"));
    // The next unit of the box, chosen with the arrow key.
    QTest::keyClick(settings->Combo2, Qt::Key_Down);
    ASSERT_EQ(settings->Combo2->currentIndex(), 1);
    // Index 1 is Fahrenheit, so 37 °C is shown converted as 98.60.
    EXPECT_EQ(settings->txtAHiD->text(), QStringLiteral("98.60"));
    EXPECT_EQ(settings->lblUnit[0]->text(), UnitFahrenheit);
    settings->txtAHiW->setText(QStringLiteral("212"));
    // Each press raises Text1 from 0.95 toward 1.00. Presses beyond that leave it at 1.00, so ten
    // presses cover the range.
    for (int up = 0; up < 10; ++up)   // stops at 1.00
        press(settings->upButton);
    EXPECT_EQ(settings->Text1->text(), QStringLiteral("1.00"));
    press(settings->cmdOK);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BearType1 FROM Point WHERE PointID=?"), {oil}).toString(),
              UnitFahrenheit);
    EXPECT_DOUBLE_EQ(column("CoefBSF1", oil), 37);   // shown as 98.60, not rewritten
    // 212 °F typed into txtAHiW is stored as 100 °C, while the untouched CoefBSF1 keeps its 37.
    EXPECT_NEAR(column("CoefFTF1", oil), 100, 1e-6);
    EXPECT_NEAR(column("Z1", oil), 1.0, 1e-6);
}

TEST_F(MESettingTest, TheFreeUnitTakesAtMostTwentyFiveCharacters)
{
    openSettings(gauge, 'H');
    QLineEdit *unit = settings->Combo1->lineEdit();
    unit->selectAll();
    // Thirty characters are typed, but the box keeps only the first UnitTextLimit.
    unit->insert(QString(30, QLatin1Char('m')));
    EXPECT_EQ(settings->Combo1->currentText().size(), UnitTextLimit);
    EXPECT_EQ(settings->lblUnit[3]->text(), settings->Combo1->currentText());
    press(settings->cmdOK);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BearType1 FROM Point WHERE PointID=?"), {gauge}).toString(),
              QString(UnitTextLimit, QLatin1Char('m')));
}

TEST_F(MESettingTest, AFailedStoreIsReportedAndTheEditsStay)
{
    openSettings(gauge, 'H');
    // The trigger aborts every UPDATE on Point, so any store of the point's settings fails.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "CREATE TRIGGER keep_points BEFORE UPDATE ON Point BEGIN SELECT RAISE(ABORT, 'Point is locked'); END")));
    settings->txtAHiD->setText(QStringLiteral("11"));
    // Storing once directly makes the same failure, so db->lastError() holds the exact text the
    // message box is expected to show.
    SettingsChange change;
    change.AHiD = 11;
    ASSERT_EQ(WriteMEPointSettings(*db, gauge, change), StoreResult::Failed);
    prompts.expectMessage("The database refused the change.\r\n\r\n" + db->lastError(), MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK, "SaveControls");
    press(settings->cmdOK);
    prompts.verifyDone();
    EXPECT_TRUE(settings->isChanged());
    EXPECT_TRUE(settings->cmdOK->isEnabled());
    EXPECT_EQ(settings->txtAHiD->text(), QStringLiteral("11"));
    // The failed store left the alarm status flag unset.
    EXPECT_FALSE(mustUpdate());
}

// The limits and the mark of the alarm status land together or not at all: a mark the database
// refuses takes the limits back, the user is told why and the edits stay to be saved again.
TEST_F(MESettingTest, StoredLimitsCarryTheirAlarmMarkOrAreTakenBack)
{
    // Both passes share one settings window. Each pass first restores CoefBSF1 and clears the
    // status flag, so the refused pass starts from the same state as the written one.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "mark refused" : "mark written");
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE Point SET CoefBSF1=10.333 WHERE PointID=?"), {gauge}));
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, false));
        if (refused) {
            ASSERT_TRUE(RefusedAlarmMark::install(*db)) << db->lastError().toStdString();
        }
        // A snapshot of the alarm status rows, compared after the refused pass to show they are
        // unchanged.
        const QString record = RefusedAlarmMark::rowsOf(*db);
        if (!settings)
            openSettings(gauge, 'H');
        else
            settings->UpdateControls();
        UserEvents::retype(settings->txtAHiD, QStringLiteral("11"));
        if (refused)
            prompts.expectMessage("The database refused the change.\r\n\r\n" + RefusedAlarmMark::Told,
                                  MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK, "SaveControls");
        UserEvents::click(settings->cmdOK);
        prompts.verifyDone();

        // A refused mark takes the limit back to 10.333 too, since both are stored together.
        EXPECT_NEAR(column("CoefBSF1", gauge), refused ? 10.333 : 11, 1e-6);
        EXPECT_EQ(settings->isChanged(), refused);
        EXPECT_EQ(settings->cmdOK->isEnabled(), refused);
        EXPECT_EQ(settings->txtAHiD->text(), QStringLiteral("11"));
        if (refused)
            EXPECT_EQ(RefusedAlarmMark::rowsOf(*db), record);
        else
            EXPECT_TRUE(mustUpdate());
    }
}

TEST_F(MESettingTest, AnotherPointStoresThePendingEditsFirstAndCancelDropsThem)
{
    openSettings(gauge, 'H');
    settings->txtRangeHI->setText(QStringLiteral("20"));
    // Moving to another point first stores gauge's pending range edit (20); the clipboard is
    // empty, so Paste stays off.
    click(key('T', oil));   // the open window follows the selection
    EXPECT_EQ(settings->PointID(), oil);
    EXPECT_DOUBLE_EQ(column("CoefFTF2", gauge), 20);
    EXPECT_FALSE(settings->cmdPaste->isEnabled());

    settings->txtRangeHI->setText(QStringLiteral("150"));
    press(settings->cmdCancel);
    // Cancel drops the typed 150, so oil keeps its range of 100.
    EXPECT_DOUBLE_EQ(column("CoefFTF2", oil), 100);
}

TEST_F(MESettingTest, SettingsPasteIntoAPointOfTheSameKindOnly)
{
    // Tank is selected under 'H' like gauge, so gauge's copied settings can be pasted into it;
    // oil, under 'T', refuses them.
    const int tank = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1) "
                            "VALUES (?, 'Tank', '1', 4, 'l')",
                            {fan1});
    openSettings(gauge, 'H');
    press(settings->cmdCopy);
    click(key('T', oil));
    EXPECT_FALSE(settings->cmdPaste->isEnabled());
    click(key('H', tank));
    ASSERT_TRUE(settings->cmdPaste->isEnabled());
    press(settings->cmdPaste);
    // The copy takes the values as the boxes showed them.
    EXPECT_EQ(settings->txtAHiD->text(), QStringLiteral("10.33"));
    EXPECT_EQ(settings->Combo1->currentText(), QStringLiteral("bar"));
    press(settings->cmdOK);
    // The copy holds the shown text 10.33, not the stored 10.333, and that is what tank gets.
    EXPECT_NEAR(column("CoefBSF1", tank), 10.33, 1e-5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BearType1 FROM Point WHERE PointID=?"), {tank}).toString(),
              QStringLiteral("bar"));
}

} // namespace
