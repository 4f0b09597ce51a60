/*
 * Tests reading and saving the free-text note of a machine on the one-plant database fixture, and
 * on a recording connection that captures the SQL sent for a given server kind. A read returns the
 * note together with the machine and plant names. Its result is an optional that is empty when the
 * query fails. A save returns whether a machine row was changed and lets errors from the engine
 * through as exceptions.
 */
#include "documents/machine_note.h"
#include "machine_database.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <tuple>

using modDatabase::ReadMachineNote;
using modDatabase::SaveMachineNote;

TEST_F(MachineDatabase, NoteComesWithTheMachineAndPlantNames)
{
    const auto read = ReadMachineNote(*db, machineId);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->note, QStringLiteral("Bearing replaced"));
    EXPECT_EQ(read->machineName, QStringLiteral("Fan 1"));
    EXPECT_EQ(read->plantName, QStringLiteral("Mill"));
}

// An unknown machine reads as three single blanks, while machine 0 gives three empty strings
// without sending any statement, as the recording connection shows.
TEST_F(MachineDatabase, NoteOfAMissingMachineIsABlankAndMachineZeroReadsNothing)
{
    const auto missing = ReadMachineNote(*db, machineId + 1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->note, QStringLiteral(" "));
    EXPECT_EQ(missing->machineName, QStringLiteral(" "));
    EXPECT_EQ(missing->plantName, QStringLiteral(" "));

    RecordingConnection recorded(ServerKind::MsAccess);
    const auto none = ReadMachineNote(recorded, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->note, QString());
    EXPECT_EQ(none->machineName, QString());
    EXPECT_EQ(none->plantName, QString());
    EXPECT_TRUE(recorded.statements().isEmpty());
}

// Quotes, brackets, a text shaped like a statement and non-ASCII letters are each stored
// unchanged, and the table still holds its one row, so none of them ran as SQL.
TEST_F(MachineDatabase, NotesWithQuotesAndBracketsAreStoredAsTyped)
{
    const QString notes[] = {
        "O'Brien's [pump]; check it",
        "'); DELETE FROM Machine; --",
        "Ölwechsel fällig",
    };
    for (const QString &note : notes) {
        EXPECT_TRUE(SaveMachineNote(*db, machineId, note)) << note.toStdString();
        EXPECT_EQ(column("Note").toString(), note);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Machine").toInt(), 1);
}

// A null note is saved as one blank rather than as empty.
TEST_F(MachineDatabase, AnEmptyNoteIsStoredAsOneBlank)
{
    EXPECT_TRUE(SaveMachineNote(*db, machineId, QString()));
    EXPECT_EQ(column("Note").toString(), QStringLiteral(" "));
}

// An unknown machine and machine 0 both return false and leave the existing note as it was.
TEST_F(MachineDatabase, SavingTheNoteOfAMissingMachineChangesNothing)
{
    EXPECT_FALSE(SaveMachineNote(*db, machineId + 1, "lost"));
    EXPECT_FALSE(SaveMachineNote(*db, 0, "lost"));
    EXPECT_EQ(column("Note").toString(), QStringLiteral("Bearing replaced"));
}

// With the table dropped, the engine's error reaches the caller as std::runtime_error rather than
// as a false return.
TEST_F(MachineDatabase, AStatementTheEngineRefusesIsPassedOn)
{
    ASSERT_TRUE(db->exec("DROP TABLE Machine"));
    EXPECT_THROW(std::ignore = SaveMachineNote(*db, machineId, "x"), std::runtime_error);
}

// On Oracle the save first sends a count query, answered here with 1 so that the update follows;
// the last statement sent is that update, which must have no square brackets and must bind the
// note, then the machine id.
TEST(MachineNoteSql, TheNoteColumnIsNamedWithoutBracketsForOracle)
{
    RecordingConnection oracle(ServerKind::Oracle);
    ResultSet one;
    one.columns = QStringList{"COUNT"};
    one.rows = {{1}};
    oracle.onQuery("COUNT", one);
    EXPECT_TRUE(SaveMachineNote(oracle, 7, "x"));
    const auto sent = oracle.statements();
    ASSERT_FALSE(sent.isEmpty());
    const RecordingConnection::Entry &update = sent.last();
    EXPECT_FALSE(update.sql.contains('[')) << update.sql.toStdString();
    EXPECT_EQ(update.params, QVariantList({"x", 7})) << "the note is a bound value";
}

// Oracle gets a comma join with its condition in WHERE and the machine id as the only bound value;
// the text is compared exactly, spacing included.
TEST(MachineNoteSql, TheNoteIsReadWithTheJoinOracleTakes)
{
    RecordingConnection oracle(ServerKind::Oracle);
    std::ignore = ReadMachineNote(oracle, 7);
    const auto sent = oracle.statements();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].sql,
              QStringLiteral("SELECT  MACHINE.NOTE, PLANT.NAME AS PLANTNAME, MACHINE.NAME AS "
                             "MACHINENAME    FROM PLANT,MACHINE  WHERE PLANT.PLANTID = "
                             "MACHINE.PLANTID  AND  MACHINE.MACHINEID = ?"));
    EXPECT_EQ(sent[0].params, QVariantList{7});
}

// A read that fails is told from an empty note.
TEST_F(MachineDatabase, AFailedNoteReadIsToldFromAnEmptyNote)
{
    // A NULL note reads as an empty string with both names still filled, while a failed query
    // gives no value at all.
    ASSERT_TRUE(db->exec("UPDATE Machine SET Note = NULL"));
    const auto empty = ReadMachineNote(*db, machineId);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->note, QString());
    EXPECT_EQ(empty->machineName, "Fan 1");
    EXPECT_EQ(empty->plantName, "Mill");

    ASSERT_TRUE(db->exec("DROP TABLE Machine"));
    EXPECT_FALSE(ReadMachineNote(*db, machineId));
}
