#include "reports/transfer_dates.h"

#include "measurements/measurement_storage.h"
#include "platform/sql/connection.h"

namespace modDatabase {

std::optional<QList<double>> TransferDates(Connection &connection)
{
    const auto rows = connection.query(
        QStringLiteral(" SELECT DISTINCT Data.TransDate  FROM Data WHERE Data.FlagByte=0 AND "
                       "Data.TransDate > 0  ORDER BY Data.TransDate DESC "));
    if (!rows)
        return std::nullopt;
    QList<double> dates;
    for (int r = 0; r < rows->size(); ++r)
        dates.append(rows->value(r, 0).toDouble());
    return dates;
}

bool HideTransferInReport(Connection &connection, double transDate, QString *refusal)
{
    // The rows of the transfer are found within the date window, as the report selects them,
    // so that a date that went through text still finds its rows.
    const QString window = DateWindowCondition(QStringLiteral("TransDate"), transDate);
    const auto refuse = [&] {
        if (refusal) {
            *refusal = connection.lastError();
            if (refusal->isEmpty())
                *refusal = QStringLiteral("The database refused the change.");
        }
        return false;
    };
    // A count that cannot be read (a database another program holds locked) ends the erase
    // there: the change would meet the same refusal after another wait.
    const QVariant rows = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Data WHERE ") + window);
    if (!rows.isValid())
        return refuse();
    if (!connection.exec(QStringLiteral(" UPDATE Data SET TransDate=-TransDate WHERE ") + window))
        return refuse();
    return rows.toInt() > 0;
}

} // namespace modDatabase
