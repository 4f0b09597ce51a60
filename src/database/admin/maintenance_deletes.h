// The maintenance deletes of old measurements: everything up to a cut-off day, or all but the
// newest N of each direction, with the report of what went.
#pragma once

#include <QString>
#include <functional>

class Connection;

namespace modMaintenance {

// The rows a deletion removed, table by table, and how it ended.
struct DeleteCounts {
    qint64 data = 0;          // spectra (Data)
    qint64 timeSignals = 0;   // TimeSignalData
    qint64 envelopes = 0;     // EnvelopeData
    qint64 meValues = 0;      // manual-entry values (MEData)
    qint64 notes = 0;         // machine notes (NotePad)
    bool aborted = false;     // stopped by the user between two batches
    QString error;            // set when a batch failed; that batch left nothing behind

    bool any() const { return data || timeSignals || envelopes || meValues || notes; }
    bool failed() const { return !error.isEmpty(); }
};

// Told the fraction done between two batches; answers false to stop the run there. Batches
// already done stay done, and no direction is ever left half deleted: all the rows of a
// direction, in the three measurement tables, go in the one transaction of its batch.
using DeleteProgress = std::function<bool(double fraction)>;

// Deletes every spectrum, time signal and envelope value dated up to `cutOffDay` (a whole day
// number: a measurement stamped 00:00 of that day goes, one later that day stays) except the
// baselines, and every manual-entry value up to that day, baselines included. With
// `withNotes`, also the notes dated up to that day (that day included) on a day on which their
// machine has no baseline.
DeleteCounts DeleteUpToDate(Connection &connection, int cutOffDay, bool withNotes,
                            const DeleteProgress &progress = {});

// Keeps the newest `newest` rows of each direction in each of Data, TimeSignalData and
// EnvelopeData (a baseline among them counts as one of them) and every baseline, and the newest
// `newest` values of each manual-entry point; deletes the rest, rows of directions that no
// longer exist included. With `withNotes`, also every note on a day on which its machine keeps
// no measurement. A count below 1 is refused: nothing is deleted and the error says why.
DeleteCounts KeepNewest(Connection &connection, int newest, bool withNotes,
                        const DeleteProgress &progress = {});

// The count N as the window's box holds it: a whole number, a fraction rounded half to even.
// Anything else, a count below 1 included, gives 0, which KeepNewest refuses.
int ReadKeepCount(const QString &text);

// The closing report of a deletion: "No records has been deleted" when nothing went, else
// "Total records deleted", an empty line and one "text : count" line per table.
QString DeletionReport(const DeleteCounts &counts);

} // namespace modMaintenance
