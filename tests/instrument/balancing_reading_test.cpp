// Reading every balancing file against the simulated instrument: the reports in their order,
// a fault of the link at any request mended by a second try, a file that never answers passed
// over and named, and a pulled cable reported with no report kept.
#include "instrument/balancing_bytes.h"
#include "instrument/balancing_reading.h"
#include "instrument/balancing_report.h"
#include "instrument/balancing_templates.h"
#include "instrument_rig.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

namespace BalancingReadingTest {

using namespace Balancing;
using End = ReadOutcome::End;

namespace {

constexpr std::int32_t Morning = 900000000;

} // namespace

class BalancingReading : public EnglishLocaleTest {
protected:
    std::unique_ptr<InstrumentRig> rig;
    const Templates templates{DefaultTemplate(Kind::OnePlane), DefaultTemplate(Kind::ThreePoint)};

    void SetUp() override { start(); }

    // An instrument holding the 3-point file 2 and the one-plane files 0 and 9.
    void start()
    {
        rig = std::make_unique<InstrumentRig>();
        rig->instrument.threePointFiles.insert(2, BalancingBytes::encode(BalancingBytes::threePoint(Morning)));
        rig->instrument.onePlaneFiles.insert(0, BalancingBytes::encode(BalancingBytes::onePlane(Morning + 60)));
        rig->instrument.onePlaneFiles.insert(9, BalancingBytes::encode(BalancingBytes::onePlane(Morning + 120)));
    }

    static QStringList describe(const QList<Report> &reports)
    {
        QStringList seen;
        for (const Report &r : reports)
            seen << QStringLiteral("%1[%2]").arg(r.kind == Kind::OnePlane ? "one" : "three").arg(r.fileNumber);
        return seen;
    }
    static const inline QStringList Everything = {"three[2]", "one[0]", "one[9]"};
};

TEST_F(BalancingReading, EveryFileIsAskedForAndEachValidOneReported)
{
    // A 3-point file whose runs are not all made, and a reply of another layout's marker.
    ThreePointFile unfinished = BalancingBytes::threePoint(Morning);
    unfinished.runFlags = {1, 1, 0, 0, 0};
    rig->instrument.threePointFiles.insert(5, BalancingBytes::encode(unfinished));
    OnePlaneFile foreign = BalancingBytes::onePlane(Morning);
    foreign.marker = 12;
    rig->instrument.onePlaneFiles.insert(4, BalancingBytes::encode(foreign));

    const ReadOutcome outcome = ReadAll(rig->link, templates);
    EXPECT_EQ(outcome.end, End::Read);
    EXPECT_EQ(describe(outcome.reports), Everything);
    EXPECT_EQ(outcome.retries, 0);
    const auto &requests = rig->instrument.requests();
    ASSERT_EQ(requests.size(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(requests[i].command, i < 10 ? 35 : 34);
        EXPECT_EQ(requests[i].address, i % 10);
        EXPECT_TRUE(requests[i].data.isEmpty());
    }
    EXPECT_DOUBLE_EQ(outcome.reports[1].date, DateOf(Morning + 60));
    EXPECT_TRUE(outcome.reports[0].rtf.contains("(3-points balancing procedure)"));
    EXPECT_TRUE(outcome.reports[1].rtf.contains("(Single plane balancing procedure)"));
}

TEST_F(BalancingReading, TheSimulatedModesFilesAllGiveReports)
{
    const BalancingBytes::SampleFiles sample = BalancingBytes::sampleFiles(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    rig->instrument.onePlaneFiles = sample.onePlane;
    rig->instrument.threePointFiles = sample.threePoint;
    const ReadOutcome outcome = ReadAll(rig->link, templates);
    EXPECT_EQ(outcome.end, End::Read);
    EXPECT_EQ(describe(outcome.reports), QStringList({"three[1]", "one[0]", "one[3]"}));
}

TEST_F(BalancingReading, AnInstrumentWithoutFilesGivesNoReport)
{
    rig->instrument.onePlaneFiles.clear();
    rig->instrument.threePointFiles.clear();
    const ReadOutcome outcome = ReadAll(rig->link, templates);
    EXPECT_EQ(outcome.end, End::Read);
    EXPECT_TRUE(outcome.reports.isEmpty());
}

TEST_F(BalancingReading, AFaultAtAnyRequestIsMendedOrReportedWithNothingKept)
{
    // Where the fault strikes: a held file, an absent one, the first and the last request.
    const QList<QPair<int, int>> places = {{35, 1}, {35, 3}, {34, 1}, {34, 5}, {34, 10}};
    for (const LinkFault fault : AllLinkFaults) {
        for (const auto &[command, occurrence] : places) {
            SCOPED_TRACE(std::string(::describe(fault)) + " at " + std::to_string(command) + "/"
                         + std::to_string(occurrence));
            start();
            rig->faulty.add(command, occurrence, fault);
            const ReadOutcome outcome = ReadAll(rig->link, templates);
            const bool heldFile = (command == 35 && occurrence == 3) || (command == 34 && occurrence == 1)
                                  || (command == 34 && occurrence == 10);
            switch (fault) {
            case LinkFault::FailedWrite:
            case LinkFault::Unplugged:
                // The converter is gone: the reading stops there and keeps nothing.
                EXPECT_EQ(outcome.end, End::SendFailed);
                EXPECT_TRUE(outcome.reports.isEmpty());
                EXPECT_EQ(outcome.failed,
                          (FileId{command == 35 ? Kind::ThreePoint : Kind::OnePlane, occurrence - 1}));
                break;
            case LinkFault::StatusNotZero: {
                // The instrument's word for "no such file": a held file struck so is passed over.
                QStringList expected = Everything;
                if (heldFile)
                    expected.removeAt(command == 35 ? 0 : occurrence == 1 ? 1 : 2);
                EXPECT_EQ(outcome.end, End::Read);
                EXPECT_EQ(describe(outcome.reports), expected);
                break;
            }
            default:
                // A lost, late or damaged reply is asked for again: nothing is missed.
                EXPECT_EQ(outcome.end, End::Read);
                EXPECT_EQ(describe(outcome.reports), Everything);
            }
        }
    }
}

// A file that never answers ends its own handling only: the reading goes on with the next
// file, and the files that did not answer are named.
TEST_F(BalancingReading, AFileThatNeverAnswersIsPassedOverAndTheReadingGoesOn)
{
    // The held 3-point file 2 (the third request of command 35) and the empty one-plane file 2.
    for (int t = 0; t < TriesPerFile; ++t) {
        rig->faulty.add(35, 3 + t, LinkFault::NoReply);
        rig->faulty.add(34, 3 + t, LinkFault::NoReply);
    }
    const ReadOutcome outcome = ReadAll(rig->link, templates);
    EXPECT_EQ(outcome.end, End::Read);
    EXPECT_EQ(describe(outcome.reports), QStringList({"one[0]", "one[9]"}));
    EXPECT_EQ(outcome.unanswered,
              (QList<FileId>{{Kind::ThreePoint, 2}, {Kind::OnePlane, 2}}));
    EXPECT_EQ(outcome.retries, 2 * (TriesPerFile - 1));
    // Every file was asked for, the two silent ones three times each.
    EXPECT_EQ(rig->instrument.requests().size(), 20 + 2 * (TriesPerFile - 1));
    EXPECT_EQ(rig->instrument.requests().last().address, 9);
}

// An instrument that answers no file at all is not there: nothing is reported.
TEST_F(BalancingReading, AnInstrumentThatAnswersNoFileGivesNoReport)
{
    for (const int command : {35, 34})
        for (int n = 1; n <= FileCount * TriesPerFile; ++n)
            rig->faulty.add(command, n, LinkFault::NoReply);
    const ReadOutcome outcome = ReadAll(rig->link, templates);
    EXPECT_EQ(outcome.end, End::NoAnswer);
    EXPECT_TRUE(outcome.reports.isEmpty());
    EXPECT_EQ(outcome.unanswered.size(), 2 * FileCount);
}

TEST_F(BalancingReading, ALateReplyIsNotTakenForTheNextFile)
{
    // File 0's reply comes after the reader gave up; the second try must get file 0, not
    // leave its reply to be read as file 1's.
    rig->faulty.add(34, 1, LinkFault::ReplyAfterTimeouts);
    const ReadOutcome outcome = ReadAll(rig->link, templates);
    EXPECT_EQ(outcome.end, End::Read);
    EXPECT_EQ(describe(outcome.reports), Everything);
    EXPECT_EQ(outcome.retries, 1);
}

TEST_F(BalancingReading, AStopEndsTheReadingWithNothingKept)
{
    int asked = 0;
    const ReadOutcome outcome = ReadAll(rig->link, templates, [&asked] { return ++asked == 12; });
    EXPECT_EQ(outcome.end, End::Stopped);
    EXPECT_TRUE(outcome.reports.isEmpty());
    EXPECT_EQ(rig->instrument.requests().size(), 12);
}

} // namespace BalancingReadingTest
