// The notes, description and job reports put together from the designs in the registry.
#include "database/connection/registry_file.h"
#include "documents/machine_description.h"
#include "documents/machine_notes.h"
#include "documents/report_designs.h"
#include "measurements/measurement_fixture.h"
#include "platform/print/report_document.h"
#include "platform/rtf/rich_text_document.h"
#include "reports/machine_reports.h"
#include "shared/globals.h"

namespace {

// Wraps plain text in RTF, the form in which designs are stored.
QString rtf(const QString &text)
{
    RichTextDocument doc;
    doc.setText(text);
    return doc.TextRTF();
}

} // namespace

class MachineReports : public MeasurementFixture {
protected:
    RichTextDocument target;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        QString error;
        // Creates the registry file and opens it as the settings database, which holds the report
        // designs.
        ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
        globals().SettingsDatabase = RegistryFile::open(&error);
        ASSERT_TRUE(globals().SettingsDatabase);
        // Design n is stored under number n. The expected texts in the tests show what each design
        // becomes once filled in.
        const char *designs[] = {"Job [DBas]", "<[MNam]: [Note]>", "Notes of [MNam]",
                                 "{[Note]}", "Description of [MNam]"};
        for (int n = 1; n <= 5; ++n)
            modDatabaseDAO::SaveReportDesign(*globals().SettingsDatabase, n,
                                             rtf(QString::fromLatin1(designs[n - 1])));
        // Appears in the job report's text, after "Job".
        globals().ActiveDatabaseName = "Plant database";
    }

    void note(int machine, double day, QString text)
    {
        EXPECT_TRUE(modDatabase::AppendNote(*db, machine, day, text));
    }

    // simplified collapses runs of spaces and line breaks, so comparisons ignore layout.
    QString text() const { return target.Text().simplified(); }
};

TEST_F(MachineReports, TheNotesReportHasTheHeaderAndTheChosenNotesNewestFirst)
{
    note(machineId, 45000, "old");
    note(machineId, 45010, "new");
    Reports::BuildNotesReport(target, *db, machineId, 0, 0);
    EXPECT_EQ(text(), "Notes of Fan {new} {old}");
    // With 1, 1 the report holds only the newer note.
    Reports::BuildNotesReport(target, *db, machineId, 1, 1);
    EXPECT_EQ(text(), "Notes of Fan {new}");
}

TEST_F(MachineReports, AMachineWithoutNotesGetsTheNoNotesText)
{
    Reports::BuildNotesReport(target, *db, machineId, 0, 0);
    EXPECT_EQ(text(), "Notes of Fan No notes !!!");
}

TEST_F(MachineReports, TheDescriptionFollowsItsHeader)
{
    EXPECT_TRUE(modDatabase::SaveMachineDescription(*db, machineId, rtf("Two bearings, belt drive")));
    Reports::BuildDescriptionReport(target, *db, machineId);
    EXPECT_EQ(text(), "Description of Fan Two bearings, belt drive");
}

TEST_F(MachineReports, TheJobReportTakesTheNewestNoteOfEachMachineInListOrder)
{
    const int second = addMachine(plantId);
    run("UPDATE Machine SET Name = 'Pump' WHERE MachineID = ?", {second});
    note(machineId, 45000, "old");
    note(machineId, 45010, "new");
    // Machines follow the order of the given list. Pump has no notes and comes first; Fan gets
    // only its newest note.
    Reports::BuildJobReport(target, *db, {second, machineId});
    EXPECT_EQ(text(), "Job Plant database No notes !!! <Fan: new>");

    ReportDocument report;
    Reports::PutInDocument(report, target);
    // Putting the report into a document gives exactly two blocks.
    ASSERT_EQ(report.blocks().size(), 2);
    EXPECT_EQ(std::get<ReportParagraph>(report.blocks()[0]).text, "   ");
    EXPECT_TRUE(report.plainText().contains("<Fan: new>"));
}
