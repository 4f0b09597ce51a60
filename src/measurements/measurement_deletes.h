// Deletes of many measurements at once, as the database editor deletes the ones selected in its
// list: one statement per table for each batch of ids, all in one transaction.
#pragma once

#include <QList>
#include <optional>

class Connection;

namespace modDatabase {

// Deletes the spectra together with their directions' time signals of the same dates (within
// the date window), as DeleteMeasurement does for one. Gives the ids whose rows were there and
// are gone, in the order given; nullopt when a statement failed, and then nothing was deleted.
// Runs inside the caller's transaction when one is open.
[[nodiscard]] std::optional<QList<qint32>> DeleteMeasurements(Connection &connection, const QList<qint32> &dataIds);

// The same for time signals and for envelope values, which take nothing with them.
[[nodiscard]] std::optional<QList<qint32>> DeleteTimeSignals(Connection &connection, const QList<qint32> &dataIds);
[[nodiscard]] std::optional<QList<qint32>> DeleteEnvelopes(Connection &connection, const QList<qint32> &dataIds);

} // namespace modDatabase
