// Report designs filled with the data of a machine, in the off-screen boxes of the report
// builders.
#include "documents/machine_notes.h"
#include "documents/report_fill.h"
#include "documents/report_scratch.h"
#include "machine_database.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "support/qstring_printer.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>

using modDatabase::FillReportTemplate;

namespace {

// Indents every block by 96 on both sides. This lets fill check that the filled report comes out
// with no margins.
QString design(const QString &text)
{
    RichTextDocument doc;
    doc.setText(text);
    QTextBlockFormat indented;
    indented.setLeftMargin(96);
    indented.setRightMargin(96);
    QTextCursor all(&doc.document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(indented);
    return doc.TextRTF();
}

} // namespace

class ReportFill : public MachineDatabase {
protected:
    // A negative machine means the fixture's machine, and 0 is the job header with no machine.
    // FillReportTemplate writes the day of the note it used back into noteDate. For example, 0
    // goes in and 38124 comes out when that is the newest note, and lastNoteDate keeps it.
    QString fill(const QString &text, double noteDate = 0, qint32 machine = -1)
    {
        RichTextDocument target;
        EXPECT_TRUE(FillReportTemplate(db.get(), design(text), target, machine < 0 ? machineId : machine,
                           noteDate));
        lastNoteDate = noteDate;
        // characterCount includes the final paragraph separator, so count minus one is the end of
        // the text, where the cursor must be left.
        EXPECT_EQ(target.SelStart(), target.document().characterCount() - 1);
        for (QTextBlock b = target.document().begin(); b.isValid(); b = b.next())
            EXPECT_EQ(b.blockFormat().leftMargin() + b.blockFormat().rightMargin(), 0);
        return target.Text();
    }

    double lastNoteDate = 0;
};

TEST_F(ReportFill, PlaceholdersInAnyCaseAreFilledWithTheMachinesData)
{
    globals().ActiveDatabaseName = "Plant database";
    // Placeholders match in any letter case. An unknown [Other] and a lone [ are left as they are.
    EXPECT_EQ(fill("[Date]|[mnam]|[MPAR]|[MDes]|[DBas]|[Other]|["),
              VB::formatDate(VB::now(), "Medium Date") + "|Fan 1|Mill|Bearing replaced|"
                  "Plant database|[Other]|[");
    EXPECT_EQ(fill("[Time]"), VB::formatDate(VB::now(), "Short Time"));
    globals().ActiveFilterID = 3;
    globals().ActiveFilterName = "Route A";
    // With an active filter, its name follows the database name after one space.
    EXPECT_EQ(fill("[DBas]"), "Plant database Route A");
    // The job header has no machine: its machine placeholders are empty.
    EXPECT_EQ(fill("<[MNam][MDes][MPic]>", 0, 0), "<>");
}

TEST_F(ReportFill, TheNoteAndItsDateComeFromTheNewestNoteOrTheGivenDay)
{
    QString text = "old note";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 38110, text));
    text = "new note";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 38124, text));
    EXPECT_EQ(fill("[NDat]: [Note]"), VB::formatDate(38124, "Long Date") + ": new note");
    EXPECT_EQ(lastNoteDate, 38124);
    // A day with a fraction still selects the note stored on 38110, not the newest note.
    EXPECT_EQ(fill("[Note]", 38110.5), "old note");

    // No note: a blank, dated now.
    ASSERT_TRUE(db->exec("DELETE FROM NotePad"));
    EXPECT_EQ(fill("<[Note]>"), "< >");
}

TEST_F(ReportFill, APlaceholderInsideAValueIsFilledButNeverItsOwnAgain)
{
    QString text = "at [Time], see [Note] and [MNam]";
    EXPECT_TRUE(modDatabase::AppendNote(*db, machineId, 38124, text));
    // The note's [Time] and [MNam] are filled, but the [Note] it contains is not expanded a second
    // time.
    EXPECT_EQ(fill("[Note]"), "at " + VB::formatDate(VB::now(), "Short Time")
                                  + ", see [Note] and Fan 1");
}

TEST_F(ReportFill, TheMachinePictureGoesInAndNoPictureLeavesNothing)
{
    EXPECT_EQ(fill("a[MPic]b"), "ab");
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    ASSERT_TRUE(db->exec("UPDATE Machine SET MachPicture = ? WHERE MachineID = ?", {png, machineId}));
    // An inserted picture shows in the plain text as one object replacement character.
    EXPECT_EQ(fill("a[MPic]b"), QString("a") + QChar(QChar::ObjectReplacementCharacter) + "b");
}

TEST(ReportScratch, AnUnloadedScratchStartsWithEmptyBoxes)
{
    // Touching a box loads the scratch. Unload empties both boxes. The last Unload runs on an
    // already unloaded scratch.
    frmReadOnly::RichTextBox2().setText("filled");
    EXPECT_TRUE(frmReadOnly::Loaded());
    EXPECT_EQ(frmReadOnly::RichTextBox2().Text(), "filled");
    frmReadOnly::Unload();
    EXPECT_FALSE(frmReadOnly::Loaded());
    EXPECT_EQ(frmReadOnly::RichTextBox2().Text(), "");
    EXPECT_EQ(frmReadOnly::RichTextBox1().Text(), "");
    frmReadOnly::Unload();
}
