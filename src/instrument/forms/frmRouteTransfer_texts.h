// What the files of the route-transfer window share: its texts by message number, its fonts and
// the program's instrument device.
#pragma once

#include "instrument/instrument_device.h"
#include "shared/translation.h"

#include <QFont>
#include <QString>

namespace RouteTransferWindow {

inline const QString CrLf = QStringLiteral("\r\n");

inline QString transferText(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

inline QFont namedFont(const char *family, double size, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

inline InstrumentDevice::Owner &transferDevice()
{
    return InstrumentDevice::owner();
}

} // namespace RouteTransferWindow
