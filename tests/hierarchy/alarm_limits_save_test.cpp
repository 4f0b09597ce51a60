#include "hierarchy/alarm_limits_save.h"

#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>

using namespace AlarmLimits;

// Directions of the machine that could not be read are not "none": the save of the whole
// machine writes nothing, marks nothing and says why, so that the panel keeps what was typed.
// Either read may be the one refused: the direction's machine, or that machine's directions.
TEST(AlarmLimitsSave, DirectionsOfTheMachineThatCouldNotBeReadFailTheSaveAndSayWhy)
{
    const QString reason = QStringLiteral("the machine is locked");
    struct Case {
        const char *name;
        const char *refused;   // the text of the query the engine refuses
    } const cases[] = {{"machine of the direction", "WHERE Direction.DirectionID="},
                       {"directions of the machine", "WHERE Machine.MachineID="}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingConnection server(ServerKind::NetworkSqlServer);
        server.onQuery("WHERE Direction.DirectionID=", ResultSet{{"MachineID", "DirectionID"}, {{4, 7}}});
        server.failWhen(c.refused, reason);
        DirectionSettings settings;
        settings.OverallW = 3;
        const SaveOutcome outcome = SaveAlarmPart(server, 7, settings, true);
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.written, 0);
        EXPECT_EQ(outcome.error, reason);
        EXPECT_EQ(server.changeTexts(), QStringList());
        EXPECT_FALSE(server.inTransaction());
    }
}
