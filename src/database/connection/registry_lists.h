// The lists of registered databases that the registration, change-active-database and
// machine-exchange windows show, built from the connection registry.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace modDatabaseDAO {

// The small images of a list row: the mark of the active registration and of the others.
inline constexpr int kActiveDatabaseImage = 27;
inline constexpr int kDatabaseImage = 1;

// A column of the registrations list: its caption and its share of the list's width (0 keeps
// the column out of sight).
struct DatabaseListColumn {
    QString caption;
    double widthShare = 0;
};

// A row of the registrations list.
struct DatabaseListRow {
    QString key;            // "A" and the RegisterID
    QString text;           // the display name
    QStringList subItems;   // Name, ServerName, RegisterID, ServerID
    int smallImage = kDatabaseImage;
};

// An entry of the registrations combo box: the display name, with the RegisterID as its data.
struct DatabaseComboEntry {
    QString text;
    int itemData = 0;
};

// The five columns of the list, the first three captions translated.
QVector<DatabaseListColumn> DatabaseListColumns();

// Every registration of the registry with its engine, in the registry's order; the row of
// ActiveRegisterID carries the active mark. Nothing when there is no registry or it could not be
// read (the registry's last error says why): an empty registry and an unread one are not alike.
[[nodiscard]] std::optional<QVector<DatabaseListRow>> FillDatabaseList(Connection *registry);

// Every registration as a combo-box entry, in the registry's order.
QVector<DatabaseComboEntry> FillActiveDatabaseList(Connection *registry);

} // namespace modDatabaseDAO
