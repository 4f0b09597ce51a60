// The two tables of a route file, Data and InfoDB, column by column in their order, and the
// statements that make them and add their rows; the route file's writer and its making share
// them.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

namespace RouteFile {

// A column of a route-file table: its name, its SQLite type and its default (none when null).
struct Column {
    const char *name;
    const char *type;
    const char *defaultValue;
};

// Table Data, in column order. DataID numbers the rows in the order they are stored.
inline constexpr Column DataColumns[] = {
    {"DataID", "INTEGER PRIMARY KEY AUTOINCREMENT", nullptr},
    {"MeasType", "INTEGER", "0"},
    {"Flag_M", "INTEGER", "0"},
    {"Cmd_M", "INTEGER", "0"},
    {"Status_M", "INTEGER", "0"},
    {"Lenght_M", "INTEGER", "0"},
    {"Addres_M", "INTEGER", "0"},
    {"Flag_S", "INTEGER", "0"},
    {"Cmd_S", "INTEGER", "0"},
    {"Status_S", "INTEGER", "0"},
    {"Lenght_S", "INTEGER", "0"},
    {"Addres_S", "INTEGER", "0"},
    {"RecContents", "BLOB", nullptr},
    {"Specdata", "BLOB", nullptr},
};

// Table InfoDB, in column order; TimeStamp is a day number.
inline constexpr Column InfoColumns[] = {
    {"TimeStamp", "REAL", "0"},
    {"FileType", "INTEGER", "0"},
    {"Version", "INTEGER", "0"},
    {"DatabaseID", "INTEGER", "0"},
    {"RouteName", "TEXT", "'0'"},
    {"TotalMeas", "INTEGER", "0"},
    {"Measured", "INTEGER", "0"},
    {"VibrationM", "INTEGER", "0"},
    {"TemperatureM", "INTEGER", "0"},
    {"SpeedM", "INTEGER", "0"},
    {"DRAVON_SN", "TEXT", "'0'"},
    {"DRAVON_Firmware", "TEXT", "'0'"},
};

// The text columns hold at most this many characters.
inline constexpr int TextSize = 255;

template <std::size_t N>
QString CreateTable(const char *table, const Column (&columns)[N])
{
    QStringList parts;
    for (const Column &c : columns) {
        QString part = QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(c.type));
        if (c.defaultValue)
            part += QStringLiteral(" DEFAULT ") + QLatin1String(c.defaultValue);
        parts << part;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table), parts.join(QStringLiteral(", ")));
}

// The insert of a row into `table`, the first `skip` columns left to their defaults.
template <std::size_t N>
QString InsertInto(const char *table, const Column (&columns)[N], int skip)
{
    QStringList names, marks;
    for (std::size_t i = std::size_t(skip); i < N; ++i) {
        names << QLatin1String(columns[i].name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

} // namespace RouteFile
