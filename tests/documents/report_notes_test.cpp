// A machine's notes appended to a report under the notes body design.
#include "documents/machine_notes.h"
#include "documents/report_notes.h"
#include "machine_database.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "support/qstring_printer.h"

#include <cmath>
#include <functional>

using modDatabase::AppendNotesToReport;

class ReportNotes : public MachineDatabase {
protected:
    void note(double day, QString text)
    {
        EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, day, text));
    }

    // The design wraps each note in angle brackets. simplified() turns the paragraph breaks into
    // single spaces, so the order reads as "<d> <c> …".
    QString append(int mode, int count, bool descending = true, bool *found = nullptr)
    {
        RichTextDocument target;
        const bool any = AppendNotesToReport(*db, machineId, mode, count, descending, target,
                                             "{\\rtf1\\ansi <[Note]>\\par}");
        if (found)
            *found = any;
        return target.Text().simplified();
    }
};

// Mode 0 takes all notes. Mode 1 takes the first count in the chosen order, with 0 as no limit, so
// ascending with 2 gives the oldest two, a and b. Mode 2 takes notes within count months of today:
// with 1, today−29 is in and today−40 is out. Mode 3 throws.
TEST_F(ReportNotes, TheChoicesTakeAllTheNewestOrTheRecentNotes)
{
    const double today = std::floor(VB::today());
    note(today - 100, "a");
    note(today - 40, "b");
    note(today - 29, "c");
    note(today, "d");
    EXPECT_EQ(append(0, 0), "<d> <c> <b> <a>");
    EXPECT_EQ(append(0, 0, false), "<a> <b> <c> <d>");
    EXPECT_EQ(append(1, 3), "<d> <c> <b>");
    EXPECT_EQ(append(1, 2, false), "<a> <b>");
    EXPECT_EQ(append(1, 0), "<d> <c> <b> <a>");   // no limit
    EXPECT_EQ(append(2, 1), "<d> <c>");
    EXPECT_EQ(append(2, 5000), "<d> <c> <b> <a>");   // more months than fit: all of them
    EXPECT_THROW(append(3, 1), std::runtime_error);
}

TEST_F(ReportNotes, AMachineWithoutNotesGetsTheNoNotesText)
{
    bool found = true;
    EXPECT_EQ(append(0, 0, true, &found), "No notes !!!");
    EXPECT_FALSE(found);
}

TEST_F(ReportNotes, AbortFlagSetBeforeTheReportDoesNotStopIt)
{
    note(38000, "a");
    note(38001, "b");
    // The flag is already set when the report starts, yet both notes are still appended and found
    // stays true.
    globals().AbortFlag = true;
    bool found = false;
    EXPECT_EQ(append(0, 0, true, &found), "<b> <a>");
    EXPECT_TRUE(found);
}

TEST_F(ReportNotes, AnEmptyNoteOfTheDayLeavesNoPlaceholderBehind)
{
    // Every unload makes a note of the day for each measured machine, mostly empty.
    struct Case {
        const char *name;
        std::function<void()> make;
    };
    // Each way of storing an empty note must leave only the design's brackets.
    const Case cases[] = {
        {"made by an unload", [this] { EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 38000)); }},
        {"empty text", [this] { note(38000, ""); }},
        {"empty value",
         [this] {
             ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, 38000, '')",
                                  {machineId}));
         }},
        {"one empty paragraph",
         [this] {
             ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, 38000, ?)",
                                  {machineId, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\par}"}));
         }},
        {"an empty document", [this] {
             ASSERT_TRUE(db->exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, 38000, ?)",
                                  {machineId, "{\\rtf1 }"}));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty NotePad, so the one note it makes is the newest note that
        // mode 1 with count 1 picks.
        ASSERT_TRUE(db->exec("DELETE FROM NotePad"));
        c.make();
        const QString text = append(1, 1);
        EXPECT_FALSE(text.contains("[Note]", Qt::CaseInsensitive)) << text.toStdString();
        // Removing spaces drops the blank that stands in for an empty note, leaving exactly the
        // brackets.
        EXPECT_EQ(QString(text).remove(' '), "<>");
    }
}
