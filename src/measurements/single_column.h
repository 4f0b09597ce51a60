// Single-precision columns read as the program compares them: as float, a Null as 0.
#pragma once

#include "platform/sql/connection.h"

#include <QVariant>

namespace modDatabase {

inline float singleValue(const QVariant &value)
{
    return value.isNull() ? 0.0f : static_cast<float>(value.toDouble());
}

inline float singleValue(const ResultSet &rows, int row, const char *column)
{
    return singleValue(rows.value(row, QString::fromLatin1(column)));
}

} // namespace modDatabase
