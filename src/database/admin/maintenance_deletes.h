// The maintenance deletes of old measurements: everything up to a cut-off day, or all but the
// newest N of each direction, with the report of what went.
#pragma once

#include <QString>
#include <functional>

class Connection;

namespace modMaintenance {

// The rows of one table that a deletion removed, as its deletes reported them: a count, or not
// known once one delete went uncounted (a server whose row counting is switched off reports -1).
class RowCount {
public:
    RowCount() = default;
    RowCount(qint64 rows) : counted(rows) {}

    // Takes what one delete reported; a negative report makes the count unknown.
    void add(qint64 reported)
    {
        if (reported < 0)
            unknown = true;
        else
            counted += reported;
    }
    void add(const RowCount &other)
    {
        counted += other.counted;
        unknown = unknown || other.unknown;
    }

    bool known() const { return !unknown; }
    // The rows counted: all the rows that went when known(), else those of the counted deletes.
    qint64 rows() const { return counted; }
    // Rows went, or may have gone: the count is not known.
    bool any() const { return unknown || counted > 0; }
    bool operator==(qint64 rows) const { return known() && counted == rows; }

private:
    qint64 counted = 0;
    bool unknown = false;
};

// The rows a deletion removed, table by table, and how it ended.
struct [[nodiscard]] DeleteCounts {
    RowCount data;            // spectra (Data)
    RowCount timeSignals;     // TimeSignalData
    RowCount envelopes;       // EnvelopeData
    RowCount meValues;        // manual-entry values (MEData)
    RowCount notes;           // machine notes (NotePad)
    bool aborted = false;     // stopped by the user between two batches
    QString error;            // set when a batch failed; that batch left nothing behind
    bool locked = false;      // the failure was another program's lock on the database

    // Rows went, or may have gone where a count is not known.
    bool any() const
    {
        return data.any() || timeSignals.any() || envelopes.any() || meValues.any() || notes.any();
    }
    bool allKnown() const
    {
        return data.known() && timeSignals.known() && envelopes.known() && meValues.known()
               && notes.known();
    }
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
// "Total records deleted", an empty line and one "text : count" line per table. A count the
// server did not give reads "not known", and a closing line after an empty one says why. A
// deletion that failed says first that nothing was deleted, or that it stopped before its end,
// and why; the counts of what went before the failure follow.
QString DeletionReport(const DeleteCounts &counts);

// What the progress bar reads at the end of a deletion: "Done" after a whole run; after a
// failure or a stop by the user, whether anything went, and a lock of another program by name.
QString DeletionEndText(const DeleteCounts &counts);

} // namespace modMaintenance
