// The keypad window on a real database: a value typed for a manual-entry point is stored,
// judged by the next alarm update and marks the alarm status.
#include "hierarchy/forms/database_edit_fixture.h"
#include "manualentry/forms/frmKeypad.h"
#include "manualentry/me_values.h"
#include "measurements/alarm_update.h"
#include "platform/forms_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class KeypadTest : public DatabaseEditTest {
protected:
    int gauge = 0;
    QPointer<frmKeypad> keypad;

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        gauge = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder, BearType1, "
                       "CoefBSF1, CoefFTF1, CoefFTF2) VALUES (?, 'Gauge', '1', 3, 'bar', 10, 8, 12)",
                       {fan1});
    }

    void TearDown() override
    {
        if (keypad)
            delete keypad->parentWidget();
        DatabaseEditTest::TearDown();
    }

    void openKeypad()
    {
        main->ABar2_ToolClick(QStringLiteral("butTManualEntry"));
        keypad = dynamic_cast<frmKeypad *>(Forms::byName(QStringLiteral("frmKeypad")).value(0));
        ASSERT_TRUE(keypad);
    }

    void choose(const QString &nodeKey)
    {
        KeyedTree &t = keypad->tvTreeView->tree();
        ASSERT_TRUE(t.select(nodeKey)) << nodeKey.toStdString();
        keypad->tvTreeView_NodeClick();
    }

    void openGauge()
    {
        openKeypad();
        choose(key('I', mill));
        choose(key('M', fan1));
        choose(key('H', gauge));
    }

    bool mustUpdate()
    {
        return db->scalar(QStringLiteral("SELECT FlagMustUpdate FROM AlarmStatus")).toInt() != 0;
    }
};

TEST_F(KeypadTest, ATypedValueIsStoredMarkedAndJudgedByTheUpdate)
{
    openGauge();
    EXPECT_EQ(keypad->lblUnit->text(), QStringLiteral("bar"));
    keypad->Number_Click(9);
    keypad->Decimal_Click();
    keypad->Number_Click(5);
    EXPECT_EQ(keypad->Readout->text(), QStringLiteral("9.5"));
    keypad->cmdEnter_Click();
    EXPECT_EQ(keypad->storeCount(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData WHERE PointID=?", {gauge}), 1);
    EXPECT_FLOAT_EQ(db->scalar(QStringLiteral("SELECT MEValue FROM MEData")).toFloat(), 9.5f);
    EXPECT_TRUE(mustUpdate());

    ASSERT_TRUE(modDatabase::UpdateAllAlarmStatus(*db));
    EXPECT_EQ(count("SELECT FlagAlarm FROM Point WHERE PointID=?", {gauge}), 2);
    EXPECT_EQ(count("SELECT FlagAlarm FROM Machine WHERE MachineID=?", {fan1}), 2);
    EXPECT_EQ(count("SELECT FlagAlarm FROM Plant WHERE PlantID=?", {mill}), 2);
}

TEST_F(KeypadTest, AnUnreadableValueIsRefusedAndATemperaturePointTakesNone)
{
    openGauge();
    keypad->Readout->setText(QStringLiteral("1.5."));
    prompts.expectMessage("Invalid numeric entry", MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK,
                          "Tavrel");
    keypad->cmdEnter_Click();
    prompts.verifyDone();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 0);

    // A temperature point is not chosen outside the hidden mode: the gauge stays, but the store
    // refuses what is not a manual-entry point only when it is selected.
    choose(key('T', oil));
    EXPECT_EQ(keypad->lblUnit->text(), QStringLiteral("bar"));
    keypad->Readout->setText(QStringLiteral("3"));
    keypad->cmdEnter_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MEData"), 0);
    EXPECT_EQ(keypad->storeCount(), 0);
}

TEST_F(KeypadTest, AFailedStoreIsReportedNeitherCountedNorMarked)
{
    openGauge();
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE MEData")));
    keypad->Readout->setText(QStringLiteral("4"));
    // The message is the engine's own reason, as the same store gives it.
    ASSERT_FALSE(modManualEntry::SaveMEValue(*db, gauge, 4, 45000, 45000));
    prompts.expectMessage(db->lastError(), MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK,
                          "SaveMEValue");
    keypad->cmdEnter_Click();
    prompts.verifyDone();
    EXPECT_EQ(keypad->storeCount(), 0);
    EXPECT_FALSE(mustUpdate());
}

TEST_F(KeypadTest, AnUnreadableDateDisablesTheKeypadUntilCorrected)
{
    openGauge();
    const QString good = keypad->txtDate->text();
    keypad->txtDate->setText(QStringLiteral("abc"));
    EXPECT_FALSE(keypad->cmdEnter->isEnabled());
    EXPECT_TRUE(keypad->lblStart->text().startsWith(QStringLiteral("Invalid date")));
    keypad->txtDate->setText(good);
    EXPECT_TRUE(keypad->cmdEnter->isEnabled());
}

TEST_F(KeypadTest, ClosingAfterAStoreMarksTheRecordAgain)
{
    openGauge();
    keypad->Readout->setText(QStringLiteral("4"));
    keypad->cmdEnter_Click();
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE AlarmStatus SET FlagMustUpdate=0")));
    keypad->close();
    EXPECT_TRUE(mustUpdate());
}

} // namespace
