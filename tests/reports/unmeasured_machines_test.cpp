// The machines not measured since a day, and the printed list.
#include "measurements/measurement_fixture.h"
#include "platform/print/report_document.h"
#include "platform/vb/vbformat.h"
#include "reports/unmeasured_machines.h"

using Reports::SearchUnmeasured;

// Adds helpers that insert machines and list what the search returns, built on the database and
// inserts of MeasurementFixture.
class Unmeasured : public MeasurementFixture {
protected:
    // Records a test failure when the search fails and then returns an empty list. Otherwise it
    // returns the machine names in the order the search gives them.
    QStringList names(double date, qint32 filter = 0)
    {
        QStringList out;
        const auto found = SearchUnmeasured(*db, date, filter);
        EXPECT_TRUE(found.has_value());
        for (const auto &machine : found.value_or(QList<Reports::UnmeasuredMachine>()))
            out.append(machine.machineName);
        return out;
    }
    // Returns what insert returns, which the tests use as the new machine's id.
    int machineNamed(int plant, const QString &name)
    {
        return insert("INSERT INTO Machine (PlantID, Name) VALUES (?, ?)", {plant, name});
    }
};

TEST_F(Unmeasured, MachinesMeasuredOnlyUpToTheDayOrNeverAreListed)
{
    // Renames the fixture's machine so that its place in the lists can be followed.
    run("UPDATE Machine SET Name = 'Measured after' WHERE MachineID = ?", {machineId});
    MeasurementRow row;
    row.measDate = 45000.25;   // the chosen day, after midnight
    addData(directionId, row);

    // A measurement at exactly 45000 is not after the day, so this machine stays listed for day
    // 45000. The fixture's machine, measured at 45000.25, drops out.
    const int atMidnight = machineNamed(plantId, "At midnight");
    const int direction = addDirection(addPoint(atMidnight));
    row.measDate = 45000;
    addData(direction, row);
    machineNamed(plantId, "No points");
    const int manual = machineNamed(plantId, "Manual only");
    // This machine has only a manual-entry value, dated 44000. It is still listed, so that value
    // does not count as a measurement here.
    insert("INSERT INTO MEData (PointID, MeasDate, TransDate, MEValue) VALUES (?, 44000, 0, 1)",
           {addPoint(manual, "1")});

    EXPECT_EQ(names(45000), (QStringList{"At midnight", "No points", "Manual only"}));
    const auto found = SearchUnmeasured(*db, 45000, 0).value();
    // Each grid row holds a running number, the plant name, the machine name and the latest
    // measurement as a medium date. A machine with no measurement shows "(None)".
    const QList<QStringList> grid = Reports::UnmeasuredGridRows(found);
    EXPECT_EQ(grid[0], (QStringList{"1", "Plant", "At midnight",
                                    VB::formatDate(45000, "Medium Date")}));
    EXPECT_EQ(grid[1], (QStringList{"2", "Plant", "No points", "(None)"}));
    // On the next day nothing is after the day, so all four machines are listed, with the renamed
    // one first.
    EXPECT_EQ(names(45001), (QStringList{"Measured after", "At midnight", "No points",
                                         "Manual only"}));
}

TEST_F(Unmeasured, ARouteFilterSearchesOnlyItsMachinesInItsOrder)
{
    const int second = machineNamed(plantId, "Second");
    machineNamed(plantId, "Not in route");
    // The filter argument is this route's id. Only machines in its RMachine rows are searched, and
    // they are ordered by RMIndex.
    const int route = insert("INSERT INTO Route (RRName) VALUES ('R')");
    const int rplant = insert("INSERT INTO RPlant (RRID, PlantID, RFIndex) VALUES (?, ?, 1)",
                              {route, plantId});
    insert("INSERT INTO RMachine (RFID, MachineID, RMIndex) VALUES (?, ?, 2)", {rplant, machineId});
    insert("INSERT INTO RMachine (RFID, MachineID, RMIndex) VALUES (?, ?, 1)", {rplant, second});
    // "Second" has index 1 and comes before the fixture machine, which has index 2. "Not in route"
    // is left out.
    EXPECT_EQ(names(45000, route), (QStringList{"Second", "Fan"}));
}

TEST(UnmeasuredReport, DateLineTitleFromDateAndTable)
{
    ReportDocument report;
    Reports::BuildUnmeasuredReport(report, {}, 45000,
                                   {{"1", "Plant", "Fan", "(None)"}, {"2", "Plant", "Pump", "x"}});
    const QStringList lines = report.plainText().split('\n');
    // The date line shows today's date, while the from-date line below shows the date passed in.
    EXPECT_EQ(lines[0], "Date: " + VB::formatDate(VB::today(), "Long Date"));
    EXPECT_EQ(lines[2], "Report of unmeasured machines");
    EXPECT_EQ(lines[4], "From date: " + VB::formatDate(45000, "Long Date"));
    const auto &title = std::get<ReportParagraph>(report.blocks()[2]);
    EXPECT_EQ(title.font, (ReportFont{"Arial Narrow", 20, QColor(0, 0, 255), ReportAlign::Centre}));
    const auto &table = std::get<ReportTable>(report.blocks().last());
    EXPECT_EQ(table.header, (QStringList{"Nos", "Departments", "Machines", "Latest measurement"}));
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[1][1].text, "Plant");   // the plant in every row
}
