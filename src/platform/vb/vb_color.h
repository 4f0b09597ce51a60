// Colour values as the program stores them (0x00BBGGRR, red in the low byte) and their QColor.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace VB {

// The colour value of red, green and blue parts (0 to 255 each), as RGB builds it.
constexpr quint32 rgb(int red, int green, int blue)
{
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

// A value 0x800000nn names the system colour nn (0x80000005 the window background).
constexpr quint32 SystemColourFlag = 0x80000000u;
constexpr bool isSystemColour(quint32 value)
{
    return (value & 0xFF000000u) == SystemColourFlag;
}

// A system colour this desktop has a colour for: indexes 0 to 0x18.
bool isKnownSystemColour(quint32 value);

// The colour of a value. A known system colour is the application palette's colour of the
// same use (Qt's default palette without a graphical application); otherwise the high byte is
// ignored.
QColor colorFromValue(quint32 value);

// The value of a colour; alpha is dropped.
quint32 colorValue(const QColor &color);

} // namespace VB
