/*
 * Checks the SQL text and bound parameters that the alarm status functions send, using a
 * RecordingConnection that logs each statement and answers queries registered with onQuery. Each
 * test runs for SQL Server and for Oracle, with rows named in upper case as Oracle returns them.
 * Every call first sends SELECT * FROM AlarmStatus; no row leads to an INSERT, a row leads to an
 * UPDATE bound to its AlarmID, and a failed read sends nothing more.
 */
#include "measurements/alarm_status.h"
#include "platform/vb/vbformat.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using modONLINE::ReadAlarmStatus;
using modONLINE::SetAlarmStatusMustUpdate;
using modONLINE::WriteAlarmStatusUpdated;

namespace {

const QString Select = QStringLiteral("SELECT * FROM AlarmStatus");
// The shared tail of every UPDATE: four bookkeeping columns and the key, all bound, then the row's
// AlarmID as the last parameter.
const QString Flags = QStringLiteral(
    "FlagMustUpdate = ?, FlagLogic = ?, FlagByte = ?, FlagLong = ?, FlagKey = ? WHERE AlarmID = ?");

// The record as a server answers it: Oracle names its columns in upper case.
ResultSet serverRow(const QVariant &lastUpdate, const QVariant &mustUpdate)
{
    // The row's AlarmID 12 is the value each UPDATE must bind last; the bookkeeping columns hold
    // the values the writes put back.
    ResultSet rows;
    rows.columns = QStringList{"ALARMID", "LASTUPDATE", "FLAGMUSTUPDATE", "FLAGLOGIC", "FLAGBYTE",
                               "FLAGLONG", "FLAGKEY"};
    rows.rows = {{12, lastUpdate, mustUpdate, 0, 0, 0, "0"}};
    return rows;
}

class AlarmStatusSql : public testing::TestWithParam<ServerKind> {
protected:
    // A fresh log for every test, built for the server kind of the current parameter.
    RecordingConnection db{GetParam()};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Servers, AlarmStatusSql,
                         testing::Values(ServerKind::NetworkSqlServer, ServerKind::Oracle));

TEST_P(AlarmStatusSql, AMarkAddsTheFirstRowWithoutADateOrUpdatesTheFirstRow)
{
    EXPECT_TRUE(SetAlarmStatusMustUpdate(db));
    // With no answer registered the SELECT finds no row, so the mark inserts one and leaves
    // LastUpdate to the column default.
    ASSERT_EQ(db.statements().size(), 2);
    EXPECT_EQ(db.statementTexts(),
              QStringList({Select, "INSERT INTO AlarmStatus (FlagMustUpdate, FlagLogic, FlagByte, "
                                   "FlagLong, FlagKey) VALUES (?, ?, ?, ?, ?)"}));
    EXPECT_EQ(db.statements()[1].params, QVariantList({1, 0, 0, 0, "0"}));

    db.clearLog();
    // Once the SELECT returns a row the same call updates row 12 instead of inserting.
    db.onQuery(QStringLiteral("AlarmStatus"), serverRow(45000.5, 0));
    EXPECT_TRUE(SetAlarmStatusMustUpdate(db));
    EXPECT_EQ(db.statementTexts(), QStringList({Select, "UPDATE AlarmStatus SET " + Flags}));
    EXPECT_EQ(db.statements()[1].params, QVariantList({1, 0, 0, 0, "0", 12}));
}

TEST_P(AlarmStatusSql, AStampWritesTheDayNumberWithAPoint)
{
    // The German locale writes a decimal comma, while the stamp goes into the SQL text, not a
    // parameter, and must still carry a point.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    const QRegularExpression number(QStringLiteral("(\\d+\\.\\d+)"));

    struct Case {
        bool hasRow;
        bool mustUpdate;
        QString pattern;
    };
    const Case cases[] = {
        {false, true,
         "^INSERT INTO AlarmStatus \\(LastUpdate, FlagMustUpdate, FlagLogic, FlagByte, FlagLong, "
         "FlagKey\\) VALUES \\((\\d+\\.\\d+), \\?, \\?, \\?, \\?, \\?\\)$"},
        {true, false,
         "^UPDATE AlarmStatus SET LastUpdate = (\\d+\\.\\d+), "
             + QRegularExpression::escape(Flags) + "$"},
    };
    for (const Case &c : cases) {
        RecordingConnection server(GetParam());
        if (c.hasRow)
            server.onQuery(QStringLiteral("AlarmStatus"), serverRow(45000.5, 1));
        const double before = VB::now();
        EXPECT_TRUE(WriteAlarmStatusUpdated(server, c.mustUpdate));
        const double after = VB::now();

        ASSERT_EQ(server.statements().size(), 2);
        EXPECT_EQ(server.statementTexts()[0], Select);
        const auto match = QRegularExpression(c.pattern).match(server.statementTexts()[1]);
        ASSERT_TRUE(match.hasMatch()) << server.statementTexts()[1].toStdString();
        // The written text is parsed back and must fall between clock readings taken around the
        // call, with 1e-9 of slack for the digits the text keeps.
        const double written = match.captured(1).toDouble();
        EXPECT_GE(written, before - 1e-9);
        EXPECT_LE(written, after + 1e-9);

        // The flag is bound as 1 or 0 before the reset values; only the UPDATE appends the row id
        // 12.
        QVariantList params{c.mustUpdate ? 1 : 0, 0, 0, 0, "0"};
        if (c.hasRow)
            params << 12;
        EXPECT_EQ(server.statements()[1].params, params);
    }
}

// The update's own writes: its key bound into FlagKey at the start; at the end one statement
// that stamps the date and clears the mark only where the key is still there.
TEST_P(AlarmStatusSql, AnUpdateMarksWithItsKeyAndClearsWhereTheKeyStayed)
{
    db.onQuery(QStringLiteral("AlarmStatus"), serverRow(45000.5, 0));
    const std::optional<QString> key = modONLINE::MarkAlarmStatusUpdating(db);
    ASSERT_TRUE(key);
    // The update's key must differ from "0", the value every other write leaves in FlagKey, so the
    // stamp at its end can tell whether anyone wrote in between.
    EXPECT_NE(*key, "0");
    EXPECT_EQ(db.statementTexts(), QStringList({Select, "UPDATE AlarmStatus SET " + Flags}));
    EXPECT_EQ(db.statements()[1].params, QVariantList({1, 0, 0, 0, *key, 12}));

    db.clearLog();
    ASSERT_TRUE(modONLINE::StampAlarmStatusUpdated(db, *key));
    ASSERT_EQ(db.statements().size(), 2);
    const QRegularExpression stamp(
        "^UPDATE AlarmStatus SET LastUpdate = \\d+\\.\\d+, FlagMustUpdate = CASE WHEN "
        "FlagKey = \\? THEN 0 ELSE FlagMustUpdate END, "
        + QRegularExpression::escape(Flags.mid(Flags.indexOf("FlagLogic"))) + "$");
    EXPECT_TRUE(stamp.match(db.statementTexts()[1]).hasMatch())
        << db.statementTexts()[1].toStdString();
    EXPECT_EQ(db.statements()[1].params, QVariantList({*key, 0, 0, 0, "0", 12}));
}

TEST_P(AlarmStatusSql, AFailedReadWritesNothing)
{
    // Every SELECT fails, so each of the three calls stops after its read and the log holds just
    // three SELECTs.
    db.failWhen(QStringLiteral("SELECT"), QStringLiteral("table not found"));
    EXPECT_FALSE(SetAlarmStatusMustUpdate(db));
    EXPECT_FALSE(WriteAlarmStatusUpdated(db, false));
    EXPECT_FALSE(ReadAlarmStatus(db));
    EXPECT_EQ(db.statementTexts(), QStringList({Select, Select, Select}));
}

TEST_P(AlarmStatusSql, ServerValuesReadAsDateAndFlag)
{
    struct Case {
        QVariant lastUpdate;
        QVariant mustUpdate;
        double expectedDate;
        bool expectedFlag;
    };
    // Servers may return the date as decimal text and the flag as a Boolean, as text or as Null;
    // Null reads as date 0 and no mark.
    const Case cases[] = {
        {QStringLiteral("45000.2500000000"), true, 45000.25, true},   // Decimal as text, bit
        {45000.25, false, 45000.25, false},
        {QStringLiteral("0"), QStringLiteral("1"), 0, true},
        {QVariant(), QVariant(), 0, false},                           // Null
    };
    for (const Case &c : cases) {
        RecordingConnection server(GetParam());
        server.onQuery(QStringLiteral("AlarmStatus"), serverRow(c.lastUpdate, c.mustUpdate));
        const auto record = ReadAlarmStatus(server);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->LastUpdate, c.expectedDate) << c.lastUpdate.toString().toStdString();
        EXPECT_EQ(record->FlagMustUpdate, c.expectedFlag) << c.mustUpdate.toString().toStdString();
    }
}
