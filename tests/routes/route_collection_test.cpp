// The route collection settings: how a stored direction shows, and what a store writes and
// leaves alone.
#include "route_database.h"
#include "routes/route_collection.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/refused_alarm_mark.h"

using namespace RouteCollection;

// Fmax values map onto the entries 1600, 3200 and 6400, and filter values onto 500, 1000, 2000 and
// 3000.
TEST(RouteCollectionChoice, AStoredValueShowsAsTheSmallestEntryNotBelowIt)
{
    // Each case pairs a stored RFmax and NarrowAL4 with the entry indexes that Shown must pick.
    const struct {
        float fmax;
        int fmaxIndex;
        float filter;
        int filterIndex;
    } cases[] = {
        {0, 0, 0, 0},       {1000, 0, 500, 0},   {1600, 0, 501, 1},  {1601, 1, 750, 1},
        {2000, 1, 1000, 1}, {3200, 1, 1001, 2},  {3201, 2, 2000, 2}, {6400, 2, 2500, 3},
        {90000, 2, 9000, 3},
    };
    // For example, 1601 exceeds 1600, so it shows as index 1, the 3200 entry. 90000 exceeds every
    // entry and shows as the last, index 2. 2500 shows as 3000, at index 3.
    for (const auto &c : cases) {
        DirectionSettings settings;
        settings.RFmax = c.fmax;
        settings.NarrowAL4 = c.filter;
        const Choice shown = Shown(settings);
        EXPECT_EQ(shown.fmaxIndex, c.fmaxIndex) << c.fmax;
        EXPECT_EQ(shown.filterIndex, c.filterIndex) << c.filter;
    }
    DirectionSettings newDirection;
    newDirection.RFmax = 2000;
    newDirection.RCollectBC = true;
    // The Choice fields run in this order: fmax index, RCollectBC, filter index, envelope. 2000
    // maps to index 1, and a NarrowAL3 of 0 shows no envelope.
    EXPECT_EQ(Shown(newDirection), (Choice{1, true, 0, false}));
    newDirection.NarrowAL3 = 3;
    // A nonzero NarrowAL3, here 3, shows as envelope collection.
    EXPECT_TRUE(Shown(newDirection).collectEnvelope);
}

TEST(RouteCollectionChoice, TakingAChoiceChangesOnlyTheCollectionFieldsItOwns)
{
    DirectionSettings settings;
    settings.OverallW = 4.5f;
    settings.NarrowAL1 = 2;
    settings.RCollectEnv_FRange = 12;
    settings.NarrowAL5 = 7;
    settings.RCollectTime = true;
    // Take sets RFmax, RCollectBC, NarrowAL4 and NarrowAL3 from the choice, and fixes
    // RCollectTime, RResolution, RSampleNos and RTransdID. Every other field keeps its value.
    Take(Choice{2, true, 3, true}, settings);
    EXPECT_EQ(settings.RFmax, 6400);
    EXPECT_TRUE(settings.RCollectBC);
    EXPECT_EQ(settings.NarrowAL4, 3000);
    EXPECT_EQ(settings.NarrowAL3, 1);
    EXPECT_FALSE(settings.RCollectTime);
    EXPECT_EQ(settings.RResolution, 0.5f);
    EXPECT_EQ(settings.RSampleNos, 8);
    EXPECT_EQ(settings.RTransdID, 0);
    EXPECT_EQ(settings.OverallW, 4.5f);
    EXPECT_EQ(settings.NarrowAL1, 2);
    EXPECT_EQ(settings.RCollectEnv_FRange, 12);
    EXPECT_EQ(settings.NarrowAL5, 7);
}

TEST(RouteCollectionChoice, TheFmaxEntriesReadInHertzOrRevolutions)
{
    // The texts are the entries multiplied by the factor; with 60, 1600 reads 96000.
    EXPECT_EQ(FmaxTexts(1), QStringList({"1600", "3200", "6400"}));
    EXPECT_EQ(FmaxTexts(60), QStringList({"96000", "192000", "384000"}));
    EXPECT_EQ(FilterTexts(), QStringList({"500", "1000", "2000", "3000"}));
}

namespace {

class RouteCollectionSave : public RouteDatabase {
protected:
    void SetUp() override
    {
        RouteDatabase::SetUp();
        // Every direction gets values that a save must leave alone, plus RFmax 2000, and the empty
        // AlarmStatus makes a new mark visible.
        EXPECT_TRUE(db->exec("UPDATE Direction SET RCollectEnv_FRange = 9, NarrowAL5 = 4, NarrowAL6 = 5, "
                 "OverallW = 2.5, RFmax = 2000"));
        EXPECT_TRUE(db->exec("DELETE FROM AlarmStatus"));
    }

    QVariantList directionColumn(const char *name)
    {
        // This reads one column across all directions in DirectionID order, for comparing before
        // and after.
        return column(QStringLiteral("SELECT %1 FROM Direction ORDER BY DirectionID")
                          .arg(QString::fromLatin1(name)));
    }
};

} // namespace

TEST_F(RouteCollectionSave, OneDirectionGetsTheChoiceAndKeepsEverythingElse)
{
    // written counts the directions updated: only pumpH here.
    EXPECT_EQ(Save(*db, pumpH, Choice{2, true, 2, true}, false).written, 1);
    DirectionSettings stored;
    ASSERT_TRUE(modDatabase::ReadDirectionSettings(*db, pumpH, stored));
    EXPECT_EQ(stored.RFmax, 6400);
    EXPECT_TRUE(stored.RCollectBC);
    EXPECT_EQ(stored.NarrowAL4, 2000);
    EXPECT_EQ(stored.NarrowAL3, 1);
    EXPECT_EQ(stored.RSampleNos, 8);
    EXPECT_EQ(stored.RResolution, 0.5f);
    EXPECT_EQ(stored.RCollectEnv_FRange, 9) << "kept, not written as 0";
    EXPECT_EQ(stored.NarrowAL5, 4);
    EXPECT_EQ(stored.NarrowAL6, 5);
    EXPECT_EQ(stored.OverallW, 2.5f);
    DirectionSettings other;
    ASSERT_TRUE(modDatabase::ReadDirectionSettings(*db, pumpV, other));
    EXPECT_EQ(other.RFmax, 2000);
    // The save also leaves a row in AlarmStatus with FlagMustUpdate set to 1.
    EXPECT_EQ(value("SELECT FlagMustUpdate FROM AlarmStatus").toInt(), 1);
}

TEST_F(RouteCollectionSave, TheWholeMachineGetsTheChoiceAndOtherMachinesNothing)
{
    EXPECT_TRUE(db->exec("UPDATE Direction SET RCollectEnv_FRange = 3 WHERE DirectionID = ?", {pumpA}));
    // pumpV belongs to the pump, whose three directions are all written. The fan's fanH keeps its
    // 2000.
    EXPECT_EQ(Save(*db, pumpV, Choice{0, false, 1, false}, true).written, 3);
    const QVariantList fmax = directionColumn("RFmax");
    EXPECT_EQ(column("SELECT RFmax FROM Direction WHERE DirectionID IN (?, ?, ?)",
                     {pumpH, pumpV, pumpA}),
              QVariantList({1600.0, 1600.0, 1600.0}));
    EXPECT_EQ(value("SELECT RFmax FROM Direction WHERE DirectionID = ?", {fanH}).toDouble(), 2000);
    // Fields outside the choice are kept per direction, so pumpA keeps its own 3.
    EXPECT_EQ(value("SELECT RCollectEnv_FRange FROM Direction WHERE DirectionID = ?", {pumpA})
                  .toInt(),
              3)
        << "each direction keeps its own";
    // Filter index 1 stores 1000 in NarrowAL4.
    EXPECT_EQ(value("SELECT NarrowAL4 FROM Direction WHERE DirectionID = ?", {pumpA}).toDouble(),
              1000);
}

TEST_F(RouteCollectionSave, ADirectionThatIsGoneWritesNothingButStillMarksTheAlarmStatus)
{
    for (const bool wholeMachine : {false, true}) {
        // Direction 999 does not exist. The save still succeeds with nothing written, in both
        // modes.
        const SaveOutcome outcome = Save(*db, 999, Choice{}, wholeMachine);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(outcome.written, 0);
    }
    EXPECT_EQ(value("SELECT FlagMustUpdate FROM AlarmStatus").toInt(), 1);
    EXPECT_EQ(column("SELECT DISTINCT RFmax FROM Direction"), QVariantList{2000.0});
}

// The settings and the mark land together: a mark the database refuses takes the settings back,
// and the outcome says why, for one direction and for the whole machine alike.
TEST_F(RouteCollectionSave, ARefusedAlarmMarkTakesTheSettingsBackAndSaysWhy)
{
    // This takes a snapshot of the five columns a save writes, for every direction.
    const auto settings = [&] {
        QList<QVariantList> columns;
        for (const char *name : {"RFmax", "RCollectBC", "NarrowAL3", "NarrowAL4", "RSampleNos"})
            columns << directionColumn(name);
        return columns;
    };
    const QList<QVariantList> before = settings();
    // The database is set to refuse the alarm mark, and it reports RefusedAlarmMark::Told as the
    // error.
    ASSERT_TRUE(RefusedAlarmMark::install(*db)) << db->lastError().toStdString();
    for (const bool wholeMachine : {false, true}) {
        SCOPED_TRACE(wholeMachine ? "whole machine" : "one direction");
        const SaveOutcome outcome = Save(*db, pumpH, Choice{2, true, 2, true}, wholeMachine);
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.written, 0);
        EXPECT_EQ(outcome.error, RefusedAlarmMark::Told);
        // The columns match the snapshot, so the settings written before the refused mark were
        // taken back.
        EXPECT_EQ(settings(), before);
        EXPECT_EQ(value("SELECT COUNT(*) FROM AlarmStatus").toInt(), 0);
    }
}

// A machine that could not be read is not a direction that is gone: the save of the whole
// machine writes nothing, marks nothing and says why.
TEST(RouteCollectionRefusedRead, AMachineThatCouldNotBeReadFailsTheWholeMachineSave)
{
    const QString reason = QStringLiteral("the machine is locked");
    RecordingConnection server(ServerKind::NetworkSqlServer);
    // Reading the machine's directions fails with this reason.
    server.failWhen("WHERE Direction.DirectionID=", reason);
    const SaveOutcome outcome = Save(server, 7, Choice{2, true, 2, true}, true);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(outcome.error, reason);
    // No change statement was sent, and no transaction is left open.
    EXPECT_EQ(server.changeTexts(), QStringList());
    EXPECT_FALSE(server.inTransaction());
}
