// The unload of a measured route into a route file, against the simulated instrument behind a
// fault-injecting converter: the rows it stores, the InfoDB row, the requests it sends, its
// reports and the window states it leaves, for whole runs, faults at every step, stops and
// files that refuse a row. Only a run that gets past its last record replaces the earlier
// route file.
#include "route_file_unload_fixture.h"
#include "support/failing_folder_flush.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <cmath>
#include <cstring>

using RouteFileUnload::RouteFileEnd;
using RouteFileUnload::RouteFileOutcome;

namespace {

using RouteFileUnloadTest = RouteFileUnloadFixture;

const QRegularExpression TimeLine(QStringLiteral("^Time of execution \\d+\\.\\d\\d seconds\\.?\r\n"));

QString withoutTime(const QString &report)
{
    return QString(report).remove(TimeLine);
}

} // namespace

TEST_F(RouteFileUnloadTest, AWholeUnloadStoresEveryMeasuredRecordWithItsSpectrum)
{
    const int connections = QSqlDatabase::connectionNames().size();
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Unloaded);
    EXPECT_EQ(instrument().commandsReceived(),
              QList<int>({23, 24, 21, 37, 21, 21, 37, 21, 21, 37, 21, 25}));
    const RouteFile::Contents contents = RouteFile::Read(file);
    ASSERT_TRUE(contents.opened) << contents.error.toStdString();
    EXPECT_EQ(checkRows(contents, "whole"), QList<int>({1, 2, 3, 4, 5}));
    QList<int> kinds, spectra;
    for (const auto &row : contents.rows) {
        kinds << row.measType;
        spectra << row.hasSpectrum;
    }
    EXPECT_EQ(kinds, QList<int>({1, 2, 1, 3, 1}));
    EXPECT_EQ(spectra, QList<int>({1, 0, 1, 0, 0})) << "an empty spectrum reply stores none";
    ASSERT_TRUE(contents.info);
    EXPECT_DOUBLE_EQ(contents.info->timeStamp, 46000.5);
    EXPECT_EQ(contents.info->fileType, 1);
    EXPECT_EQ(contents.info->version, 1);
    EXPECT_EQ(contents.info->databaseId, RegisterId);
    EXPECT_EQ(contents.info->routeName, "Monday round");
    EXPECT_EQ(contents.info->totalMeas, 6);
    EXPECT_EQ(contents.info->measured, 5);
    EXPECT_EQ(contents.info->vibration, 3);
    EXPECT_EQ(contents.info->temperature, 1);
    EXPECT_EQ(contents.info->speed, 1);
    EXPECT_EQ(contents.info->serialNumber, "000123");
    EXPECT_EQ(contents.info->firmware, "4.18");
    EXPECT_EQ(filesInFolder(), QStringList({"Monday.DRR"}));
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_TRUE(view.reports[0].contains(TimeLine)) << view.reports[0].toStdString();
    EXPECT_EQ(withoutTime(view.reports[0]),
              "Transfered measurements: 5\r\nTransfered vibration: 3\r\nTransfered spectra: 2\r\n"
              "Transfered temperature: 1\r\nTransfered speed: 1\r\nRoute successfully unloaded!");
    EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
    EXPECT_EQ(view.progress.back(), 0.0f);
    EXPECT_TRUE(view.progress.contains(1.0f));
    EXPECT_FALSE(state.TransferBusy);
    EXPECT_FALSE(view.waitCursor);
    // The route file is closed at the end.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections);
}

// A longer reply followed by a shorter one: the shorter one's row holds zeros behind its valid
// length, not the bytes the longer one left.
TEST_F(RouteFileUnloadTest, RowsCarryNoBytesOfAnEarlierLongerReply)
{
    instrument().route.measured[2] = measuredFileRecord(8, 2);
    instrument().route.measured[3] = measuredFileRecord(1, 3);
    instrument().route.spectra = {{1, spectrumPayload(900, 'x')}, {3, spectrumPayload(40, 'y')}};
    EXPECT_EQ(unload().end, RouteFileUnload::RouteFileEnd::Unloaded);
    const RouteFile::Contents contents = RouteFile::Read(file);
    ASSERT_EQ(contents.rows.size(), 5);
    EXPECT_EQ(contents.rows[1].recContents, replyArea(measuredFileRecord(8, 2)));
    EXPECT_EQ(contents.rows[2].specData, replyArea(spectrumPayload(40, 'y')));
}

// Every kind of fault at every step of the unload: a run that gets past its last record puts
// the whole file in place, with each record that came back once and in order; any other leaves
// the earlier route file as it was; and the report and states tell how it ended.
TEST_F(RouteFileUnloadTest, OneFaultAtAnyStepKeepsEveryStoredRowOnceAndInOrder)
{
    const struct {
        int command;
        int occurrence;
    } steps[] = {{24, 1}, {21, 1}, {21, 3}, {37, 1}, {37, 2}, {25, 1}};
    const QString communication = "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                                  "Route not transferred!\r\nTry again!";
    // The end of reading comes after the new file took its place: the report says so.
    const QString writtenNotTold = "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                                   "The route file was written, but the instrument was not told "
                                   "that the unload ended.\r\nTransfered measurements: 5\r\n"
                                   "Transfered spectra: 2";
    for (const auto &step : steps) {
        for (LinkFault fault : AllLinkFaults) {
            TearDown();
            SetUp();
            faulty().add(step.command, step.occurrence, fault);
            const std::string what = std::to_string(step.command) + "/" + std::to_string(step.occurrence)
                                     + " " + describe(fault);
            const RouteFileOutcome outcome = unload();
            EXPECT_FALSE(state.TransferBusy) << what;
            ASSERT_EQ(view.reports.size(), 1) << what;
            const bool writeFails = fault == LinkFault::FailedWrite || fault == LinkFault::Unplugged;
            // A spectrum request that cannot be written only costs that row its spectrum; a
            // pulled cable fails the next record request.
            const bool endsNoUsb = writeFails && !(step.command == 37 && fault == LinkFault::FailedWrite);
            if (endsNoUsb) {
                EXPECT_EQ(outcome.end, RouteFileEnd::NoUsb) << what;
                EXPECT_EQ(view.reports[0], step.command == 25 ? writtenNotTold : communication)
                    << what;
                EXPECT_EQ(view.states, QStringList({"Busy", "NoUSB", "Failed"})) << what;
                // Only the end of reading comes after the last record.
                EXPECT_EQ(outcome.infoWritten, step.command == 25) << what;
                if (step.command == 25)
                    expectWholeNewFile(what);
                else
                    expectEarlierFileKept(what);
                const int expectedRows = step.command == 24 ? 0
                                         : step.command == 21 ? step.occurrence - 1
                                         : step.command == 37 ? (step.occurrence == 1 ? 1 : 3)
                                                              : 5;
                EXPECT_EQ(outcome.stored, expectedRows) << what;
                continue;
            }
            EXPECT_EQ(outcome.end, RouteFileEnd::Unloaded) << what;
            expectWholeNewFile(what);
            EXPECT_EQ(view.states, QStringList({"Busy", "Ready"})) << what;
            EXPECT_TRUE(view.reports[0].contains("Route successfully unloaded!")) << what;
            // A late reply is still read by the same request's second read. A spectrum reply
            // that comes after the time-outs reaches the next record request, which refuses it
            // as no answer of its own and asks again.
            const bool retried = (step.command == 21 && fault != LinkFault::LateReply)
                                 || (step.command == 37 && fault == LinkFault::ReplyAfterTimeouts);
            EXPECT_EQ(view.reports[0].endsWith("\r\nNumber of retries counting: 1"), retried)
                << what << view.reports[0].toStdString();
            // A spectrum whose reply went wrong is left out; the run goes on.
            const bool spectrumLost = step.command == 37 && fault != LinkFault::LateReply;
            EXPECT_EQ(outcome.spectra, spectrumLost ? 1 : 2) << what;
        }
    }
}

TEST_F(RouteFileUnloadTest, ThreeBadRepliesToARecordEndInTheNoInstrumentStateKeepingTheEarlierFile)
{
    for (int k = 3; k <= 5; ++k)
        faulty().add(21, k, LinkFault::BadCheckValue);
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::NoInstrument);
    EXPECT_EQ(outcome.stored, 2);
    expectEarlierFileKept("no instrument");
    EXPECT_FALSE(instrument().commandsReceived().contains(25));
    EXPECT_EQ(view.states, QStringList({"Busy", "NoDRAVON", "Failed"}));
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_EQ(view.reports[0], "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                               "Route not transferred!\r\nTry again!");
}

TEST_F(RouteFileUnloadTest, ARecordThatSucceedsOnItsThirdTryIsStoredAndTheRetriesCounted)
{
    faulty().add(21, 2, LinkFault::BadCheckValue);
    faulty().add(21, 3, LinkFault::NoReply);
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Unloaded);
    EXPECT_EQ(checkRows(RouteFile::Read(file), "third try"), QList<int>({1, 2, 3, 4, 5}));
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_TRUE(view.reports[0].endsWith("Route successfully unloaded!\r\nNumber of retries counting: 2"))
        << view.reports[0].toStdString();
}

// Records by the kind byte: bits 0 to 2 are vibration (and get their spectrum asked for),
// bit 3 temperature, bit 4 speed; a record of no kind, one without measurement (byte 0 = 0) and
// an empty reply store no row. The kind counts count every record with data and a kind.
TEST_F(RouteFileUnloadTest, TheKindByteDecidesTheRowTheCountsAndTheSpectrumRequests)
{
    auto &route = instrument().route;
    QByteArray notMeasured = measuredFileRecord(1, 6);
    notMeasured[0] = '\0';
    route.recordCount = 7;
    route.measured = {{1, measuredFileRecord(2, 1)}, {2, measuredFileRecord(4, 2)},
                      {3, measuredFileRecord(9, 3)}, {4, measuredFileRecord(24, 4)},
                      {5, measuredFileRecord(32, 5)}, {6, notMeasured}};
    route.spectra.clear();
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(instrument().commandsReceived(),
              QList<int>({23, 24, 21, 37, 21, 37, 21, 37, 21, 21, 21, 21, 25}));
    const RouteFile::Contents contents = RouteFile::Read(file);
    EXPECT_EQ(checkRows(contents, "kinds"), QList<int>({1, 2, 3, 4}));
    QList<int> kinds;
    for (const auto &row : contents.rows)
        kinds << row.measType;
    EXPECT_EQ(kinds, QList<int>({1, 1, 1, 2}));
    EXPECT_EQ(outcome.vibration, 4) << "the record without measurement counts as vibration";
    EXPECT_EQ(outcome.temperature, 1);
    EXPECT_EQ(outcome.speed, 0);
    ASSERT_TRUE(contents.info);
    EXPECT_EQ(contents.info->measured, 4);
    EXPECT_EQ(contents.info->vibration, 4);
    // Six records came back with data, four were stored: the error report.
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_EQ(withoutTime(view.reports[0]),
              "Route transfered with error!\r\nTransfered measurements: 4\r\nTransfered spectra: 0\r\n"
              "Not transfered measurements: 2");
}

TEST_F(RouteFileUnloadTest, ARouteWithoutRecordsGetsItsInfoRowAndTheSuccessReport)
{
    instrument().route.recordCount = 0;
    instrument().route.measured.clear();
    EXPECT_EQ(unload().end, RouteFileUnload::RouteFileEnd::Unloaded);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23, 24, 25}));
    const RouteFile::Contents contents = RouteFile::Read(file);
    EXPECT_TRUE(contents.rows.isEmpty());
    ASSERT_TRUE(contents.info);
    EXPECT_EQ(contents.info->totalMeas, 0);
    EXPECT_EQ(contents.info->measured, 0);
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_TRUE(view.reports[0].endsWith("Route successfully unloaded!"));
}

TEST_F(RouteFileUnloadTest, NoToTheDatabaseQuestionSendsNothingAndLeavesTheEarlierFile)
{
    instrument().route.databaseId = 99;
    prompts.expectMessage("This route seems not to be for this database.\r\n\r\nDo you want proceed anyway?",
                          MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::No);
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Declined);
    EXPECT_TRUE(instrument().commandsReceived().isEmpty());
    expectEarlierFileKept("declined");
    EXPECT_TRUE(view.reports.isEmpty());
    EXPECT_EQ(view.states, QStringList({"Ready"}));

    // Yes unloads, and the InfoDB row names the route's own database.
    prompts.expectMessage("This route seems not to be for this database.\r\n\r\nDo you want proceed anyway?",
                          MsgButtons::YesNo, MsgIcon::Question, 2, MsgResult::Yes);
    view = RecordingFileView();
    EXPECT_EQ(unload().end, RouteFileEnd::Unloaded);
    ASSERT_TRUE(RouteFile::Read(file).info);
    EXPECT_EQ(RouteFile::Read(file).info->databaseId, 99);
}

TEST_F(RouteFileUnloadTest, AStopAfterABadReplyToTheBeginSendsTheEndOnceAndReportsNothingTransferred)
{
    faulty().add(24, 1, LinkFault::NoReply);
    faulty().add(25, 1, LinkFault::NoReply);
    view.onEvents = [this] {
        if (!instrument().commandsReceived().isEmpty() && instrument().commandsReceived().back() == 24)
            state.AbortRequested = true;
    };
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Stopped);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23, 24, 25}));
    expectEarlierFileKept("stop at the begin");
    ASSERT_EQ(view.reports.size(), 1);
    EXPECT_TRUE(view.reports[0].contains(QRegularExpression("^Time of execution \\d+\\.\\d\\d seconds\r\n")));
    EXPECT_EQ(withoutTime(view.reports[0]),
              "Route transferring aborted by the user!\r\nTransfered measurements: 0\r\n"
              "Transfered spectra: 0\r\nNot transfered measurements: 5\r\nThe route file was not written.");
    EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
}

// Abort is offered from the moment the busy state shows: a press while the route header is
// asked for again is not wiped out after it, and the run stops after the first record.
TEST_F(RouteFileUnloadTest, AStopWhileTheHeaderIsAskedForStopsTheRun)
{
    view.onEvents = [this] {
        if (instrument().commandsReceived() == QList<int>{23})
            state.AbortRequested = true;
    };
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Stopped);
    EXPECT_EQ(instrument().commandsReceived(), QList<int>({23, 24, 21, 37, 25}));
    EXPECT_EQ(outcome.stored, 1);
    expectEarlierFileKept("header stop");
}

// A stop before the last record keeps nothing of the run; one while the end of reading is tried
// comes after the whole file is in place.
TEST_F(RouteFileUnloadTest, AStopAfterARecordKeepsTheEarlierFileButOneDuringTheEndPutsTheNewOneInPlace)
{
    // Stop as record 2 is asked for: the run ends after it.
    view.onEvents = [this] {
        if (instrument().commandsReceived().count(21) == 2)
            state.AbortRequested = true;
    };
    RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Stopped);
    EXPECT_EQ(outcome.stored, 2);
    expectEarlierFileKept("stop");
    EXPECT_EQ(instrument().commandsReceived().back(), 25);
    EXPECT_TRUE(view.reports[0].endsWith("Transfered measurements: 2\r\nTransfered spectra: 1\r\n"
                                         "Not transfered measurements: 3\r\nThe route file was not written."))
        << view.reports[0].toStdString();

    // Stop while the end is tried after the last record.
    TearDown();
    SetUp();
    faulty().add(25, 1, LinkFault::NoReply);
    view.onEvents = [this] {
        if (!instrument().commandsReceived().isEmpty() && instrument().commandsReceived().back() == 25)
            state.AbortRequested = true;
    };
    outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::Stopped);
    EXPECT_EQ(instrument().commandsReceived().count(25), 1);
    expectWholeNewFile("stop at the end");
    EXPECT_TRUE(view.reports[0].contains("Route transferring aborted by the user!"));
    EXPECT_FALSE(view.reports[0].contains("not written"));
}

// A stop pressed while a record gets no answer: the end of reading is still sent, then the run
// fails as one without the instrument, and the earlier file stays.
TEST_F(RouteFileUnloadTest, AStopDuringARecordThatNeverAnswersSendsTheEndAndFailsTheRun)
{
    for (int occurrence = 2; occurrence <= 4; ++occurrence)
        faulty().add(21, occurrence, LinkFault::NoReply);
    view.onEvents = [this] {
        if (instrument().commandsReceived().count(21) == 2)
            state.AbortRequested = true;
    };
    const RouteFileOutcome outcome = unload();
    EXPECT_EQ(outcome.end, RouteFileEnd::NoInstrument);
    EXPECT_EQ(instrument().commandsReceived().count(21), 4);
    EXPECT_EQ(instrument().commandsReceived().back(), 25);
    EXPECT_EQ(outcome.stored, 1);
    expectEarlierFileKept("stop at a silent record");
    EXPECT_EQ(view.states, QStringList({"Busy", "NoDRAVON", "Failed"}));
}

// The route file in the making refuses a row or the InfoDB row, or cannot be opened at all: the
// run stops with a report that says so, the instrument is told nothing more (so that it keeps
// its records for another unload), the earlier route file stays and the window is ready again.
TEST_F(RouteFileUnloadTest, ARouteFileThatRefusesARowEndsTheRunKeepingTheEarlierFile)
{
    const struct {
        const char *what;
        std::function<void()> spoil;
        RouteFileEnd end;
        int stored;
        const char *reason;
    } cases[] = {
        {"a row",
         [this] {
             runOnWorkingFile("CREATE TRIGGER full BEFORE INSERT ON Data WHEN NEW.Addres_M = 3 "
                              "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
         },
         RouteFileEnd::NotStored, 2, "the disk is full"},
        {"the InfoDB row",
         [this] {
             runOnWorkingFile("CREATE TRIGGER full BEFORE INSERT ON InfoDB BEGIN SELECT RAISE(ABORT, 'no room'); END");
         },
         RouteFileEnd::NotStored, 5, "no room"},
        {"the whole file", [this] { QFile::remove(working); }, RouteFileEnd::NotOpened, 0,
         "The route file cannot be opened: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const RouteFileOutcome outcome = unload(c.spoil);
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.stored, c.stored);
        expectEarlierFileKept(c.what);
        EXPECT_FALSE(instrument().commandsReceived().contains(25));
        ASSERT_EQ(view.reports.size(), 1);
        const QString report = view.reports[0];
        EXPECT_TRUE(report.contains(QLatin1String(c.reason))) << report.toStdString();
        EXPECT_FALSE(state.TransferBusy);
        if (c.end == RouteFileEnd::NotOpened) {
            EXPECT_TRUE(instrument().commandsReceived().isEmpty());
            EXPECT_EQ(view.states, QStringList({"Ready"}));
            continue;
        }
        EXPECT_TRUE(report.contains("The route file could not be written: ")) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Transfered measurements: %1\r\n").arg(c.stored)));
        EXPECT_TRUE(report.contains("The measurements stay in the instrument: unload the route again."));
        EXPECT_EQ(view.states, QStringList({"Busy", "Ready"}));
    }
}

// The new route file took its name, but the disk did not confirm its folder: the file stands
// whole, the run goes on to the end of reading, and every report says so with the flush's reason.
TEST_F(RouteFileUnloadTest, AFolderTheDiskDoesNotTakeIsToldBesideTheNewFileInPlace)
{
    const QString notFlushed = "\r\nThe new file is in place, but the change may not survive a "
                               "power failure: "
                               + FailingFolderFlush::reason(QFileInfo(dir.path()).absoluteFilePath());
    const struct {
        const char *what;
        std::function<void()> arrange;
        RouteFileEnd end;
        bool endHeard;        // the instrument received the end of reading
        const char *ending;   // what the report says before the flush's line
    } cases[] = {
        {"a whole unload", [] {}, RouteFileEnd::Unloaded, true, "Route successfully unloaded!"},
        {"a stop while the end is tried",
         [this] {
             faulty().add(25, 1, LinkFault::NoReply);
             view.onEvents = [this] {
                 if (!instrument().commandsReceived().isEmpty()
                     && instrument().commandsReceived().back() == 25)
                     state.AbortRequested = true;
             };
         },
         RouteFileEnd::Stopped, true, "Not transfered measurements: 0"},
        {"an end of reading that cannot be sent",
         [this] { faulty().add(25, 1, LinkFault::FailedWrite); }, RouteFileEnd::NoUsb, false,
         "Transfered spectra: 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange();
        RouteFileOutcome outcome;
        {
            FailingFolderFlush disk;
            outcome = unload();
        }
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_TRUE(outcome.infoWritten);
        expectWholeNewFile(c.what);
        EXPECT_EQ(instrument().commandsReceived().contains(25), c.endHeard);
        ASSERT_EQ(view.reports.size(), 1);
        EXPECT_TRUE(view.reports[0].endsWith(QLatin1String(c.ending) + notFlushed))
            << view.reports[0].toStdString();
    }
}

TEST(RouteFileSpectrum, APayloadLooksMeasuredOnlyWithItsThreeFieldsInRange)
{
    const auto payload = [](std::int16_t lines, float span, float level, int size = 20) {
        QByteArray bytes(size, '\0');
        std::memcpy(bytes.data() + 10, &lines, 2);
        std::memcpy(bytes.data() + 12, &span, 4);
        std::memcpy(bytes.data() + 16, &level, 4);
        return bytes.left(size);
    };
    const struct {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {payload(10, 10.0f, 0.0f), true},
        {payload(400, 1000.0f, 2.5f), true},
        {payload(9, 10.0f, 0.0f), false},
        {payload(10, 9.99f, 0.0f), false},
        {payload(10, 10.0f, -0.1f), false},
        {payload(10, 10.0f, std::nanf("")), false},
        {payload(10, 10.0f, 0.0f).left(19), false},
        {QByteArray(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RouteFileUnload::SpectrumLooksValid(c.bytes), c.valid) << c.bytes.toHex().toStdString();
}
