// The row limit in each engine's spelling, on the trend read of a server database.
#include "database/queries/row_limit.h"
#include "measurements/trend_data.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>

using modDatabase::LimitRows;

// Each case sends the same select through LimitRows with a recording connection of the case's
// kind. Only that kind picks the spelling: SQL Server puts TOP n after SELECT, Oracle wraps the
// select and filters on ROWNUM, and MS Access appends LIMIT n.
TEST(RowLimit, EachEngineGetsItsOwnSpelling)
{
    const QString select = " SELECT * FROM DATA ORDER BY DATA.MEASDATE DESC";
    struct Case {
        ServerKind kind;
        int limit;
        QString limited;
    };
    // The last two cases show that a limit of 0 or -1 returns the select unchanged, whatever the
    // engine.
    const Case cases[] = {
        {ServerKind::NetworkSqlServer, 24, " SELECT TOP 24 * FROM DATA ORDER BY DATA.MEASDATE DESC"},
        {ServerKind::Oracle, 1,
         "SELECT * FROM ( SELECT * FROM DATA ORDER BY DATA.MEASDATE DESC) WHERE ROWNUM <= 1"},
        {ServerKind::MsAccess, 5, select + " LIMIT 5"},
        {ServerKind::NetworkSqlServer, 0, select},
        {ServerKind::Oracle, -1, select},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LimitRows(select, c.limit, RecordingConnection(c.kind)), c.limited);
}

TEST(RowLimit, TheTrendReadAsksTheServerForItsWindowOnly)
{
    RecordingConnection server(ServerKind::LocalSqlServer);
    TrendData trend;
    // OverallCount sets the TOP 24 on the data read. With EnvelopeCount at 0, the envelope read in
    // the third statement carries no TOP.
    trend.OverallCount = 24;
    trend.EnvelopeCount = 0;
    EXPECT_FALSE(modDatabase::ReadTrendData(server, 7, true, trend));
    const QStringList texts = server.statementTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1], "SELECT TOP 24 * FROM DATA WHERE DATA.DIRECTIONID = 7 AND DATA.FLAGBYTE=0 "
                        "AND DATA.UNITCODE <= 8  ORDER BY DATA.MEASDATE DESC");
    EXPECT_EQ(texts[2], "SELECT * FROM ENVELOPEDATA WHERE ENVELOPEDATA.DIRECTIONID = 7 ORDER BY "
                        "ENVELOPEDATA.MEASDATE DESC");
}
