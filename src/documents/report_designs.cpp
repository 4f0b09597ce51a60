#include "documents/report_designs.h"

#include "database/connection/default_report_designs.h"
#include "platform/sql/connection.h"

#include <stdexcept>
#include <tuple>

namespace modDatabaseDAO {

namespace {

// Adds each of Header4 to Header9 that an older registry lacks, as a long text column whose
// value in the existing row is Null.
void addLaterDesignColumns(Connection &registry)
{
    const std::optional<ResultSet> columns =
        registry.query(QStringLiteral("SELECT name FROM pragma_table_info('Setting')"));
    if (!columns || columns->isEmpty())
        return;
    QStringList present;
    for (int row = 0; row < columns->size(); ++row)
        present << columns->value(row, 0).toString().toLower();
    for (int n = 4; n <= 9; ++n) {
        const QString name = QStringLiteral("Header%1").arg(n);
        // A column the registry does not take fails the read that needs it, with its reason.
        if (!present.contains(name.toLower()))
            std::ignore =
                registry.exec(QStringLiteral("ALTER TABLE Setting ADD COLUMN %1 TEXT").arg(name));
    }
}

} // namespace

std::optional<QString> ReadReportDesign(Connection &registry, int number)
{
    addLaterDesignColumns(registry);
    const QString column = ReportDesigns::columnName(number);
    if (column.isEmpty())
        return QString();
    const std::optional<ResultSet> rows = registry.query(
        QStringLiteral("SELECT %1 FROM Setting ORDER BY rowid LIMIT 1").arg(column));
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty())
        return QString();
    return rows->value(0, 0).toString();   // Null reads as the empty text
}

void SaveReportDesign(Connection &registry, int number, const QString &text)
{
    if (number < 1 || number > LastWritableDesign)
        return;
    const QString column = ReportDesigns::columnName(number);
    if (!registry.exec(QStringLiteral("UPDATE Setting SET %1 = ? "
                                      "WHERE rowid = (SELECT MIN(rowid) FROM Setting)")
                           .arg(column),
                       {text}))
        throw std::runtime_error(registry.lastError().toStdString());
}

} // namespace modDatabaseDAO
