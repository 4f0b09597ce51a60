// The statements a machine copy sends to a destination on SQL Server or Oracle, recorded as
// text: quoted names from the server's own catalog, every value bound, the ids read as each
// engine gives them, and one transaction.
#include "templates/machine_copy.h"

#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/test_environment.h"
#include "templates/machine_copy_fixture.h"
#include "templates/row_copy.h"

#include <gtest/gtest.h>

namespace MachineCopyServerTests {

using Call = RecordingConnection::Call;

// The catalog of every table the copy writes, as one answer: the copy only takes the names its
// source rows share with it, so the union serves every table.
ResultSet serverCatalog(Connection &model, bool capitals)
{
    ResultSet rows;
    rows.columns = {QStringLiteral("COLUMN_NAME")};
    for (const char *table : {"Machine", "Point", "MEData", "Direction", "Data", "TimeSignalData",
                              "EnvelopeData"}) {
        const auto names = RowCopy::tableColumns(model, QString::fromLatin1(table));
        EXPECT_TRUE(names);
        for (const QString &name : names.value_or(QStringList{}))
            rows.rows << QVector<QVariant>{capitals ? name.toUpper() : name};
    }
    return rows;
}

ResultSet single(const QVariant &value)
{
    ResultSet rows;
    rows.columns = {QStringLiteral("id")};
    rows.rows << QVector<QVariant>{value};
    return rows;
}

QStringList distinctTexts(const RecordingConnection &db)
{
    QStringList seen;
    for (const QString &text : db.statementTexts())
        if (!seen.contains(text))
            seen << text;
    return seen;
}

QStringList startingWith(const QStringList &texts, const QString &head)
{
    QStringList found;
    for (const QString &text : texts)
        if (text.startsWith(head))
            found << text;
    return found;
}

TEST(MachineCopyServers, StatementTextsOnSqlServerAndOracle)
{
    auto source = MeasurementDatabase::create(TestEnvironment::programFolder() + "/Source.lv3");
    ASSERT_TRUE(source);
    const auto machine = MachineCopyFixture::fillSource(*source, 1);
    struct Case {
        ServerKind kind;
        QString catalog;
        QString open, close;   // the engine's identifier quotes
        QString idRead;        // how the ids of a table are read: %1 the table
        QString idOfData;      // must not appear: measurement rows need no id
    };
    const QVector<Case> cases{
        {ServerKind::NetworkSqlServer,
         "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
         "ORDER BY ORDINAL_POSITION",
         "[", "]", "INSERT INTO %1 ([%2], ", "SCOPE_IDENTITY"},
        {ServerKind::Oracle,
         "SELECT COLUMN_NAME FROM USER_TAB_COLUMNS WHERE TABLE_NAME = UPPER(?) ORDER BY COLUMN_ID",
         "\"", "\"", "INSERT INTO %1 (\"%2\", ", "CURRVAL"},
    };
    for (const Case &c : cases) {
        const bool oracle = c.kind == ServerKind::Oracle;
        SCOPED_TRACE(oracle ? "Oracle" : "SQL Server");
        RecordingConnection destination(c.kind);
        destination.onQuery("COLUMN_NAME", serverCatalog(*source, oracle));
        destination.onQuery("SCOPE_IDENTITY", single(41));
        destination.onQuery("CURRVAL", single(41));
        const auto result = modDatabase::CopyMachineToDatabase(
            *source, machine.machineId, destination, 7, nullptr, {true, true, true});
        ASSERT_TRUE(result.copied) << qPrintable(result.error);
        EXPECT_EQ(result.newMachineId, 41);

        // One transaction, begun and committed once.
        int begins = 0, commits = 0, rollbacks = 0;
        for (const auto &entry : destination.log()) {
            begins += entry.call == Call::Begin;
            commits += entry.call == Call::Commit;
            rollbacks += entry.call == Call::Rollback;
        }
        EXPECT_EQ(begins, 1);
        EXPECT_EQ(commits, 1);
        EXPECT_EQ(rollbacks, 0);
        EXPECT_FALSE(destination.inTransaction());

        const QStringList texts = distinctTexts(destination);
        EXPECT_TRUE(texts.contains(c.catalog));
        EXPECT_TRUE(texts.contains("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)"));
        EXPECT_TRUE(texts.contains("INSERT INTO NotePad (MachineID, NoteDate, FlagLogic, FlagLong, "
                                   "FlagByte, Notes) VALUES (?, ?, ?, ?, ?, ?)"));
        EXPECT_TRUE(texts.contains("UPDATE Point SET Z2ID = ? WHERE PointID = ?"));
        if (oracle) {
            for (const char *sequence : {"SEQ_MACHINE", "SEQ_POINT", "SEQ_DIRECTION"})
                EXPECT_TRUE(texts.contains(QStringLiteral("SELECT %1.CURRVAL FROM DUAL")
                                               .arg(QString::fromLatin1(sequence))))
                    << sequence;
        }

        // The new machine takes the source's columns by an update of quoted names.
        const QStringList updates = startingWith(texts, "UPDATE Machine SET ");
        ASSERT_EQ(updates.size(), 1);
        EXPECT_TRUE(updates[0].contains(c.open + (oracle ? "MACHPICTURE" : "MachPicture") + c.close
                                        + " = ?"));
        EXPECT_FALSE(updates[0].contains(c.open + (oracle ? "PLANTID" : "PlantID") + c.close));
        EXPECT_TRUE(updates[0].endsWith(" WHERE MachineID = ?"));

        // Points and directions read their ids as the engine gives them, measurements do not.
        for (const auto &[table, parent] :
             {std::pair{"Point", "MachineID"}, std::pair{"Direction", "PointID"},
              std::pair{"Data", "DirectionID"}, std::pair{"TimeSignalData", "DirectionID"},
              std::pair{"EnvelopeData", "DirectionID"}, std::pair{"MEData", "PointID"}}) {
            const QString head = c.idRead.arg(QString::fromLatin1(table),
                                              oracle ? QString::fromLatin1(parent).toUpper()
                                                     : QString::fromLatin1(parent));
            const QStringList inserts = startingWith(texts, head);
            ASSERT_EQ(inserts.size(), 1) << table;
            const bool numbered = QByteArray(table) == "Point" || QByteArray(table) == "Direction";
            EXPECT_EQ(inserts[0].endsWith("; SELECT SCOPE_IDENTITY()"), numbered && !oracle) << table;
            EXPECT_FALSE(inserts[0].contains(oracle ? "\"DATAID\"" : "[DataID]")) << table;
        }
        // Every value is bound: no text carries a name or a number of the source's rows.
        for (const QString &text : texts) {
            EXPECT_FALSE(text.contains("Fan")) << qPrintable(text);
            EXPECT_FALSE(text.contains("1485")) << qPrintable(text);
            EXPECT_FALSE(text.contains("mm/s")) << qPrintable(text);
        }
        // The first point: the new machine, its source point in FlagLong, then its own values.
        for (const auto &entry : destination.statements())
            if (entry.sql.startsWith("INSERT INTO Point")) {
                ASSERT_GE(entry.params.size(), 2);
                EXPECT_EQ(entry.params[0].toInt(), 41);
                EXPECT_EQ(entry.params[1].toInt(), machine.points[0]);
                break;
            }
    }
}

} // namespace MachineCopyServerTests
