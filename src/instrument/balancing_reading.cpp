#include "instrument/balancing_reading.h"

#include "instrument/balancing_report.h"
#include "platform/text/cp1252.h"
#include "platform/usb/usb_serial.h"
#include <tuple>

namespace Balancing {

namespace {

enum class FileReply { Data, Absent, SendFailed, NoAnswer };

// One file's request, tried again after a reply that is missing, damaged or answers another
// request. Both buffers are purged before each try, so a late reply to an earlier try is not
// taken for this one. A status other than 0 means that the instrument has no such file.
FileReply askFile(const InstrumentLink &link, Kind kind, int fileNumber, InstrumentFrame &reply,
                  int &retries)
{
    for (int t = 1; t <= TriesPerFile; ++t) {
        if (t > 1)
            ++retries;
        InstrumentFrame request = RequestOf(kind, fileNumber);
        // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
        std::ignore = link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
        if (!modDRAVONTransfer::SendFrame(link, request))
            return FileReply::SendFailed;
        if (!modDRAVONTransfer::ReceiveFrame(link, reply) || !modDRAVONTransfer::Answers(reply, request))
            continue;
        return reply.Status == 0 ? FileReply::Data : FileReply::Absent;
    }
    return FileReply::NoAnswer;
}

} // namespace

std::optional<Report> ReportOf(Kind kind, int fileNumber, QByteArrayView data,
                               const Templates &templates)
{
    Report report;
    report.kind = kind;
    report.fileNumber = fileNumber;
    QByteArray filled;
    if (kind == Kind::OnePlane) {
        const auto decoded = DecodeOnePlane(data);
        if (!decoded.reports())
            return std::nullopt;
        report.date = DateOf(decoded.file.timeStamp);
        filled = FillTemplate(templates.onePlane, OnePlaneValues(decoded.file));
    } else {
        const auto decoded = DecodeThreePoint(data);
        if (!decoded.reports())
            return std::nullopt;
        report.date = DateOf(decoded.file.timeStamp);
        filled = FillTemplate(templates.threePoint, ThreePointValues(decoded.file));
    }
    report.rtf = Cp1252::decode(filled);
    return report;
}

ReadOutcome ReadAll(const InstrumentLink &link, const Templates &templates,
                    const std::function<bool()> &stopRequested)
{
    ReadOutcome outcome;
    QList<Report> reports;
    for (const Kind kind : {Kind::ThreePoint, Kind::OnePlane}) {
        for (int n = 0; n < FileCount; ++n) {
            InstrumentFrame reply;
            const FileReply got = askFile(link, kind, n, reply, outcome.retries);
            if (got == FileReply::SendFailed) {
                outcome.end = ReadOutcome::End::SendFailed;
                outcome.failed = {kind, n};
                return outcome;
            }
            // A file that does not answer ends its own handling only.
            if (got == FileReply::NoAnswer)
                outcome.unanswered.append({kind, n});
            if (got == FileReply::Data)
                if (auto report = ReportOf(kind, n, ReplyData(reply), templates))
                    reports.append(std::move(*report));
            if (stopRequested && stopRequested()) {
                outcome.end = ReadOutcome::End::Stopped;
                return outcome;
            }
        }
    }
    if (outcome.unanswered.size() == 2 * FileCount)
        outcome.end = ReadOutcome::End::NoAnswer;
    else
        outcome.reports = std::move(reports);
    return outcome;
}

} // namespace Balancing
