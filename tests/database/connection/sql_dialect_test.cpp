/*
 * Checks how AdaptSqlToDialect rewrites SQL text for the engine a connection reports. Each table
 * of cases goes through expectAdapted, which adapts one text for the Oracle connection and for
 * each of the three other engine kinds, then checks that the given text is unchanged. On Oracle, a
 * statement that has both INNER JOIN and WHERE becomes a comma-separated FROM list, and its ON
 * conditions move to the front of the WHERE conditions. On the other engines the text is only
 * upper-cased, and on every engine quoted constants keep their letters. The connections are
 * file-level constants shared by every test, and one test checks that the ServerKind, not the
 * connection text, picks the dialect.
 */
#include "database/queries/sql_dialect.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using modDatabase::AdaptSqlToDialect;

// Oracle connection shared by every table case. Its text names the Oracle driver, but the engine
// test below shows that this text does not pick the dialect.
const RecordingConnection oracle(ServerKind::Oracle,
                                 QStringLiteral("DRIVER={Oracle};SERVER=orv;DSN=;UID=PLANT;PWD=x"));
// The three engines other than Oracle; each must give the same result for a case.
const RecordingConnection localServer(ServerKind::LocalSqlServer);
const RecordingConnection networkServer(ServerKind::NetworkSqlServer);
const RecordingConnection access(ServerKind::MsAccess);

// One input text and its expected adaptations. The comparisons are exact, so the doubled and
// trailing spaces in the expected Oracle texts are part of what is checked.
struct Case {
    const char *given;
    const char *oracle;           // the result on Oracle
    // When this is left empty, expectAdapted compares against given.toUpper(), which would also
    // upper-case constants. For that reason, every case whose constants hold lower-case letters
    // sets this field.
    const char *other = nullptr;  // on every other engine; none: the upper-cased text
};

// Traced on the first example: the part before FROM is upper-cased and INNER JOIN becomes a comma,
// giving FROM PLANT,RPLANT. The cut ON condition PLANT.PLANTID = RPLANT.PLANTID is placed right
// after WHERE and joined to RPLANT.RRID = 3 by AND. Nested joins lose their parentheses, and their
// conditions keep the order they had in the text. The last example has no WHERE, so even on Oracle
// it is only upper-cased.
const Case WorkedExamples[] = {
    {"SELECT Plant.Name FROM Plant INNER JOIN RPlant ON Plant.PlantID = RPlant.PlantID "
     "WHERE RPlant.RRID = 3",
     "SELECT PLANT.NAME   FROM PLANT,RPLANT  WHERE PLANT.PLANTID = RPLANT.PLANTID AND  "
     "RPLANT.RRID = 3"},
    {"SELECT Machine.MachineID FROM Machine INNER JOIN (Point INNER JOIN Direction ON "
     "Point.PointID = Direction.PointID) ON Machine.MachineID = Point.MachineID WHERE "
     "Direction.DirectionID = 7",
     "SELECT MACHINE.MACHINEID   FROM MACHINE,POINT ,DIRECTION  WHERE POINT.POINTID = "
     "DIRECTION.POINTID AND MACHINE.MACHINEID = POINT.MACHINEID AND  DIRECTION.DIRECTIONID = 7"},
    {"SELECT NotePad.NoteDate FROM (Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID) "
     "INNER JOIN NotePad ON Machine.MachineID = NotePad.MachineID WHERE NotePad.MachineID = 12 "
     "ORDER BY NotePad.NoteDate DESC",
     "SELECT NOTEPAD.NOTEDATE   FROM PLANT,MACHINE ,NOTEPAD  WHERE PLANT.PLANTID = "
     "MACHINE.PLANTID AND MACHINE.MACHINEID = NOTEPAD.MACHINEID AND  NOTEPAD.MACHINEID = 12 "
     "ORDER BY NOTEPAD.NOTEDATE DESC"},
    {"SELECT Plant.PlantID FROM Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID "
     "ORDER BY Plant.PlantID",
     "SELECT PLANT.PLANTID FROM PLANT INNER JOIN MACHINE ON PLANT.PLANTID = MACHINE.PLANTID "
     "ORDER BY PLANT.PLANTID"},
};

// Each case checks how constants, other join kinds and parentheses are handled. The cases that set
// the third text check that constants keep their letter case on every engine.
const Case EdgeCases[] = {
    // Constants pass through unchanged, their letter case included.
    {"SELECT PlantID FROM Plant WHERE Name = 'Mill'",
     "SELECT PLANTID FROM PLANT WHERE NAME = 'Mill'", "SELECT PLANTID FROM PLANT WHERE NAME = 'Mill'"},
    // A join without WHERE keeps its joins and parentheses.
    {"SELECT Point.PointID FROM (Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID) "
     "INNER JOIN Point ON Machine.MachineID = Point.MachineID",
     "SELECT POINT.POINTID FROM (PLANT INNER JOIN MACHINE ON PLANT.PLANTID = MACHINE.PLANTID) "
     "INNER JOIN POINT ON MACHINE.MACHINEID = POINT.MACHINEID"},
    // Another kind of join alone is left to the engine.
    {"SELECT Plant.Name FROM Plant LEFT JOIN Machine ON Plant.PlantID = Machine.PlantID "
     "WHERE Machine.MachineID IS NULL",
     "SELECT PLANT.NAME FROM PLANT LEFT JOIN MACHINE ON PLANT.PLANTID = MACHINE.PLANTID "
     "WHERE MACHINE.MACHINEID IS NULL"},
    // Mixed with INNER JOIN, every JOIN becomes a comma.
    {"SELECT A.X FROM A INNER JOIN B ON A.ID = B.ID LEFT JOIN C ON B.ID = C.ID WHERE A.X = 1",
     "SELECT A.X   FROM A,B ,C  WHERE A.ID = B.ID LEFT AND B.ID = C.ID AND  A.X = 1"},
    // An ON clause with several conditions stays whole.
    {"SELECT Data.DataID FROM Data INNER JOIN GDirection ON Data.DirectionID = "
     "GDirection.DirectionID AND Data.DataID = GDirection.DataID WHERE GDirection.GGID = 2",
     "SELECT DATA.DATAID   FROM DATA,GDIRECTION  WHERE DATA.DIRECTIONID = GDIRECTION.DIRECTIONID "
     "AND DATA.DATAID = GDIRECTION.DATAID AND  GDIRECTION.GGID = 2"},
    // The WHERE clause keeps its OR groups, so the join conditions bind to all of it.
    {"SELECT Plant.Name FROM Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID "
     "WHERE (Machine.Name = 'A' OR Machine.Name = 'B') AND (Plant.FlagAlarm > 1)",
     "SELECT PLANT.NAME   FROM PLANT,MACHINE  WHERE PLANT.PLANTID = MACHINE.PLANTID AND  "
     "(MACHINE.NAME = 'A' OR MACHINE.NAME = 'B') AND (PLANT.FLAGALARM > 1)"},
    // A function call in the select list keeps its parentheses.
    {"SELECT MAX(Data.MeasDate) FROM Data INNER JOIN Direction ON Data.DirectionID = "
     "Direction.DirectionID WHERE Direction.PointID = 5",
     "SELECT MAX(DATA.MEASDATE)   FROM DATA,DIRECTION  WHERE DATA.DIRECTIONID = "
     "DIRECTION.DIRECTIONID AND  DIRECTION.POINTID = 5"},
    // Join words inside a constant of the WHERE clause are not join words.
    {"SELECT Machine.Name FROM Machine INNER JOIN Point ON Machine.MachineID = Point.MachineID "
     "WHERE Point.Name = 'Fan on roof inner join'",
     "SELECT MACHINE.NAME   FROM MACHINE,POINT  WHERE MACHINE.MACHINEID = POINT.MACHINEID AND  "
     "POINT.NAME = 'Fan on roof inner join'",
     "SELECT MACHINE.NAME FROM MACHINE INNER JOIN POINT ON MACHINE.MACHINEID = POINT.MACHINEID "
     "WHERE POINT.NAME = 'Fan on roof inner join'"},
    // Nor are parentheses, commas and ON inside a constant of an ON clause.
    {"SELECT Plant.Name FROM Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID AND "
     "Machine.Note = '(1) a,b x ON y' WHERE Plant.PlantID = 3",
     "SELECT PLANT.NAME   FROM PLANT,MACHINE  WHERE PLANT.PLANTID = MACHINE.PLANTID AND "
     "MACHINE.NOTE = '(1) a,b x ON y' AND  PLANT.PLANTID = 3",
     "SELECT PLANT.NAME FROM PLANT INNER JOIN MACHINE ON PLANT.PLANTID = MACHINE.PLANTID AND "
     "MACHINE.NOTE = '(1) a,b x ON y' WHERE PLANT.PLANTID = 3"},
    // A constant in the select list that holds " WHERE " is no WHERE clause.
    {"SELECT ' WHERE ' AS Tag, Plant.Name FROM Plant INNER JOIN RPlant ON Plant.PlantID = "
     "RPlant.PlantID WHERE RPlant.RRID = 3",
     "SELECT ' WHERE ' AS TAG, PLANT.NAME   FROM PLANT,RPLANT  WHERE PLANT.PLANTID = "
     "RPLANT.PLANTID AND  RPLANT.RRID = 3",
     "SELECT ' WHERE ' AS TAG, PLANT.NAME FROM PLANT INNER JOIN RPLANT ON PLANT.PLANTID = "
     "RPLANT.PLANTID WHERE RPLANT.RRID = 3"},
    // A doubled quote stays inside its constant.
    {"SELECT Plant.Name FROM Plant INNER JOIN RPlant ON Plant.PlantID = RPlant.PlantID WHERE "
     "Plant.Name = 'O''Neil, x ON y' AND RPlant.RRID = 3",
     "SELECT PLANT.NAME   FROM PLANT,RPLANT  WHERE PLANT.PLANTID = RPLANT.PLANTID AND  "
     "PLANT.NAME = 'O''Neil, x ON y' AND RPLANT.RRID = 3",
     "SELECT PLANT.NAME FROM PLANT INNER JOIN RPLANT ON PLANT.PLANTID = RPLANT.PLANTID WHERE "
     "PLANT.NAME = 'O''Neil, x ON y' AND RPLANT.RRID = 3"},
};

// Adapts one case for all four connections from the same QString. The final check against a copy
// taken beforehand requires the function to leave its argument as it was.
void expectAdapted(const Case &c)
{
    const QString given = QString::fromUtf8(c.given);
    const QString copy = given;
    // The loops give every case the same source line, so the input text is added to any failure
    // message.
    SCOPED_TRACE(c.given);
    EXPECT_EQ(AdaptSqlToDialect(given, oracle), QString::fromUtf8(c.oracle));
    // Each of the three other engines must give the same text: the case's own text for them if
    // set, otherwise the upper-cased input.
    for (const Connection *other : {static_cast<const Connection *>(&localServer),
                                    static_cast<const Connection *>(&networkServer),
                                    static_cast<const Connection *>(&access)})
        EXPECT_EQ(AdaptSqlToDialect(given, *other),
                  c.other ? QString::fromUtf8(c.other) : given.toUpper());
    EXPECT_EQ(given, copy);
}

TEST(SqlDialect, WorkedExamples)
{
    for (const Case &c : WorkedExamples)
        expectAdapted(c);
}

TEST(SqlDialect, EdgeCases)
{
    for (const Case &c : EdgeCases)
        expectAdapted(c);
}

// The engine decides, not words in the connection text: a database name or a file path may
// say ORACLE.
TEST(SqlDialect, OracleIsTheEngineNotAWordOfTheText)
{
    const QString join = QStringLiteral(
        "SELECT Plant.Name FROM Plant INNER JOIN RPlant ON Plant.PlantID = RPlant.PlantID "
        "WHERE RPlant.RRID = 3");
    // The database name and user of this server hold the letters of Oracle, and the file path
    // below says oracle. Both must still get only the upper-cased text.
    const RecordingConnection server(
        ServerKind::NetworkSqlServer,
        QStringLiteral("DRIVER=SQL Server;SERVER=db1;DSN=;DATABASE=OracleMirror;UID=ORV;PWD=x"));
    const RecordingConnection file(ServerKind::MsAccess,
                                   QStringLiteral("/home/orv/oracle exports/plant.lv3"));
    // An Oracle connection whose text names no Oracle driver still gets the join rewrite.
    const RecordingConnection plainOracle(ServerKind::Oracle, QStringLiteral("DSN=plant"));
    EXPECT_EQ(AdaptSqlToDialect(join, server), join.toUpper());
    EXPECT_EQ(AdaptSqlToDialect(join, file), join.toUpper());
    // Only inequality is checked here, because the exact Oracle output for this text is already
    // checked as the first worked example.
    EXPECT_NE(AdaptSqlToDialect(join, plainOracle), join.toUpper());
}

// On Oracle, a join statement whose FROM or WHERE cannot be placed throws std::invalid_argument
// instead of returning text. The other engines upper-case the same texts as usual.
TEST(SqlDialect, MalformedJoinsThrowOnOracleOnly)
{
    // The second text writes FROM( with no space, so it holds no " FROM " either. The third is an
    // UPDATE whose subquery holds the join.
    const char *malformed[] = {
        // no " FROM " at all
        "SELECT A.X,B.Y INNER JOIN B ON A.ID = B.ID WHERE A.X = 1",
        "SELECT A.X FROM(A INNER JOIN B ON A.ID = B.ID) WHERE A.X = 1",
        // the first WHERE stands before the first FROM
        ("UPDATE Plant SET FlagAlarm = 0 WHERE PlantID IN (SELECT Plant.PlantID FROM Plant "
         "INNER JOIN RPlant ON Plant.PlantID = RPlant.PlantID)"),
    };
    for (const char *text : malformed) {
        SCOPED_TRACE(text);
        const QString given = QString::fromUtf8(text);
        EXPECT_THROW(AdaptSqlToDialect(given, oracle), std::invalid_argument);
        EXPECT_EQ(AdaptSqlToDialect(given, localServer), given.toUpper());
        EXPECT_EQ(AdaptSqlToDialect(given, access), given.toUpper());
    }
}

} // namespace
