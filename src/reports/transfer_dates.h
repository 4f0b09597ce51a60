// The transfers of the active database as the transfer report window lists them, and the erase
// of a transfer from that list.
#pragma once

#include <QList>
#include <QString>
#include <optional>

class Connection;

namespace modDatabase {

// The distinct transfer dates of the overall measurements, newest first; nullopt when they
// cannot be read.
[[nodiscard]] std::optional<QList<double>> TransferDates(Connection &connection);

// Takes a transfer off the list: the transfer dates of its overall measurements become negative.
// Manual-entry values keep theirs. True when at least one row was changed. When the engine
// refuses the change, or the transfer's rows cannot be counted, nothing is changed, false is
// returned and `refusal` (when given) receives the engine's reason; it stays empty for a date
// that matches no row.
[[nodiscard]] bool HideTransferInReport(Connection &connection, double transDate, QString *refusal = nullptr);

} // namespace modDatabase
