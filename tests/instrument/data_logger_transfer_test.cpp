// The data-log transfer against the simulated instrument: every record read into the file once
// and in order, whatever one fault of the link does at any step; stops, time-outs, records the
// instrument cannot give and replies too short to be records.
#include "instrument/data_logger_bytes.h"
#include "instrument/data_logger_file.h"
#include "instrument/data_logger_transfer.h"
#include "instrument_rig.h"
#include "support/locale_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace DataLogger;
using End = LoggerTransferOutcome::End;

namespace {

// A view that records each progress fraction and estimate text. Its `processEvents` calls a hook,
// so a test can act while the transfer runs, by asking it to stop or by removing its folder.
class RecordingLoggerView : public LoggerTransferView {
public:
    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
    bool abortRequested() const override { return abort; }
    void drawProgress(double fraction) override { progress << fraction; }
    void showEstimate(const QString &text) override { estimates << text; }

    std::function<void()> onEvents;
    bool abort = false;
    QList<double> progress;
    QStringList estimates;
};

} // namespace

class DataLoggerTransferTest : public EnglishLocaleTest {
protected:
    std::unique_ptr<InstrumentRig> rig;
    RecordingLoggerView view;
    QTemporaryDir dir;
    QString path;

    // Every test starts from a fresh rig holding six records.
    void SetUp() override { start(); }

    void start(int records = 6)
    {
        rig = std::make_unique<InstrumentRig>();
        // `start` resets the view as well, so a hook or abort flag from an earlier run in a loop
        // does not carry into the next one. The file is also removed so each run writes it anew.
        view = RecordingLoggerView();
        path = dir.filePath(QStringLiteral("log.csv"));
        QFile::remove(path);
        for (int n = 1; n <= records; ++n)
            rig->instrument.logRecords << record(n);
    }

    // Record n: a measurement a minute after the one before, or every fourth a stop by the user.
    static QByteArray record(int n)
    {
        // Records are a minute apart from 8:00, so record n is at 8:00 plus n minutes; records 4
        // and 8 are stop entries, which carry no values.
        const std::int32_t time = LoggerBytes::march5(8 * 3600 + 60 * n);
        return n % 4 == 0 ? LoggerBytes::entry(0x30, time)
                          : LoggerBytes::measurement(0xC0, 0x42, time, float(n), float(n) / 4);
    }
    // The expected line is built with the same `RecordLine`, so the transfer tests check which
    // records land in the file and in what order, not how they are formatted.
    static QString lineOf(int n) { return RecordLine(n, *ReadLoggerRecord(record(n))); }

    LoggerTransferOutcome transfer(std::int32_t count = 6)
    {
        // The count is passed apart from the rig's record list, so a test can ask for more records
        // than the instrument holds.
        return TransferLogging(rig->link, count, path, view);
    }

    // The file's record lines (after the three header lines).
    QStringList recordLines()
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        // The file ends in CR LF, so the split leaves a last empty string. `mid(3, size − 4)`
        // drops it along with the three header lines.
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.mid(0, 3), HeaderLines());
        EXPECT_EQ(lines.last(), "");
        return lines.mid(3, lines.size() - 4);
    }

    static QStringList linesOf(std::initializer_list<int> numbers)
    {
        QStringList lines;
        for (int n : numbers)
            lines << lineOf(n);
        return lines;
    }
};

TEST_F(DataLoggerTransferTest, TheLoggingInformationGivesTheRecordCount)
{
    // `Proceed_GL` gives the instrument's record count, 0 when it holds none, and −1 when the
    // third logging-information request gets a bad check value.
    EXPECT_EQ(Proceed_GL(rig->link, 0), 6);
    rig->instrument.logRecords.clear();
    EXPECT_EQ(Proceed_GL(rig->link, 5), 0);
    rig->faulty.add(LoggingInfoCommand, 3, LinkFault::BadCheckValue);
    EXPECT_EQ(Proceed_GL(rig->link, 5), -1);
    const auto request = rig->instrument.requests().last();
    EXPECT_EQ(request.command, 38);
    EXPECT_EQ(request.address, 0);
}

TEST_F(DataLoggerTransferTest, AWholeTransferWritesEveryRecordInOrder)
{
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::Finished);
    EXPECT_EQ(outcome.transferred, 6);
    EXPECT_EQ(outcome.retries, 0);
    EXPECT_EQ(recordLines(), linesOf({1, 2, 3, 4, 5, 6}));
    QList<std::int32_t> asked;
    for (const auto &r : rig->instrument.requests())
        asked << r.address;
    // Each record is asked exactly once, by its number from 1 up.
    EXPECT_EQ(asked, QList<std::int32_t>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(view.progress.last(), 1.0);
    EXPECT_EQ(view.estimates.last(), "Estimate time remaining : 00:00:00");
    // The elapsed time of 1.234 s is reported with two decimals.
    EXPECT_EQ(ReportText(outcome, 6, 1.234),
              "Tranfer time 1.23 seconds.\r\nData logging successfully unloaded!");
}

TEST_F(DataLoggerTransferTest, OneFaultAtAnyStepLosesNoRecordAndWritesNoneTwice)
{
    // Each fault kind is set on the first, third and sixth record request in its own fresh run.
    for (int occurrence : {1, 3, 6}) {
        for (LinkFault fault : AllLinkFaults) {
            start();
            rig->faulty.add(LoggingRecordCommand, occurrence, fault);
            const LoggerTransferOutcome outcome = transfer();
            const std::string what = std::to_string(occurrence) + " " + describe(fault);
            const QStringList lines = recordLines();
            // The file's line count must always match the reported transferred count.
            EXPECT_EQ(lines.size(), outcome.transferred) << what;
            if (fault == LinkFault::Unplugged) {
                // The cable stays out: the record gets no answer and the file keeps those before.
                EXPECT_EQ(outcome.end, End::TimedOut) << what;
                EXPECT_EQ(lines, linesOf({1, 2, 3, 4, 5, 6}).mid(0, occurrence - 1)) << what;
            } else {
                EXPECT_EQ(outcome.end, End::Finished) << what;
                EXPECT_EQ(lines, linesOf({1, 2, 3, 4, 5, 6})) << what;
            }
        }
    }
}

TEST_F(DataLoggerTransferTest, AReplyAfterTheTimeOutsIsNotTakenForTheNextRecord)
{
    // The late reply to record 3 arrives while record 4's own request gets no answer, so it must
    // be dropped rather than written as record 4.
    rig->faulty.add(LoggingRecordCommand, 3, LinkFault::ReplyAfterTimeouts);
    rig->faulty.add(LoggingRecordCommand, 4, LinkFault::NoReply);
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::Finished);
    EXPECT_EQ(recordLines(), linesOf({1, 2, 3, 4, 5, 6}));
}

TEST_F(DataLoggerTransferTest, ARecordThatFailsTwiceIsWrittenAndTheRetriesReported)
{
    rig->faulty.add(LoggingRecordCommand, 2, LinkFault::BadCheckValue);
    rig->faulty.add(LoggingRecordCommand, 3, LinkFault::StatusNotZero);
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::Finished);
    // Each fault costs one retry, so two faults on different records give 2, which the report then
    // adds as its last line.
    EXPECT_EQ(outcome.retries, 2);
    EXPECT_EQ(recordLines(), linesOf({1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(ReportText(outcome, 6, 2).endsWith("unloaded!\r\nNumber of retries counting: 2"));
}

TEST_F(DataLoggerTransferTest, ThreeFailedTriesEndTheTransferWithTheRecordsBefore)
{
    start(10);
    // Records 1 to 4 succeed with requests 1 to 4, so requests 5, 6 and 7 are three tries at
    // record 5, and all of them fail.
    for (int k = 5; k <= 7; ++k)
        rig->faulty.add(LoggingRecordCommand, k, LinkFault::NoReply);
    const LoggerTransferOutcome outcome = transfer(10);
    EXPECT_EQ(outcome.end, End::TimedOut);
    EXPECT_EQ(outcome.transferred, 4);
    EXPECT_EQ(recordLines(), linesOf({1, 2, 3, 4}));
    EXPECT_EQ(TimeoutReport(), "Communication error [TIMEOUT ERROR] with Dravon!\r\n\r\n"
                               "Data logging not transferred!\r\nTry again!");
}

TEST_F(DataLoggerTransferTest, AStopTakesEffectAfterTheCurrentRecord)
{
    int events = 0;
    // Abort is asked at the third event, and the transfer stops only after the record in hand,
    // leaving records 1 to 3 written.
    view.onEvents = [&] {
        if (++events == 3)
            view.abort = true;
    };
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::Aborted);
    EXPECT_EQ(recordLines(), linesOf({1, 2, 3}));
    EXPECT_EQ(ReportText(outcome, 6, 0.5),
              "Time of execution 0.50 seconds.\r\nData logger transferring aborted by the user!\r\n"
              "Transferred records: 3\r\nNot transferred records: 3");
}

TEST_F(DataLoggerTransferTest, RecordsTheInstrumentCannotGiveOrCutShortAreCountedNotWritten)
{
    // Record 2 is a measurement cut to its header, after a whole one: nothing of record 1 may
    // stand in for its missing values.
    rig->instrument.logRecords[1] = record(2).left(RecordHeaderSize);
    // Record 3 is cut to 3 bytes and record 5 is missing from the instrument, so only records 1, 4
    // and 6 (a whole stop entry among them) reach the file.
    rig->instrument.logRecords[2] = record(3).left(3);
    rig->instrument.missingLogRecords << 5;
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::Finished);
    EXPECT_EQ(outcome.retries, 0);
    EXPECT_EQ(outcome.skipped, 2);
    EXPECT_EQ(outcome.missing, 1);
    EXPECT_EQ(outcome.transferred, 3);
    EXPECT_EQ(recordLines(), linesOf({1, 4, 6}));
    EXPECT_EQ(ReportText(outcome, 6, 1),
              "Time of execution 1.00 seconds.\r\nData logging transferred with error!\r\n"
              "Transferred records: 3\r\nNot transferred records: 3\r\n"
              "Records the instrument did not give: 1\r\nRecords too short, skipped: 2");
}

TEST_F(DataLoggerTransferTest, AFileThatCannotBeCreatedAsksTheInstrumentNothing)
{
    // The folder does not exist, so the transfer must fail on creating the file before sending any
    // request.
    path = dir.filePath(QStringLiteral("missing/folder/log.csv"));
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::FileNotCreated);
    EXPECT_FALSE(outcome.fileError.isEmpty());
    EXPECT_TRUE(rig->instrument.requests().isEmpty());
}

TEST_F(DataLoggerTransferTest, RecordNumbersBeyondSixteenBitsAreAskedAsTheyAre)
{
    rig->instrument.logRecords.clear();
    // 32770 is past the largest signed 16-bit number, so the last request checks that the address
    // is sent whole.
    for (int n = 1; n <= 32770; ++n)
        rig->instrument.logRecords << LoggerBytes::entry(0x00, n);
    const LoggerTransferOutcome outcome = transfer(32770);
    EXPECT_EQ(outcome.end, End::Finished);
    EXPECT_EQ(outcome.transferred, 32770);
    EXPECT_EQ(rig->instrument.requests().last().address, 32770);
    EXPECT_TRUE(recordLines().last().startsWith("32770 ; "));
}

TEST_F(DataLoggerTransferTest, AFileThatCannotBeFinishedLeavesNoHalfFile)
{
    QTemporaryDir folder;
    path = folder.filePath(QStringLiteral("log.csv"));
    int events = 0;
    // The folder goes away under the running transfer: the file cannot be put in place.
    view.onEvents = [&] {
        // Removing the folder at the third event lets records be read but makes the final placing
        // of the file fail.
        if (++events == 3)
            QDir(folder.path()).removeRecursively();
    };
    const LoggerTransferOutcome outcome = transfer();
    EXPECT_EQ(outcome.end, End::FileFailed);
    EXPECT_FALSE(outcome.fileError.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // The folder stays gone: a failed finish creates neither the folder nor a partial file.
    EXPECT_FALSE(QDir(folder.path()).exists());
}
