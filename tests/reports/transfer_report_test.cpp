// The report of one transfer, built from rows the tests store as a route unload would, and the
// list of transfers with its erase.
#include "manualentry/me_transfer_values.h"
#include "manualentry/manual_entry_fixture.h"
#include "measurements/alarm_limits.h"
#include "platform/print/report_document.h"
#include "reports/transfer_dates.h"
#include "reports/transfer_report.h"
#include "shared/globals.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"

#include <QDir>
#include <stdexcept>
#include <tuple>

using modDatabase::AlarmColourDanger;
using modDatabase::AlarmColourOk;
using modDatabase::AlarmColourWarning;
using modPrint::BuildTransferReport;
using modPrint::PassesAlarmFilter;

namespace {

constexpr double transfer = 45100.5;

MeasurementRow measured(double day, float velocity, float bc, float envelope,
                        double trans = transfer)
{
    MeasurementRow row;
    row.measDate = day;
    row.transDate = trans;
    row.velocity = velocity;
    row.bc = bc;
    row.envelope = envelope;
    return row;
}

} // namespace

class TransferReport : public ManualEntryFixture {
protected:
    ReportDocument report;
    modManualEntry::TransferValuesReader points;

    QList<QStringList> rows(int filter = 0)
    {
        EXPECT_TRUE(BuildTransferReport(report, *db, filter, transfer, points));
        QList<QStringList> out;
        for (const ReportBlock &block : report.blocks())
            if (const auto *table = std::get_if<ReportTable>(&block))
                for (const QList<ReportCell> &row : table->rows) {
                    QStringList texts;
                    for (const ReportCell &cell : row)
                        texts.append(cell.text);
                    out.append(texts);
                }
        return out;
    }
};

TEST_F(TransferReport, ListsDirectionsAndTemperatureAndSpeedPointsInTreeOrder)
{
    run("UPDATE Point SET TreeOrder = 1 WHERE PointID = ?", {pointId});
    run("UPDATE Point SET TreeOrder = 2 WHERE PointID = ?", {temperaturePoint});
    run("UPDATE Point SET TreeOrder = 3 WHERE PointID = ?", {manualPoint});
    run("UPDATE Point SET TreeOrder = 4 WHERE PointID = ?", {speedPoint});
    setLimits(directionId, 5, 10, 0, 0, 0, 0);
    addData(directionId, measured(45100.4, 6, 0.5, 1));
    addEnvelope(directionId, measured(45100.4, 0, 0, 0.9f));
    addData(directionId, measured(45090, 1, 0.1f, 1, 45090.5));   // another transfer
    setSettings(temperaturePoint, "°C", 90, 70, 0, 0);
    addValue(temperaturePoint, 45100.41, 75, transfer);
    addValue(manualPoint, 45100.42, 3, transfer);   // manual-entry points are left out
    setSettings(speedPoint, "rpm", 0, 0, 0, 0);
    addValue(speedPoint, 45100.43, 25, transfer);

    const QList<QStringList> listed = rows();
    ASSERT_EQ(listed.size(), 3) << report.plainText().toStdString();
    EXPECT_EQ(listed[0].mid(0, 2), (QStringList{"1", "Plant\\Fan\\P\\H"}));
    EXPECT_TRUE(listed[0][2].endsWith(" RMS mm/s")) << listed[0][2].toStdString();
    EXPECT_EQ(listed[0].mid(3), (QStringList{"Warning", "0.500 g", "", "0.900 gE", ""}));
    EXPECT_EQ(listed[1].mid(0, 2), (QStringList{"2", "Plant\\Fan\\P"}));
    EXPECT_TRUE(listed[1][2].endsWith(" °C")) << listed[1][2].toStdString();
    EXPECT_EQ(listed[1].mid(3), (QStringList{"Warning", " ", " ", " ", " "}));
    // A speed unit that fits neither rule shows no level, but still its state.
    EXPECT_EQ(listed[2].mid(2, 2), (QStringList{"(none)", "(none)"}));

    const auto paragraphs = report.plainText().split('\n');
    EXPECT_EQ(paragraphs[0], "TRANSFER REPORT");
    EXPECT_TRUE(paragraphs[1].startsWith("Transferred measurements : "));
    const auto &table = std::get<ReportTable>(report.blocks().last());
    EXPECT_EQ(table.header.size(), 8);
    EXPECT_EQ(table.header[7], "Envelope alarm");
    double total = 0;
    for (double width : table.widths)
        total += width;
    EXPECT_NEAR(total, 1.62 * report.printableWidth(), 1e-6);
}

TEST_F(TransferReport, EachRowShowsTheMeasurementOfItsOwnDate)
{
    addData(directionId, measured(45100.40, 2, 0.2f, 0));
    addData(directionId, measured(45100.45, 3, 0.3f, 0));
    const QList<QStringList> listed = rows();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0][4], "0.200 g");
    EXPECT_EQ(listed[1][4], "0.300 g");
}

TEST_F(TransferReport, TheFilterListsRowsAboveWarningOrDangerAndNumbersOnlyThose)
{
    setLimits(directionId, 5, 10, 0, 0, 0.5f, 1);
    addData(directionId, measured(45100.4, 2, 0, 0));
    addEnvelope(directionId, measured(45100.4, 0, 0, 0.7f));   // envelope 0.7: warning
    const int second = addDirection(pointId);
    setLimits(second, 5, 10, 0, 0, 0, 0);
    addData(second, measured(45100.4, 12, 0, 0));   // danger
    EXPECT_EQ(rows(0).size(), 2);
    EXPECT_EQ(rows(1).size(), 2);
    const QList<QStringList> danger = rows(2);
    ASSERT_EQ(danger.size(), 1);
    EXPECT_EQ(danger[0][0], "1");
    EXPECT_EQ(rows(7).size(), 0);
}

// Another program locks the database while the report reads its rows: the report ends at the
// row the lock refused, saying so, rather than wait for the lock at every later row and show the
// report without them.
TEST_F(TransferReport, ALockTakenWhileTheRowsAreReadEndsTheReportWithTheLock)
{
    const int second = addDirection(pointId);
    const int third = addDirection(pointId);
    for (int direction : {directionId, second, third})
        addData(direction, measured(45100.4, 2, 0.2f, 0));
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
    FileLockHolder otherProgram;
    int rowsDone = 0;
    const modPrint::TransferProgress lockAfterTheFirstRow = [&](float) {
        if (++rowsDone == 1) {
            EXPECT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
        }
    };
    QString failure;
    try {
        // The lock makes it throw: the failure below is what is checked.
        std::ignore = BuildTransferReport(report, *db, 0, transfer, points, lockAfterTheFirstRow);
    } catch (const std::runtime_error &error) {
        failure = QString::fromStdString(error.what());
    }
    EXPECT_EQ(failure, SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText())));
    EXPECT_EQ(rowsDone, 1);
}

// A row of the transfer that cannot be read for a reason other than a lock (here a table or a
// column the row's read needs is not there) makes no report either: the report ends, saying why,
// rather than leave the row out without a word. The transfer's selection itself reads neither.
TEST_F(TransferReport, ARowThatCannotBeReadEndsTheReportWithTheReason)
{
    addData(directionId, measured(45100.4, 2, 0.2f, 0));
    setSettings(temperaturePoint, "°C", 90, 70, 0, 0);
    addValue(temperaturePoint, 45100.41, 75, transfer);
    // A direction after the rows that fail, which a report without them would still show.
    const int second = addDirection(pointId);
    addData(second, measured(45100.42, 3, 0.3f, 0));
    ASSERT_EQ(rows().size(), 3);

    struct Case {
        const char *name;
        const char *broken;     // what goes from the database
        const char *named;      // what the reason names
        const char *repaired;   // what puts it back for the next case
    };
    const Case cases[] = {
        {"a direction's envelope values", "ALTER TABLE EnvelopeData RENAME TO Gone",
         "EnvelopeData", "ALTER TABLE Gone RENAME TO EnvelopeData"},
        {"a temperature point's values", "ALTER TABLE MEData DROP COLUMN MEValue", "MEValue", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db->execDirect(QString::fromLatin1(c.broken))) << db->lastError().toStdString();
        ReportDocument made;
        QString failure;
        try {
            // The failure makes it throw: the reason below is what is checked.
            std::ignore = BuildTransferReport(made, *db, 0, transfer, points);
        } catch (const std::runtime_error &error) {
            failure = QString::fromStdString(error.what());
        }
        EXPECT_TRUE(failure.contains(QString::fromLatin1(c.named), Qt::CaseInsensitive))
            << failure.toStdString();
        if (*c.repaired) {
            ASSERT_TRUE(db->execDirect(QString::fromLatin1(c.repaired)));
        }
    }
}

TEST_F(TransferReport, ATransferWithoutRowsBuildsNothing)
{
    report.addParagraph("left alone");
    EXPECT_FALSE(BuildTransferReport(report, *db, 0, transfer, points));
    EXPECT_EQ(report.plainText(), "left alone");
}

TEST(TransferFilter, WhichColoursPass)
{
    const std::array<qint32, 3> ok{AlarmColourOk, 0, 0}, warning{0, 0, AlarmColourWarning},
        danger{0, AlarmColourDanger, 0};
    EXPECT_TRUE(PassesAlarmFilter(0, ok));
    EXPECT_FALSE(PassesAlarmFilter(1, ok));
    EXPECT_TRUE(PassesAlarmFilter(1, warning));
    EXPECT_TRUE(PassesAlarmFilter(1, danger));
    EXPECT_FALSE(PassesAlarmFilter(2, warning));
    EXPECT_TRUE(PassesAlarmFilter(2, danger));
    EXPECT_FALSE(PassesAlarmFilter(3, danger));
}

TEST_F(TransferReport, TransfersAreListedNewestFirstAndAnErasedOneLeavesTheList)
{
    addData(directionId, measured(45100.4, 2, 0, 0, 45100.5));
    addData(directionId, measured(45101.4, 2, 0, 0, 45101.5));
    addData(directionId, measured(45101.41, 2, 0, 0, 45101.5));
    addValue(temperaturePoint, 45101.4, 20, 45101.5);
    EXPECT_EQ(modDatabase::TransferDates(*db), (QList<double>{45101.5, 45100.5}));
    EXPECT_TRUE(modDatabase::HideTransferInReport(*db, 45101.5));
    EXPECT_EQ(modDatabase::TransferDates(*db), (QList<double>{45100.5}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MEData WHERE TransDate = 45101.5").toInt(), 1);
    EXPECT_FALSE(modDatabase::HideTransferInReport(*db, 45101.5));
}


// The engine refuses the erase (here a trigger, as a locked or read-only database would): the
// caller learns the engine's reason, and the transfer stays listed.
TEST_F(TransferReport, AnEraseTheEngineRefusesGivesItsReasonAndChangesNothing)
{
    addData(directionId, measured(45100.4, 2, 0, 0, 45100.5));
    run("CREATE TRIGGER KeepTransfers BEFORE UPDATE OF TransDate ON Data "
        "BEGIN SELECT RAISE(ABORT, 'transfers are kept by the site'); END");
    QString refusal;
    EXPECT_FALSE(modDatabase::HideTransferInReport(*db, 45100.5, &refusal));
    EXPECT_TRUE(refusal.contains("transfers are kept by the site")) << refusal.toStdString();
    EXPECT_EQ(modDatabase::TransferDates(*db), QList<double>{45100.5});

    // A date of no transfer is no refusal.
    run("DROP TRIGGER KeepTransfers");
    refusal.clear();
    EXPECT_FALSE(modDatabase::HideTransferInReport(*db, 45000.5, &refusal));
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
}

TEST_F(TransferReport, ATransferStampedToTheMillisecondIsErasedWhateverTheDecimalSign)
{
    // Transfer moments as the clock stamps them: no short decimal text matches them exactly.
    const QList<double> moments = {45101 + 37793.123 / 86400, 45100 + 86399.999 / 86400,
                                   45102 + 1.001 / 86400};
    for (const double moment : moments) {
        addData(directionId, measured(moment - 0.01, 2, 0, 0, moment));
        addData(directionId, measured(moment - 0.02, 3, 0, 0, moment));
    }
    const QList<double> newestFirst = {moments[2], moments[0], moments[1]};
    ASSERT_EQ(modDatabase::TransferDates(*db), newestFirst);
    // The report of such a transfer finds its rows.
    for (const double moment : moments) {
        ReportDocument one;
        EXPECT_TRUE(BuildTransferReport(one, *db, 0, moment, points));
    }

    const LocaleGuard decimalComma(QLocale(QLocale::German, QLocale::Germany));
    QList<double> left = newestFirst;
    for (const double moment : {moments[0], moments[2], moments[1]}) {
        SCOPED_TRACE(QString::number(moment, 'g', 17).toStdString());
        EXPECT_TRUE(modDatabase::HideTransferInReport(*db, moment));
        left.removeOne(moment);
        // Compared as text of the full numbers: an empty list may hold no array at all.
        const auto listed = modDatabase::TransferDates(*db);
        ASSERT_TRUE(listed.has_value());
        QStringList listedText, leftText;
        for (const double date : *listed)
            listedText << QString::number(date, 'g', 17);
        for (const double date : left)
            leftText << QString::number(date, 'g', 17);
        EXPECT_EQ(listedText, leftText);
        // Both rows of the transfer carry the negated moment, to the last digit.
        EXPECT_EQ(value("SELECT COUNT(*) FROM Data WHERE TransDate = ?", {-moment}).toInt(), 2);
    }
}

TEST_F(TransferReport, OnlyTransfersThatBroughtACompleteMeasurementAreListed)
{
    const auto row = [](double trans, int flagByte) {
        MeasurementRow r = measured(trans - 0.1, 2, 0, 0, trans);
        r.flagByte = flagByte;
        return r;
    };
    const struct {
        const char *what;
        double transfer;
        std::vector<int> flagBytes;
        bool listed;
    } cases[] = {
        {"complete measurements", 45200.5, {0, 0}, true},
        {"one complete among records without values", 45201.5, {1, 0, 1}, true},
        {"records without values alone", 45202.5, {1, 1}, false},
        {"a hidden transfer", -45203.5, {0}, false},
        {"no transfer date", 0, {0}, false},
    };
    QList<double> expected;
    for (const auto &c : cases) {
        for (const int flagByte : c.flagBytes)
            addData(directionId, row(c.transfer, flagByte));
        if (c.listed)
            expected.prepend(c.transfer);
    }
    EXPECT_EQ(modDatabase::TransferDates(*db), expected);

    // Erasing marks every row of the transfer, those without values too.
    EXPECT_TRUE(modDatabase::HideTransferInReport(*db, 45201.5));
    EXPECT_EQ(value("SELECT COUNT(*) FROM Data WHERE TransDate = -45201.5").toInt(), 3);
    EXPECT_EQ(modDatabase::TransferDates(*db), QList<double>{45200.5});
}
