// The whole-database alarm update: its question, the levels it leaves, its progress, Escape,
// and the shared record it clears, stamps or marks again.
#include "measurement_fixture.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/alarm_update.h"
#include "measurements/database_progress.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "shell/command_bar_layout.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "platform/sql/sql_connection.h"

#include <algorithm>
#include <functional>
#include <tuple>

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

    // The box of an update that failed: the sentence, then the engine's reason.
    static QString refused(const QString &reason)
    {
        return QStringLiteral("The database refused the change.\r\n\r\n") + reason;
    }
    // The reason the engine gives when `sql` is refused, as the update's own statement of that
    // kind will be.
    QString reasonOf(const QString &sql)
    {
        EXPECT_FALSE(db->exec(sql));
        return db->lastError();
    }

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
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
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
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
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
    // Judged without raising: the update writes the point's level and its parents' itself.
    modDatabase::SetManualEntryAlarmJudge([&](Connection &, qint32 point, bool raise) {
        EXPECT_FALSE(raise);
        judged << point;
        return 0;
    });

    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
    EXPECT_TRUE(modDatabase::UpdateAllAlarmStatus(*db));
    EXPECT_EQ(level("Direction", "DirectionID", directionId), 0);
    EXPECT_EQ(level("Direction", "DirectionID", danger), 3);
    EXPECT_EQ(level("Direction", "DirectionID", warning), 2);
    EXPECT_EQ(level("Point", "PointID", pointId), 3);
    EXPECT_EQ(level("Point", "PointID", otherPoint), 2);
    EXPECT_EQ(level("Machine", "MachineID", otherMachine), 2);
    EXPECT_EQ(level("Point", "PointID", heat), 0);
    EXPECT_EQ(level("Plant", "PlantID", plantId), 3);
    EXPECT_EQ(judged, QList<int>{heat});
    // Four items, each drawn before it is judged.
    EXPECT_EQ(progress.fractions, QList<float>({0, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(progress.text, "Upgrading database alarms status");
    EXPECT_FALSE(globals().MainConnectionBusy);
}

TEST_F(AlarmUpdate, EscapeStopsTheUpdateAndTheRecordStaysMarked)
{
    for (int i = 0; i < 4; ++i)
        directionAt(pointId, 5);
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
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
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
    // Another copy stores new measurements while the update runs.
    progress.onDraw = [this](int) { EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db)); };
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    ASSERT_TRUE(record());
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_GT(record()->LastUpdate, 0);
    EXPECT_FALSE(pressed());
}

// A refusal anywhere, the record's own writes included, is shown with the engine's reason, and
// leaves the record marked with its old date and every level as it was or as judged.
TEST_F(AlarmUpdate, ARefusalIsShownWithTheEnginesReasonAndTheRecordStaysMarked)
{
    const int danger = directionAt(pointId, 5);
    // Levels of an earlier update: each differs from the new one.
    run("UPDATE Direction SET FlagAlarm = 1");
    run("UPDATE Point SET FlagAlarm = 1");
    run("UPDATE Machine SET FlagAlarm = 1");
    run("UPDATE Plant SET FlagAlarm = 1");
    const struct {
        const char *name;
        const char *trigger;   // the refusal
        const char *probe;     // a statement the trigger refuses as it refuses the update's
        int direction;         // the level of `danger` after the refusal
    } cases[] = {
        {"the mark at the start", "BEFORE UPDATE ON AlarmStatus", "UPDATE AlarmStatus SET FlagLong=0",
         1},
        {"a level of a direction", "BEFORE UPDATE OF FlagAlarm ON Direction",
         "UPDATE Direction SET FlagAlarm=3", 1},
        {"the roll-up", "BEFORE UPDATE OF FlagAlarm ON Machine", "UPDATE Machine SET FlagAlarm=3", 3},
        {"the stamp at the end", "BEFORE UPDATE OF LastUpdate ON AlarmStatus",
         "UPDATE AlarmStatus SET LastUpdate=1", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("UPDATE Direction SET FlagAlarm = 1");
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, true));
        const double stamp = record()->LastUpdate;
        run(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused: %2'); END")
                .arg(QLatin1String(c.trigger), QLatin1String(c.name)));
        const QString reason = reasonOf(QLatin1String(c.probe));
        ASSERT_TRUE(reason.contains(QLatin1String(c.name))) << reason.toStdString();
        {
            TreeWindow tree;
            ScopedPrompter prompts;
            prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1,
                                  MsgResult::Yes, Title);
            prompts.expectMessage(refused(reason), MsgButtons::OK, MsgIcon::Critical, 1,
                                  MsgResult::OK, Title);
            confirm();
            EXPECT_EQ(tree.refreshes, 0);
        }
        ASSERT_TRUE(record());
        EXPECT_TRUE(record()->FlagMustUpdate);
        EXPECT_EQ(record()->LastUpdate, stamp);
        EXPECT_FALSE(pressed());
        EXPECT_EQ(level("Direction", "DirectionID", danger), c.direction);
        EXPECT_EQ(level("Direction", "DirectionID", directionId), c.direction == 1 ? 1 : 0);
        for (const auto &[table, key, id] : {std::tuple{"Point", "PointID", pointId},
                                             std::tuple{"Machine", "MachineID", machineId},
                                             std::tuple{"Plant", "PlantID", plantId}})
            EXPECT_EQ(level(table, key, id), 1) << table;
        EXPECT_EQ(progress.shows, QStringList({"show", "hide"}));
        progress.shows.clear();
        run("DROP TRIGGER refuse");
    }
}

// Another program that holds the database's write lock makes the update fail at its first
// write: the user is told why, and the levels and the record stay as they were.
TEST_F(AlarmUpdate, AnotherProgramsWriteLockFailsTheUpdateVisibly)
{
    const int danger = directionAt(pointId, 5);
    run("UPDATE Machine SET FlagAlarm = 2");
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, true));
    const double stamp = record()->LastUpdate;
    // Waiting out the lock is the engine's business; a short wait keeps the test quick.
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA busy_timeout = 50")));
    QString error;
    const auto other = SqlConnection::openSqlite(
        TestEnvironment::programFolder() + QStringLiteral("/Measure.lv3"), &error);
    ASSERT_TRUE(other) << error.toStdString();
    ASSERT_TRUE(other->execDirect(QStringLiteral("BEGIN IMMEDIATE")));
    const QString reason = reasonOf(QStringLiteral("UPDATE AlarmStatus SET FlagLong=0"));
    {
        ScopedPrompter prompts;
        prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes,
                              Title);
        prompts.expectMessage(refused(reason), MsgButtons::OK, MsgIcon::Critical, 1,
                              MsgResult::OK, Title);
        confirm();
    }
    EXPECT_TRUE(record()->FlagMustUpdate);
    EXPECT_EQ(record()->LastUpdate, stamp);
    EXPECT_EQ(level("Direction", "DirectionID", danger), 0);
    EXPECT_EQ(level("Machine", "MachineID", machineId), 2);
    EXPECT_FALSE(pressed());

    // Once the lock is gone, the same command goes through.
    ASSERT_TRUE(other->execDirect(QStringLiteral("ROLLBACK")));
    ScopedPrompter prompts;
    prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1, MsgResult::Yes, Title);
    confirm();
    EXPECT_FALSE(record()->FlagMustUpdate);
    EXPECT_EQ(level("Machine", "MachineID", machineId), 3);
    EXPECT_TRUE(pressed());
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
        EXPECT_TRUE(modONLINE::WriteAlarmStatusUpdated(*db, true));
        const double stamp = record()->LastUpdate;
        run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF FlagAlarm ON %1 "
                           "WHEN NEW.FlagAlarm > 0 BEGIN SELECT RAISE(ABORT, 'no'); END")
                .arg(QLatin1String(refused.refusingTable)));
        const QString reason = reasonOf(
            QStringLiteral("UPDATE %1 SET FlagAlarm = 3").arg(QLatin1String(refused.refusingTable)));
        {
            TreeWindow tree;
            ScopedPrompter prompts;
            prompts.expectMessage(Question, MsgButtons::YesNo, MsgIcon::Question, 1,
                                  MsgResult::Yes, Title);
            prompts.expectMessage(AlarmUpdate::refused(reason), MsgButtons::OK, MsgIcon::Critical,
                                  1, MsgResult::OK, Title);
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
    server.failWhen("UPDATE Machine SET FlagAlarm = COALESCE((SELECT MAX", "deadlock victim");
    EXPECT_FALSE(modDatabase::UpdateAllAlarmStatus(server));
    const auto log = server.log();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last().call, RecordingConnection::Call::Rollback);
    const QStringList texts = server.statementTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &text) {
        return text.startsWith("UPDATE Point SET FlagAlarm = COALESCE((SELECT MAX");
    }));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const QString &text) {
        return text.startsWith("UPDATE Plant SET FlagAlarm = ");
    }));
}

TEST_F(AlarmUpdate, AClickWhileTheUpdateRunsIsIgnored)
{
    directionAt(pointId, 5);
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(*db));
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
