// The custom date patterns of Format (d, m, y, h, n, s, AM/PM and the separators).
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace VB {

// `date` and `time` written with a custom pattern; see formatDate in vbformat.h.
QString formatDatePattern(const QDate &date, const QTime &time, const QString &pattern);

} // namespace VB
