/*
 * Reads every registration joined with its engine and shapes the rows for two views: the
 * registered-databases list, and the active-database combo of display name and RegisterID. Both
 * views take their rows from one query. The list marks the row whose RegisterID equals the global
 * ActiveRegisterID.
 */
#include "database/connection/registry_lists.h"

#include "shared/globals.h"
#include "shared/translation.h"

namespace modDatabaseDAO {

namespace {

// Every registration joined with its engine, in the engine's own order.
std::optional<ResultSet> readRegistrations(Connection *registry)
{
    // A null registry answers nullopt. FillDatabaseList passes that on, and FillActiveDatabaseList
    // turns it into an empty list.
    if (!registry)
        return std::nullopt;
    return registry->query(QStringLiteral(
        "SELECT Register.ServerID, Server.ServerName, Register.Service, Register.LumavexName, "
        "Register.ReadOnly, Register.Name, Register.RegisterID "
        "FROM Register INNER JOIN Server ON Register.ServerID = Server.ServerID"));
}

} // namespace

// The two ID columns carry width 0 and untranslated headers, after the three translated ones.
QVector<DatabaseListColumn> DatabaseListColumns()
{
    return {
        {ModShare::TranslateMessage(QStringLiteral("Tavrel Name"), 413), 0.4},
        {ModShare::TranslateMessage(QStringLiteral("Database name"), 221), 0.3},
        {ModShare::TranslateMessage(QStringLiteral("Server name"), 410), 0.25},
        {QStringLiteral("RegisterID"), 0},
        {QStringLiteral("ServerID"), 0},
    };
}

std::optional<QVector<DatabaseListRow>> FillDatabaseList(Connection *registry)
{
    const auto found = readRegistrations(registry);
    if (!found)
        return std::nullopt;
    QVector<DatabaseListRow> rows;
    const int active = globals().ActiveRegisterID;
    for (int r = 0; r < found->size(); ++r) {
        const int registerId = found->value(r, QStringLiteral("RegisterID")).toInt();
        DatabaseListRow row;
        // The key prefixes the RegisterID with "A", so RegisterID 7 becomes "A7".
        row.key = QStringLiteral("A") + QString::number(registerId);
        row.text = found->value(r, QStringLiteral("LumavexName")).toString();
        // The sub-items follow the column order after the first column: database name, server
        // name, RegisterID, ServerID.
        row.subItems = {found->value(r, QStringLiteral("Name")).toString(),
                        found->value(r, QStringLiteral("ServerName")).toString(),
                        QString::number(registerId),
                        QString::number(found->value(r, QStringLiteral("ServerID")).toInt())};
        // Only the row of the active registration gets the active image.
        row.smallImage = registerId == active ? kActiveDatabaseImage : kDatabaseImage;
        rows << row;
    }
    return rows;
}

QVector<DatabaseComboEntry> FillActiveDatabaseList(Connection *registry)
{
    QVector<DatabaseComboEntry> entries;
    const auto found = readRegistrations(registry);
    if (!found)
        return entries;
    for (int r = 0; r < found->size(); ++r)
        entries << DatabaseComboEntry{found->value(r, QStringLiteral("LumavexName")).toString(),
                                      found->value(r, QStringLiteral("RegisterID")).toInt()};
    return entries;
}

} // namespace modDatabaseDAO
