// The title of a trend window and the search of the measurement nearest to a cursor date.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace TrendCaption {

// "Overall", "Bearing condition" or "Envelope" for measures 1 to 3, translated; else empty.
QString MeasureWord(quint8 typeGrafic);

struct Path {
    QString plant, machine, point, direction;
    // Another program's lock kept the names from being read: the window has none to show.
    bool lockedOut = false;
};

// What a title says in place of the names that another program's lock kept from the window.
QString NotReadWords();

// The title: the QuickView's window shows the measure alone ("Quick view" without a
// direction); a window without a direction shows "Overall"; a window whose names the lock kept
// from it, the measure and that they were not read; otherwise the measure and the path
// Plant\Machine\Point\Direction, leaving out the plant, then the machine, then the point until
// it is narrower than `room` (the last form is taken whatever its width).
QString Title(quint8 typeGrafic, bool isQuickView, qint32 directionId, const Path &path, double room,
              const std::function<double(const QString &)> &textWidth);

} // namespace TrendCaption

namespace TrendCursor {

// A cursor date never set (1980-01-01 or earlier) reads as 2099-01-01, after every measurement.
constexpr double EarliestCursorDate = 29221;
constexpr double NoCursorDate = 72686;

// The position (1 to count) for a new cursor date among dates oldest first: an exact date
// wins at once (the oldest of equal dates), otherwise the nearest, the newer of two equally
// near. Without `searched` or without dates the newest position (the count).
int NearestPosition(const std::vector<double> &dates, double newCursorDate, bool searched);

// Keeps a cursor position within 1 and count.
int KeepWithin(int position, int count);

} // namespace TrendCursor
