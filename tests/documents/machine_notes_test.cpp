// The dated notes of a machine: the note days, one note by its day, storing an edited note and
// appending texts to the note of a day in its rich-text form.
#include "documents/machine_notes.h"
#include "platform/sql/connection.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/vb/vbformat.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <gtest/gtest.h>

using modDatabase::AppendNote;
using modDatabase::GetNoteDates;
using modDatabase::GetNotes;
using modDatabase::NoteText;
using modDatabase::SaveNote;

namespace {

// 3, 10 and 17 May 2004 as day numbers.
constexpr double May3 = 38110, May10 = 38117, May17 = 38124;

// Plain text turned into RTF by the editor's document, so the fixture's notes look like ones the
// editor writes.
QString rtfOf(const QString &text)
{
    RichTextDocument doc;
    doc.setText(text);
    return doc.TextRTF();
}

} // namespace

// A fresh measurement database for each test, with one plant, Mill, and one machine, Fan, that has
// no notes.
class MachineNotes : public testing::Test {
protected:
    std::unique_ptr<Connection> db;
    int machineId = 0;

    void SetUp() override
    {
        db = MeasurementDatabase::create();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('Mill')"));
        ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')",
                             {db->lastInsertId()}));
        machineId = db->lastInsertId().toInt();
    }

    // Stores a note directly rather than through SaveNote, so the tests read back rows they made
    // themselves.
    void addNote(double day, const QString &text)
    {
        ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)",
                             {machineId, day, rtfOf(text)}));
    }

    // The machine's notes as day=plain text entries, so whole tables are compared in one check.
    QStringList notes() { return MeasurementDatabase::notesOf(*db, machineId); }
    int noteRows() { return db->scalar("SELECT COUNT(*) FROM NotePad").toInt(); }
};

// GetNoteDates leads with a 0 entry, then each stored day newest first, and fills the names; the
// note stored at May10 + 0.5 is listed as May10, so the time of day is dropped.
TEST_F(MachineNotes, TheNoteDaysComeNewestFirstWithTheNamesOfTheNewestNote)
{
    addNote(May10 + 0.5, "b");
    addNote(May3, "a");
    addNote(May17, "c");
    QString machine = "unset", plant = "unset";
    EXPECT_EQ(GetNoteDates(*db, machineId, machine, plant), (QList<double>{0, May17, May10, May3}));
    EXPECT_EQ(machine, "Fan");
    EXPECT_EQ(plant, "Mill");
}

TEST_F(MachineNotes, AMachineWithoutNotesHasOnlyTodayAndStillItsNames)
{
    // The editor's caption names the machine before its first note is written.
    QString machine = "unset", plant = "unset";
    // With no notes the list holds only today, without the leading 0, and the names are still
    // filled.
    EXPECT_EQ(GetNoteDates(*db, machineId, machine, plant), QList<double>{VB::today()});
    EXPECT_EQ(machine, "Fan");
    EXPECT_EQ(plant, "Mill");
    machine = plant = "kept";
    // Machine 0 also gives today but leaves both names as passed.
    EXPECT_EQ(GetNoteDates(*db, 0, machine, plant), QList<double>{VB::today()});
    EXPECT_EQ(machine, "kept");
}

// GetNotes takes day by reference: a day with a time part finds that date's note and is set to the
// whole day, and 0 picks the newest note and sets day to its date.
TEST_F(MachineNotes, ANoteIsReadByItsDayOrTheNewestOne)
{
    addNote(May3, "third of May");
    addNote(May17, "seventeenth");
    double day = May3 + 0.75;
    RichTextDocument read;
    read.setTextRTF(GetNotes(*db, machineId, day).value_or(QString()));
    EXPECT_EQ(read.Text(), "third of May");
    EXPECT_EQ(day, May3);

    day = 0;
    read.setTextRTF(GetNotes(*db, machineId, day).value_or(QString()));
    EXPECT_EQ(read.Text(), "seventeenth");
    EXPECT_EQ(day, May17);

    day = May10;
    const double before = VB::now();
    // A day without a note returns a single blank and moves day to the current time, so it is at
    // least the time read just before.
    EXPECT_EQ(GetNotes(*db, machineId, day), QString(" "));
    EXPECT_GE(day, before);   // no note that day: now

    day = May10;
    // Machine 0 gives no value and leaves day alone; a NULL note also gives no value.
    EXPECT_FALSE(GetNotes(*db, 0, day).has_value());
    EXPECT_EQ(day, May10);
    ASSERT_TRUE(db->exec("UPDATE NotePad SET Notes = NULL WHERE NoteDate = ?", {May3}));
    day = May3;
    EXPECT_FALSE(GetNotes(*db, machineId, day).has_value());
}

TEST_F(MachineNotes, SavingReplacesTheNoteOfTheDayOrAddsOne)
{
    // Saving must work under a locale whose decimal separator is a comma.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    addNote(May3, "old");
    double day = May3 + 0.5;
    // May3 + 0.5 matches the existing May3 note by date and replaces it; May10 has no note, so a
    // row is added.
    EXPECT_TRUE(SaveNote(*db, machineId, day, rtfOf("new")));
    day = May10;
    EXPECT_TRUE(SaveNote(*db, machineId, day, rtfOf("added")));
    EXPECT_EQ(notes(), QStringList({"38110=new", "38117=added"}));

    // Day 0 means today: a note is added and day is set to a value whose whole part is today.
    day = 0;
    EXPECT_TRUE(SaveNote(*db, machineId, day, rtfOf("today")));
    EXPECT_EQ(std::floor(day), VB::today());
    EXPECT_EQ(notes().last(), QString::number(VB::today()) + "=today");
}

TEST_F(MachineNotes, TextsOfOneDayGoIntoOneNoteAsParagraphs)
{
    // Texts go to the note whose whole day matches: 45000.75 and 45000.25 both land on day 45000
    // as two paragraphs, shown as lines joined by a newline, and 45001.5 starts a new note. Quotes
    // and a semicolon stay as typed.
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    QString first = "first line";
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.75, first));
    QString second = "second; it's 'quoted'";
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.25, second));
    QString nextDay = "next";
    EXPECT_TRUE(AppendNote(*db, machineId, 45001.5, nextDay));
    EXPECT_EQ(notes(), QStringList({"45000=first line\nsecond; it's 'quoted'", "45001=next"}));
}

TEST_F(MachineNotes, AnAppendedLineTakesTheFormatOfTheNoteItFollows)
{
    // The stored note is Courier New, \fs28 (RTF counts half-points, so 14 point) and bold.
    ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)",
                         {machineId, 45000,
                          "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs28\\b Old line\\par}"}));
    QString text = "new line";
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.4, text));
    RichTextDocument note;
    note.setTextRTF(db->scalar("SELECT Notes FROM NotePad").toString());
    // The appended text becomes a second paragraph that copies the character format of the note's
    // end.
    ASSERT_EQ(note.document().blockCount(), 2);
    const QTextBlock added = note.document().lastBlock();
    EXPECT_EQ(added.text(), "new line");
    const QTextCharFormat format = added.begin().fragment().charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(format.fontPointSize(), 14);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
}

TEST_F(MachineNotes, ARichTextReportKeepsItsFontsAndTablesAndTextFromOutsideStaysText)
{
    addNote(45000, "Balancing done");
    // With NoteText::Rich the text is read as RTF and merged with its font table and table rows:
    // Plane ends up in a table cell and Report keeps Times New Roman.
    QString report = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f1\\fs24 Report"
                     "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl Plane\\cell 1\\cell\\row}";
    EXPECT_TRUE(AppendNote(*db, machineId, 45000, report, NoteText::Rich));
    RichTextDocument note;
    note.setTextRTF(db->scalar("SELECT Notes FROM NotePad").toString());
    EXPECT_TRUE(note.Text().startsWith("Balancing done\nReport"));
    const QTextCursor plane = note.document().find("Plane");
    ASSERT_TRUE(plane.currentTable());
    EXPECT_EQ(note.document().find("Report").charFormat().fontFamilies().toStringList().value(0),
              "Times New Roman");

    // A transfer file's note that looks like rich text is stored as the text it is.
    QString fromFile = "{\\rtf1 {\\field{\\*\\fldinst INCLUDETEXT x}{\\fldrslt y}}}";
    // Without the Rich flag the same kind of text is plain: it is stored literally, so its braces
    // and backslashes read back as typed.
    EXPECT_TRUE(AppendNote(*db, machineId, 45001, fromFile));
    EXPECT_EQ(notes().last(), "45001=" + fromFile);
}

TEST_F(MachineNotes, ABlankOrMissingTextOnlyMakesSureTheDayHasANote)
{
    // A blank text is trimmed in place to empty and still gives the day a note with empty text; a
    // call with no text then adds nothing more.
    QString blank = "   ";
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.5, blank));
    EXPECT_EQ(blank, "");
    EXPECT_EQ(notes(), QStringList({"45000="}));
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.5));
    EXPECT_EQ(notes(), QStringList({"45000="}));

    QString text = "kept";
    // After the blank note, kept becomes a second paragraph, so the plain text starts with an
    // empty line; the later call with no text changes nothing and one row remains.
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.5, text));
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.5));
    EXPECT_EQ(notes(), QStringList({"45000=\nkept"}));
    EXPECT_EQ(noteRows(), 1);
}

TEST_F(MachineNotes, AppendingNothingLeavesTheStoredNoteByteForByte)
{
    // A note of another program, plain text: rewriting it would turn it into rich text.
    ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)",
                         {machineId, 45000, "typed on site"}));
    // With nothing to append, the plain text of another program is not rewritten, so it is not
    // turned into RTF.
    QString blank = " ";
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.5, blank));
    EXPECT_TRUE(AppendNote(*db, machineId, 45000.25));
    EXPECT_EQ(db->scalar("SELECT Notes FROM NotePad").toString(), "typed on site");
    EXPECT_EQ(noteRows(), 1);
}

TEST_F(MachineNotes, MachineZeroIsNoMachine)
{
    // For machine 0 AppendNote returns true without trimming the text, SaveNote returns true, and
    // no row is written.
    QString text = " x ";
    EXPECT_TRUE(AppendNote(*db, 0, 45000, text));
    EXPECT_EQ(text, " x ");
    double day = 0;
    EXPECT_TRUE(SaveNote(*db, 0, day, "x"));
    EXPECT_EQ(noteRows(), 0);
}
