// The editor's other modes: a machine's description, the report designs and a template
// machine's description, with what each stores when the window closes.
#include "database/connection/default_report_designs.h"
#include "database/schema/create_database_dao.h"
#include "documents/notepad_modes.h"
#include "documents/report_designs.h"
#include "documents/template_descriptions.h"
#include "notepad_fixture.h"
#include "platform/sql/sql_connection.h"

#include <QTextBlock>
#include <QTextCursor>

using DescriptionWindow = NotepadWindow;
using DesignWindow = NotepadWindow;
using TemplateDescriptionWindow = NotepadWindow;

// Two rounds on one window object: the first closes untouched and the stored RTF must come back
// byte for byte, the second closes after an edit and only the plain text is compared, because the
// window then writes its own RTF.
TEST_F(DescriptionWindow, ShowsTheDescriptionAndStoresItOnlyWhenChanged)
{
    ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                          {machineId, "{\\rtf1 A fan}"}));
    // The shown flag is set here as the main window sets it; the close clears it, which the first
    // round checks.
    globals().DescriptionWindowShown = true;
    open(Notepad::Description).setNrMach(machineId);
    // Loading reads the MachDesc row of the machine set just above, so this must follow setNrMach.
    window->RefaceDescription();
    window->show();
    EXPECT_EQ(window->windowTitle(), "Description - Fan 1");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "A fan");
    // The date label belongs to the notes mode; the description mode hides it.
    EXPECT_TRUE(tool("lblNotesDate").visible() == false);
    window->close();
    EXPECT_EQ(db().scalar("SELECT Description FROM MachDesc").toString(), "{\\rtf1 A fan}");
    EXPECT_FALSE(globals().DescriptionWindowShown);

    globals().DescriptionWindowShown = true;
    // The same window is loaded again after its close, so the second round starts from "A fan".
    window->RefaceDescription();
    window->show();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    window->rtfBoxNotes->insertPlainText(" with a belt");
    window->close();
    EXPECT_EQ(plainOf(db().scalar("SELECT Description FROM MachDesc").toString()),
              "A fan with a belt");
}

// Loading alone, with no show and no close, inserts a row holding a single space for a machine
// that had none.
TEST_F(DescriptionWindow, AMachineWithoutADescriptionGetsItsBlankRow)
{
    globals().DescriptionWindowShown = true;
    open(Notepad::Description).setNrMach(machineId);
    window->RefaceDescription();
    EXPECT_EQ(db().scalar("SELECT Description FROM MachDesc WHERE MachineID = ?", {machineId}),
              QVariant(" "));
}

TEST_F(DesignWindow, ADesignIsStoredOnClosingEvenUntouchedAndCaptionedByItsKind)
{
    // The caption depends on the mode and header number: here OptionsDesign with 4 gives "Design
    // body", and below ReportDesign with 6 gives "Header editor".
    open(Notepad::OptionsDesign).setNrHeader(4);
    window->RefaceHeader();
    window->show();
    EXPECT_EQ(window->windowTitle(), "Design body");
    // With no machine set, NrMach reads 1.
    EXPECT_EQ(window->NrMach(), 1);   // a design without a machine
    EXPECT_TRUE(tool("miStatus").caption().startsWith("Paper size : "));
    // In this mode preview is off while print stays on.
    EXPECT_FALSE(tool("miFPrintPreview").enabled());
    EXPECT_TRUE(tool("miFPrint").enabled());
    // The design is indented by the page margins while it is edited.
    EXPECT_EQ(window->rtfBoxNotes->document()->lastBlock().blockFormat().leftMargin(), 96);
    window->close();
    // Closing wrote the design although nothing was edited, and its text matches the default
    // design of number 4.
    const QString stored = storedDesign(4);
    EXPECT_TRUE(stored.startsWith("{\\rtf1\\ansi\\ansicpg1252"));   // written again
    EXPECT_EQ(plainOf(stored), plainOf(*ReportDesigns::defaultDesign(4)));

    open(Notepad::ReportDesign).setNrHeader(6);
    window->RefaceHeader();
    EXPECT_EQ(window->windowTitle(), "Header editor");
}

// The 300 nested groups go past what the reader takes, so the load is partial; the typed text must
// not reach the store, which keeps the exact string saved.
TEST_F(DesignWindow, ADesignThatCouldNotBeReadIsNeverWrittenBack)
{
    // Nested past the reader's bounds: only part of it can be read.
    const QString deep = "{\\rtf1 top" + QString(300, '{') + "deep" + QString(300, '}') + "}";
    modDatabaseDAO::SaveReportDesign(registry(), 3, deep);
    open(Notepad::ReportDesign).setNrHeader(3);
    window->RefaceHeader();
    window->rtfBoxNotes->insertPlainText("typed");
    window->close();
    EXPECT_EQ(storedDesign(3), deep);

    // A registry that cannot be read at all.
    ASSERT_TRUE(registry().exec("ALTER TABLE Setting RENAME TO Hidden"));
    // With the Setting table renamed the registry cannot be read while the design loads and
    // closes.
    open(Notepad::OptionsDesign).setNrHeader(1);
    window->RefaceHeader();
    window->close();
    // Renamed back before storedDesign, which reads through the same registry.
    ASSERT_TRUE(registry().exec("ALTER TABLE Hidden RENAME TO Setting"));
    EXPECT_EQ(plainOf(storedDesign(1)),
              plainOf(*ReportDesigns::defaultDesign(1)));
}

TEST_F(DesignWindow, ThePopupOffersThePlaceholdersOfTheDesignAndInsertsThem)
{
    open(Notepad::ReportDesign).setNrHeader(4);
    window->RefaceHeader();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The selection makes the inserted placeholder take the place of "Date", so the text then
    // starts with "[Note]".
    WindowClicks::selectText(window->rtfBoxNotes, 0, 4);   // "Date" of the default design
    // The right button on the text opens the placeholders.
    QTest::mouseClick(window->rtfBoxNotes->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QMenu *popup = WindowClicks::openedPopup();
    ASSERT_TRUE(popup);
    // Not every placeholder is usable in design 4: the machine name entry stays disabled though
    // its caption is set.
    EXPECT_TRUE(tool("butHNote").enabled());
    EXPECT_TRUE(tool("butHNDat").enabled());
    EXPECT_FALSE(tool("butHMNam").enabled());
    EXPECT_EQ(tool("butHMNam").caption(), "[MNam] - Machine name");
    WindowClicks::clickPopupEntry(popup, window->abDDWordPadView().action("butHNote"));
    EXPECT_TRUE(window->rtfBoxNotes->Text().startsWith("[Note]"));
}

TEST_F(DesignWindow, PrintingFillsACopyOfTheDesignAndLeavesTheDesignAlone)
{
    // A machine is set so the placeholders have a machine and plant to fill, as the printed "Fan 1
    // from Mill" shows.
    open(Notepad::ReportDesign).setNrHeader(5);
    window->setNrMach(machineId);
    window->RefaceHeader();
    window->show();
    QString printed;
    bool previewed = false;
    // The hook takes the filled RTF in place of a real print or preview.
    window->hooks.print = [&](const QString &rtf, bool preview) {
        printed = rtf;
        previewed = preview;
    };
    // Taken before printing so the last check proves the design in the box was not filled in
    // place.
    const QString design = window->rtfBoxNotes->TextRTF();
    click("miFPrintPreview");
    EXPECT_TRUE(previewed);
    const QString text = plainOf(printed);
    EXPECT_TRUE(text.startsWith(" \nCompany Name here")) << text.toStdString();
    EXPECT_TRUE(text.contains("Machine:Fan 1 from Mill"));
    EXPECT_TRUE(text.contains("short"));
    EXPECT_EQ(window->rtfBoxNotes->TextRTF(), design);
}

TEST_F(TemplateDescriptionWindow, EditsTheDescriptionInTheTemplateFile)
{
    const QString path = TestEnvironment::programFolder() + "/Template.tp7";
    // The inner block closes its connection before the DAO calls open the file again.
    modCreateDatabaseDAO::CreateTemplate(path);
    QString error;
    int templateMachine = 0;
    {
        auto file = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(file->exec("INSERT INTO Machine (Name) VALUES ('Gearbox')"));
        templateMachine = file->lastInsertId().toInt();
    }
    ASSERT_TRUE(modDatabaseDAO::SaveTemplateDescription(path, templateMachine, "{\\rtf1 two stages}"));
    open(Notepad::TemplateDescription).setTemplateDBName(path);
    window->setNrMach(templateMachine);
    // Reads the template machine's description and name from the file set by setTemplateDBName.
    window->RefaceTemplateDescription();
    window->show();
    EXPECT_EQ(window->windowTitle(), "Template description -Gearbox");
    EXPECT_EQ(window->rtfBoxNotes->Text(), "two stages");
    window->close();
    QString description, name;
    EXPECT_TRUE(modDatabaseDAO::GetTemplateDescription(path, templateMachine, description, name));
    EXPECT_EQ(description, "{\\rtf1 two stages}");   // unchanged: not written

    // The closed window is loaded again from the file, so the edit starts from "two stages".
    window->RefaceTemplateDescription();
    window->show();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    window->rtfBoxNotes->insertPlainText(", helical");
    window->close();
    EXPECT_TRUE(modDatabaseDAO::GetTemplateDescription(path, templateMachine, description, name));
    EXPECT_EQ(plainOf(description), "two stages, helical");

    // A template file that cannot be read loads nothing and ends nothing.
    open(Notepad::TemplateDescription).setTemplateDBName(path + ".missing");
    // The path names no file, so the box stays empty.
    window->setNrMach(templateMachine);
    window->RefaceTemplateDescription();
    EXPECT_EQ(window->rtfBoxNotes->Text(), "");
}
