#include "platform/connection.h"

bool isServerKind(int code) { return code >= 1 && code <= 4; }

int ResultSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    const auto &r = rows.at(row);
    if (column < 0 || column >= r.size())
        return {};
    return r.at(column);
}

QVariant ResultSet::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    const auto rs = query(sql, params);
    if (!rs || rs->isEmpty())
        return {};
    return rs->value(0, 0);
}
