// Appending texts to the dated notes of a machine.
#include "documents/machine_notes.h"
#include "platform/connection.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using modDatabase::AppendNote;
using modDatabase::JoinNoteText;

class MachineNotes : public testing::Test {
protected:
    std::unique_ptr<Connection> db;
    int machineId = 0;

    void SetUp() override
    {
        db = MeasurementDatabase::create();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('Plant')"));
        ASSERT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')",
                             {db->lastInsertId()}));
        machineId = db->lastInsertId().toInt();
    }

    QStringList notes() { return MeasurementDatabase::notesOf(*db, machineId); }
};

TEST_F(MachineNotes, TextsOfOneDayGoIntoOneNote)
{
    LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    QString first = "first line";
    AppendNote(*db, machineId, 45000.75, first);
    QString second = "second; it's 'quoted'";
    AppendNote(*db, machineId, 45000.25, second);
    QString nextDay = "next";
    AppendNote(*db, machineId, 45001.5, nextDay);
    EXPECT_EQ(notes(), QStringList({"45000=first line\r\nsecond; it's 'quoted'", "45001=next"}));
}

TEST_F(MachineNotes, ABlankOrMissingTextOnlyMakesSureTheDayHasANote)
{
    QString blank = "   ";
    AppendNote(*db, machineId, 45000.5, blank);
    EXPECT_EQ(blank, "");
    EXPECT_EQ(notes(), QStringList({"45000="}));
    AppendNote(*db, machineId, 45000.5);
    EXPECT_EQ(notes(), QStringList({"45000="}));

    QString text = "kept";
    AppendNote(*db, machineId, 45000.5, text);
    AppendNote(*db, machineId, 45000.5);
    EXPECT_EQ(notes(), QStringList({"45000=kept"}));
}

TEST_F(MachineNotes, MachineZeroIsNoMachine)
{
    QString text = " x ";
    AppendNote(*db, 0, 45000, text);
    EXPECT_EQ(text, " x ");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NotePad").toInt(), 0);
}

TEST(NoteJoining, ARichTextNoteGetsTheTextAsItsLastParagraph)
{
    const QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Old\\par\n}";
    EXPECT_EQ(JoinNoteText(rtf, "a {b} \\ c\nd \u00e9"),
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Old\\par\n\\par\na \\{b\\} \\\\ c\\par\n"
              "d \\u233?}");
    EXPECT_EQ(JoinNoteText(rtf, ""), rtf);
    EXPECT_EQ(JoinNoteText("", "new"), "new");
    EXPECT_EQ(JoinNoteText("plain", "new"), "plain\r\nnew");
}
