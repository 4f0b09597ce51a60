// The whole-database alarm update: its question, the levels it leaves, its progress, Escape,
// and the shared record it clears, stamps or marks again.
#include "measurement_fixture.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/alarm_update.h"
#include "measurements/database_progress.h"
#include "platform/command_bar.h"
#include "platform/forms_registry.h"
#include "shared/globals.h"
#include "shell/command_bar_layout.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"

#include <algorithm>
#include <functional>

namespace {

const QString Title = QStringLiteral("Update alarm status");
const QString Question = QStringLiteral("Update alarms in database now?");

class RecordingProgress : public DatabaseProgressDisplay {
public:
    QStringList shows;
    QList<float> fractions;
    QString text;
    std::function<void(int draw)> onDraw;

    void showDatabaseProgress(bool show) override { shows << (show ? "show" : "hide"); }
    void drawDatabaseProgress(float fraction, const QString &label, quint32 colour) override
    {
        EXPECT_EQ(colour, 0xC00000u);
        if (label == QLatin1String(" "))
            return;
        fractions << fraction;
        text = label;
        if (onDraw)
            onDraw(int(fractions.size()));
    }
};

class TreeWindow : public QObject, public AlarmIconTreeWindow {
public:
    TreeWindow() { Forms::add(this, QStringLiteral("frmDatabaseEdit")); }
    int refreshes = 0;
    void RefreshTreeAlarmIcons() override { ++refreshes; }
};

} // namespace

class AlarmUpdate : public MeasurementFixture {
protected:
    CommandBar bar;
    RecordingProgress progress;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        modGeneral::BuildCommandBar(bar);
        globals().ServerConnected = true;
        modDatabase::SetDatabaseProgressDisplay(&progress);
    }
    void TearDown() override
    {
        modDatabase::SetDatabaseProgressDisplay(nullptr);
        modDatabase::SetManualEntryAlarmJudge({});
    }

    bool pressed() { return bar.tool(QStringLiteral("butARefresh"))->checked(); }
    std::optional<modONLINE::AlarmStatusRecord> record() { return modONLINE::ReadAlarmStatus(*db); }
    void confirm() { modONLINE::ConfirmAlarmStatusUpdate(bar, db.get()); }

    int level(const char *table, const char *key, int id)
    {
        return value(QString("SELECT FlagAlarm FROM %1 WHERE %2 = ?").arg(table, key), {id})
            .toInt();
    }
    // A direction with overall limits 2 and 4 whose newest value is `velocity`.
    int directionAt(int point, float velocity)
    {
        const int direction = addDirection(point);
        setLimits(direction, 2, 4, 0, 0, 0, 0);
        MeasurementRow row;
        row.measDate = 45000;
        row.velocity = velocity;
        addData(direction, row);
        return direction;
    }
};

TEST_F(AlarmUpdate, APressedButtonOnlySaysThatNothingIsNeeded)
{
    modONLINE::SetAlarmStatusMustUpdate(*db);
    bar.tool(QStringLiteral("butARefresh"))->setChecked(true);
    ScopedPrompter prompts;
    prompts.expectMessage("No any changes in alarm status\nUpdate alarm status isn't required",
                          MsgButtons::OK, MsgIcon::Information, 1, MsgResult::OK, Title);
    confirm();
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_TRUE(progress.shows.isEmpty());
}

TEST_F(AlarmUpdate, NoLeavesEverything)
{
    modONLINE::SetAlarmStatusMustUpdate(*db);
    run("UPDATE Plant SET FlagAlarm = 3");
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::No, Title);
    confirm();
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_EQ(record()->LastUpdate, 0);
    EXPECT_EQ(level("Plant", "PlantID", plantId), 3);
    EXPECT_FALSE(pressed());
}

TEST_F(AlarmUpdate, AnEmptyDatabaseIsStampedAsUpdated)
{
    run("DELETE FROM Direction");
    TreeWindow tree;
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    ASSERT_TRUE(record());
    EXPECT_FALSE(record()->FlagMustUpdate);
    EXPECT_GT(record()->LastUpdate, 0);
    EXPECT_TRUE(pressed());
    EXPECT_EQ(tree.refreshes, 1);
    EXPECT_EQ(progress.shows, QStringList({"show", "hide"}));
}

TEST_F(AlarmUpdate, EveryParentEndsWithTheHighestLevelBelowIt)
{
    const int danger = directionAt(pointId, 5);
    const int otherMachine = addMachine(plantId);
    const int otherPoint = addPoint(otherMachine);
    const int warning = directionAt(otherPoint, 3);
    // Levels of an earlier update that are too high now.
    run("UPDATE Direction SET FlagAlarm = 3");
    run("UPDATE Point SET FlagAlarm = 3");
    run("UPDATE Machine SET FlagAlarm = 3");
    // Points that are not vibration points go to the manual-entry judgement.
    const int heat = addPoint(machineId, "2");
    QList<int> judged;
    modDatabase::SetManualEntryAlarmJudge([&](Connection &, qint32 point, bool raise) {
        EXPECT_TRUE(raise);
        judged << point;
        return 0;
    });

    modONLINE::SetAlarmStatusMustUpdate(*db);
    EXPECT_TRUE(modDatabase::UpdateAllAlarmStatus(*db));
    EXPECT_EQ(level("Direction", "DirectionID", directionId), 0);
    EXPECT_EQ(level("Direction", "DirectionID", danger), 3);
    EXPECT_EQ(level("Direction", "DirectionID", warning), 2);
    EXPECT_EQ(level("Point", "PointID", pointId), 3);
    EXPECT_EQ(level("Point", "PointID", otherPoint), 2);
    EXPECT_EQ(level("Machine", "MachineID", otherMachine), 2);
    EXPECT_EQ(level("Point", "PointID", heat), 0);
    EXPECT_EQ(level("Plant", "PlantID", plantId), 3);
    EXPECT_EQ(judged, QList<int>({heat}));
    // Four items, each drawn before it is judged.
    EXPECT_EQ(progress.fractions, QList<float>({0, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(progress.text, "Upgrading database alarms status");
    EXPECT_FALSE(globals().MainConnectionBusy);
}

TEST_F(AlarmUpdate, EscapeStopsTheUpdateAndTheRecordStaysMarked)
{
    for (int i = 0; i < 4; ++i)
        directionAt(pointId, 5);
    modONLINE::SetAlarmStatusMustUpdate(*db);
    globals().AbortFlag = true;   // cleared when the update begins
    progress.onDraw = [](int draw) {
        if (draw == 2)
            globals().AbortFlag = true;
    };
    TreeWindow tree;
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_EQ(record()->LastUpdate, 0);
    EXPECT_EQ(tree.refreshes, 0);
    EXPECT_FALSE(pressed());
    EXPECT_EQ(progress.shows, QStringList({"show", "hide"}));
    // The second item, drawn when Escape came, was judged (the first has no limits); no item
    // after it was.
    EXPECT_EQ(value("SELECT COUNT(*) FROM Direction WHERE FlagAlarm = 3").toInt(), 1);
}

TEST_F(AlarmUpdate, AMarkWrittenDuringTheUpdateSurvivesIt)
{
    directionAt(pointId, 1);
    modONLINE::SetAlarmStatusMustUpdate(*db);
    // Another copy stores new measurements while the update runs.
    progress.onDraw = [this](int) { modONLINE::SetAlarmStatusMustUpdate(*db); };
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    ASSERT_TRUE(record());
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_GT(record()->LastUpdate, 0);
    EXPECT_FALSE(pressed());
}

TEST_F(AlarmUpdate, AFailureOfTheClearingIsReportedAndMarksAgain)
{
    modONLINE::WriteAlarmStatusUpdated(*db, true);
    const double stamp = record()->LastUpdate;
    run("CREATE TRIGGER refuse BEFORE UPDATE ON Machine BEGIN SELECT RAISE(ABORT, 'no'); END");
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_EQ(record()->LastUpdate, stamp);
    EXPECT_EQ(progress.shows, QStringList({"show", "hide"}));
}

// A raise the engine refuses ends the update: its batch is rolled back, nothing is stamped and
// the record stays marked, so no copy shows the plant as judged. The directions are raised a batch
// at a time and their parents in one last batch; a refusal in either leaves no parent raised.
TEST_F(AlarmUpdate, ARefusedRaiseFailsTheUpdateAndTheRecordStaysMarked)
{
    const struct {
        const char *refusingTable;
        int directionLevel; // after the failed update
    } cases[] = {{"Direction", 0}, {"Plant", 3}};
    for (const auto &refused : cases) {
        SCOPED_TRACE(refused.refusingTable);
        const int danger = directionAt(pointId, 5);
        modONLINE::WriteAlarmStatusUpdated(*db, true);
        const double stamp = record()->LastUpdate;
        run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF FlagAlarm ON %1 "
                           "WHEN NEW.FlagAlarm > 0 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(QLatin1String(refused.refusingTable)));
        {
            TreeWindow tree;
            ScopedPrompter prompts;
            prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1,
                                  MsgResult::Yes, Title);
            confirm();
            ASSERT_TRUE(record());
            EXPECT_TRUE(record()->FlagMustUpdate);
            EXPECT_EQ(record()->LastUpdate, stamp);
            EXPECT_FALSE(pressed());
            EXPECT_EQ(tree.refreshes, 0);
        }
        EXPECT_EQ(level("Direction", "DirectionID", danger), refused.directionLevel);
        EXPECT_EQ(level("Point", "PointID", pointId), 0);
        EXPECT_EQ(level("Machine", "MachineID", machineId), 0);
        EXPECT_EQ(progress.shows, QStringList({"show", "hide"}));
        run("DROP TRIGGER refuse");
        progress.shows.clear();
    }
}

TEST_F(AlarmUpdate, AFailedPointJudgementFailsTheUpdate)
{
    directionAt(pointId, 5);
    addPoint(machineId, "2");
    modDatabase::SetManualEntryAlarmJudge(
        [](Connection &, qint32, bool) -> std::optional<int> { return std::nullopt; });
    EXPECT_FALSE(modDatabase::UpdateAllAlarmStatus(*db));
    // The parents are raised only after every judgement: none is raised from a partial one.
    EXPECT_EQ(level("Point", "PointID", pointId), 0);
    EXPECT_EQ(level("Machine", "MachineID", machineId), 0);
}

TEST(AlarmUpdateStatements, ARefusedRaiseRollsTheBatchBackOnAServer)
{
    RecordingConnection server(ServerKind::NetworkSqlServer);
    server.failWhen("UPDATE Machine SET FlagAlarm = (SELECT MAX", "deadlock victim");
    EXPECT_FALSE(modDatabase::UpdateAllAlarmStatus(server));
    const auto log = server.log();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last().call, RecordingConnection::Call::Rollback);
    const QStringList texts = server.statementTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &text) {
        return text.startsWith("UPDATE Point SET FlagAlarm = (SELECT MAX");
    }));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString &text) {
        return text.startsWith("UPDATE Plant SET FlagAlarm = (");
    }));
}

TEST_F(AlarmUpdate, AClickWhileTheUpdateRunsIsIgnored)
{
    directionAt(pointId, 5);
    modONLINE::SetAlarmStatusMustUpdate(*db);
    int nested = 0;
    progress.onDraw = [&](int) {
        ++nested;
        confirm();
        EXPECT_FALSE(modDatabase::UpdateAllAlarmStatus(*db));
    };
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    EXPECT_EQ(nested, 2);
    EXPECT_FALSE(record()->FlagMustUpdate);
    EXPECT_TRUE(pressed());
}
