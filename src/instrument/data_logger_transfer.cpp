/*
 * Runs the data-log download over an instrument link. Proceed_GL asks for the record count, and
 * Proceed_LR fetches and formats one record. TransferLogging walks records 1 to N, tries each up
 * to TriesPerRecord times, writes the lines through a CsvWriter and tells a LoggerTransferView
 * about progress. The view is polled before each request so the window can run and ask to stop.
 * The outcome's counts feed ReportText, while a time-out gets TimeoutReport instead.
 */
#include "instrument/data_logger_transfer.h"

#include "instrument/data_logger_file.h"
#include "instrument/data_logger_record.h"
#include "instrument/link/instrument_values.h"
#include "platform/usb/usb_serial.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"
#include <tuple>

namespace DataLogger {

namespace {

const QString LoggerCrLf = QStringLiteral("\r\n");

QString loggerText(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

// Clamps the length field into 0 to MaxReplyLength, so a bad length never reads past Data: a
// length of -2 gives an empty view.
QByteArrayView replyData(const InstrumentFrame &reply)
{
    const int length = std::clamp<int>(reply.Length, 0, InstrumentFrame::MaxReplyLength);
    return QByteArrayView(reinterpret_cast<const char *>(reply.Data.data()), length);
}

} // namespace

// There are three results: -1 when the request fails, `previous` when the reply carries no data,
// and otherwise the count read as a long from the start of the data.
double Proceed_GL(const InstrumentLink &link, double previous)
{
    InstrumentFrame request;
    request.Command = LoggingInfoCommand;
    InstrumentFrame reply;
    if (modDRAVONTransfer::TryRequest(link, request, reply) != modDRAVONTransfer::TryResult::Good)
        return -1;
    if (reply.Length <= 0)
        return previous;
    return modDRAVONTransfer::ReadLong(replyData(reply), 0);
}

RecordResult Proceed_LR(const InstrumentLink &link, std::int32_t recordNo, QString &line)
{
    InstrumentFrame request;
    request.Command = LoggingRecordCommand;
    request.Address = recordNo;
    // A fresh reply for every request: nothing of an earlier record can be read as this one's.
    InstrumentFrame reply;
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    if (!modDRAVONTransfer::SendFrame(link, request))
        return RecordResult::NoAnswer;
    // A reply that fails Answers for this request counts as no answer, so the caller retries it
    // instead of taking the data as this record's.
    if (!modDRAVONTransfer::ReceiveFrame(link, reply) || !modDRAVONTransfer::Answers(reply, request))
        return RecordResult::NoAnswer;
    // Status 2 is tested before the general non-zero test, so a missing record is counted once and
    // not retried.
    if (reply.Status == RecordMissingStatus)
        return RecordResult::Missing;
    if (reply.Status != 0)
        return RecordResult::NoAnswer;
    const auto record = ReadLoggerRecord(replyData(reply));
    if (!record)
        return RecordResult::Short;
    line = RecordLine(recordNo, *record);
    return RecordResult::Read;
}

LoggerTransferOutcome TransferLogging(const InstrumentLink &link, std::int32_t recordCount,
                                      const QString &fileName, LoggerTransferView &view)
{
    using End = LoggerTransferOutcome::End;
    LoggerTransferOutcome outcome;
    CsvWriter file;
    if (!file.open(fileName)) {
        outcome.end = End::FileNotCreated;
        outcome.fileError = file.errorString();
        return outcome;
    }
    // Record numbers start at 1, so for n = 3 of 4 the fraction is 0.75. A recordCount of 0 or
    // less skips the loop and commits a file holding only the header.
    for (std::int32_t n = 1; n <= recordCount; ++n) {
        const double fraction = double(n) / double(recordCount);
        bool answered = false;
        // Only NoAnswer leaves `answered` false; it counts one retry and tries again until
        // TriesPerRecord tries are spent.
        for (int t = 1; t <= TriesPerRecord && !answered; ++t) {
            view.processEvents();
            QString line;
            const RecordResult result = Proceed_LR(link, n, line);
            view.drawProgress(fraction);
            switch (result) {
            case RecordResult::Read:
                // A write failure returns at once without commit, so nothing of this transfer is
                // put in place.
                if (!file.writeLine(line)) {
                    outcome.end = End::FileFailed;
                    outcome.fileError = file.errorString();
                    return outcome;
                }
                ++outcome.transferred;
                answered = true;
                break;
            case RecordResult::Missing:
                ++outcome.missing;
                answered = true;
                break;
            case RecordResult::Short:
                ++outcome.skipped;
                answered = true;
                break;
            case RecordResult::NoAnswer:
                ++outcome.retries;
                break;
            }
        }
        // The estimate counts the records still to come: record 3 of 10 leaves 7. A record that
        // never answered shows no new estimate.
        if (answered)
            view.showEstimate(RemainingEstimate(double(recordCount) - n));
        // The stop request is checked only between records, and before the time-out test. A stop
        // during a record that got no answer therefore reports Aborted, not TimedOut.
        if (view.abortRequested()) {
            outcome.end = End::Aborted;
            break;
        }
        if (!answered) {
            outcome.end = End::TimedOut;
            break;
        }
    }
    // Commit runs after a finish, a stop or a time-out, so the lines read so far are put in place.
    // A failed commit turns any of these ends into FileFailed.
    if (!file.commit()) {
        outcome.end = End::FileFailed;
        outcome.fileError = file.errorString();
    }
    return outcome;
}

QString ReportText(const LoggerTransferOutcome &outcome, std::int32_t recordCount, double elapsed)
{
    const QString seconds = VB::format(elapsed, QStringLiteral("0.00"));
    // "Not transferred" is recordCount minus the lines written, so missing and skipped records
    // count there too: 10 records with 7 written give 3. The subtraction is done in 64 bits.
    const QString counts = LoggerCrLf + loggerText(12006, "Transferred records") + QStringLiteral(": ")
                           + QString::number(outcome.transferred) + LoggerCrLf
                           + loggerText(12007, "Not transferred records") + QStringLiteral(": ")
                           + QString::number(qint64(recordCount) - outcome.transferred);
    QString text;
    if (outcome.end == LoggerTransferOutcome::End::Aborted) {
        text = QStringLiteral("Time of execution ") + seconds + QStringLiteral(" seconds.") + LoggerCrLf
               + loggerText(12005, "Data logger transferring aborted by the user!") + counts;
    } else if (outcome.transferred == recordCount) {
        text = loggerText(10014, "Tranfer time") + QLatin1Char(' ') + seconds + QLatin1Char(' ')
               + loggerText(10015, "seconds.") + LoggerCrLf
               + loggerText(12008, "Data logging successfully unloaded!");
    } else {
        text = loggerText(10014, "Time of execution") + QLatin1Char(' ') + seconds + QLatin1Char(' ')
               + loggerText(10015, "seconds.") + LoggerCrLf
               + loggerText(12009, "Data logging transferred with error!") + counts;
    }
    // These lines are added after any of the three forms, each only when its count is above zero.
    if (outcome.missing > 0)
        text += LoggerCrLf + QStringLiteral("Records the instrument did not give: ")
                + QString::number(outcome.missing);
    if (outcome.skipped > 0)
        text += LoggerCrLf + QStringLiteral("Records too short, skipped: ") + QString::number(outcome.skipped);
    if (outcome.retries > 0)
        text += LoggerCrLf + QStringLiteral("Number of retries counting: ") + QString::number(outcome.retries);
    return text;
}

QString TimeoutReport()
{
    // Two line breaks set the error line apart from the lines that follow.
    return loggerText(357, "Communication error [TIMEOUT ERROR] with Dravon!") + LoggerCrLf + LoggerCrLf
           + loggerText(12010, "Data logging not transferred!") + LoggerCrLf
           + loggerText(345, "Try again") + QStringLiteral("!");
}

} // namespace DataLogger
