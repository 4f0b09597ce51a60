// Reading the instrument's data log: the logging-information request (how many records), the
// logging-record request of one record, and the transfer that reads every record into the
// data-log file, with its retries, its stop request and its report.
#pragma once

#include "instrument/link/frame_link.h"

#include <QString>
#include <cstdint>

namespace DataLogger {

enum Command : std::uint8_t {
    LoggingInfoCommand = 38,
    LoggingRecordCommand = 39,
};
// The reply status of a record the instrument cannot give.
constexpr std::uint8_t RecordMissingStatus = 2;
constexpr int TriesPerRecord = 3;

// The logging-information request: the number of records, or -1 when no usable answer came.
// A reply without data gives `previous`.
[[nodiscard]] double Proceed_GL(const InstrumentLink &link, double previous);

// One logging-record request for record `recordNo`.
enum class RecordResult {
    Read,       // the record was read and `line` formed
    Missing,    // the instrument answered with status 2: it has no such record
    Short,      // the reply was shorter than a record: skipped
    NoAnswer,   // the request failed, no valid reply came, or its status was another
};
RecordResult Proceed_LR(const InstrumentLink &link, std::int32_t recordNo, QString &line);

// What the transfer asks of the window it runs in.
class LoggerTransferView {
public:
    virtual ~LoggerTransferView() = default;
    virtual void processEvents() = 0;
    virtual bool abortRequested() const = 0;
    virtual void drawProgress(double fraction) = 0;
    virtual void showEstimate(const QString &text) = 0;
};

struct [[nodiscard]] LoggerTransferOutcome {
    enum class End {
        Finished,    // every record number was asked for
        Aborted,     // stopped by the user after a record
        TimedOut,    // a record got no usable answer in three tries
        FileNotCreated,  // the file could not be created; the instrument was asked nothing
        FileFailed,      // the file could not be written; nothing was put in place
    };
    End end = End::Finished;
    std::int32_t transferred = 0;  // lines written
    std::int32_t missing = 0;      // records the instrument said it does not have
    std::int32_t skipped = 0;      // replies too short to be a record
    std::int32_t retries = 0;
    QString fileError;
};

// Reads records 1 to `recordCount` into the file `fileName` (header first). The file is put in
// place, replacing an earlier one, when the transfer ends other than by a file failure: a time-out
// or a stop keeps the lines read before.
LoggerTransferOutcome TransferLogging(const InstrumentLink &link, std::int32_t recordCount,
                                      const QString &fileName, LoggerTransferView &view);

// The report of a transfer that was not timed out nor a file failure; `elapsed` in seconds.
QString ReportText(const LoggerTransferOutcome &outcome, std::int32_t recordCount, double elapsed);
// The report of a time-out.
QString TimeoutReport();

} // namespace DataLogger
