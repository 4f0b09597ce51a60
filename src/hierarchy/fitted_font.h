// A font made small enough for texts to fit the box they are written in: the reference charts'
// boxes, designed for a narrower face than the one the desktop gives, and names too long for
// their label.
#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

namespace FittedFont {

// The smallest size a text is made; below it a text is left to be cut.
constexpr double SmallestPoints = 5;

// `font`, or the same face in the largest size in steps of a quarter point down to `smallest`,
// in which every one of `texts` fits `room` (pixels) in width and in height.
QFont fitting(const QFont &font, const QStringList &texts, QSize room,
              double smallest = SmallestPoints);

// Whether a text fits `room` in `font`.
bool fits(const QFont &font, const QString &text, QSize room);

} // namespace FittedFont
