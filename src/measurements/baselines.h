// The baseline mark of a direction's measurements (at most one per table: Data, TimeSignalData
// and EnvelopeData) and the delete of single measurements. Each operation that changes several
// rows runs as one transaction (inside the caller's when one is open): a failure leaves every
// row as it was. A mark is written as 1 in every table: the column holds a byte on file
// databases, and readers take any value but 0 as marked.
#pragma once

#include <QtGlobal>

class Connection;

namespace modDatabase {

// Clears the direction's spectrum and time-signal marks; with `mark`, then marks the spectrum
// and the direction's time signal of the same date (within the date window). True when `mark`
// was given and the marking went through, also when the spectrum does not exist.
[[nodiscard]] bool SetBaseline(Connection &connection, qint32 dataId, qint32 directionId, bool mark);

// Clears the direction's envelope marks; with `mark`, then marks the envelope row. True when
// the last change touched exactly one row: the envelope row exists (with `mark`), or exactly
// one marked row was cleared (without).
[[nodiscard]] bool SetEnvelopeBaseline(Connection &connection, qint32 dataId, qint32 directionId, bool mark);

// Deletes a spectrum together with its direction's time signals of the same date (within the
// date window). True when exactly one spectrum was deleted.
[[nodiscard]] bool DeleteMeasurement(Connection &connection, qint32 dataId);

// Delete one time signal or one envelope; true when exactly one row was deleted.
[[nodiscard]] bool DeleteTimeSignal(Connection &connection, qint32 dataId);
[[nodiscard]] bool DeleteEnvelope(Connection &connection, qint32 dataId);

} // namespace modDatabase
