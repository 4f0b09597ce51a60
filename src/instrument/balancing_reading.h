// Reading every balancing file of the instrument into reports: the 3-point files 0 to 9, then
// the one-plane files 0 to 9. A file that does not answer is passed over and named, so that a
// list of reports is never shown short without a word; a converter that is gone ends the
// reading with no report.
#pragma once

#include "instrument/balancing_files.h"
#include "instrument/link/frame_link.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Balancing {

// One report: the file it came from, its date (a day number) and the filled RTF.
struct Report {
    Kind kind = Kind::OnePlane;
    int fileNumber = 0;
    double date = 0;
    QString rtf;
};

// Tries of one file's request before the file counts as not answering.
constexpr int TriesPerFile = 3;

// A balancing file of the instrument.
struct FileId {
    Kind kind = Kind::ThreePoint;
    int fileNumber = 0;
    bool operator==(const FileId &) const = default;
};

struct [[nodiscard]] ReadOutcome {
    enum class End {
        Read,         // every file was asked for; `reports` holds each that gives one
        SendFailed,   // the converter refused a request: the cable is out
        NoAnswer,     // no file answered at all: the instrument does not answer
        Stopped,      // the user stopped the reading
    };
    End end = End::Read;
    QList<Report> reports;       // empty unless Read
    QList<FileId> unanswered;    // the files whose request got no reply that answers it
    FileId failed;               // SendFailed: the file whose request could not be sent
    int retries = 0;             // tries beyond the first, over all files
};

// The templates the reports are filled into, one per kind.
struct Templates {
    QByteArray onePlane;
    QByteArray threePoint;
};

// The report a reply's data give, when the file gives one.
std::optional<Report> ReportOf(Kind kind, int fileNumber, QByteArrayView data,
                               const Templates &templates);

// Reads every file. `stopRequested` is asked after each file (none: never stop).
ReadOutcome ReadAll(const InstrumentLink &link, const Templates &templates,
                    const std::function<bool()> &stopRequested = {});

} // namespace Balancing
