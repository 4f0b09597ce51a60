#include "platform/vb/vb_color.h"

namespace VB {

QColor colorFromValue(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 colorValue(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace VB
