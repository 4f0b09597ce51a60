// What the files of the route-transfer window share: its texts by message number, its fonts and
// the program's instrument device.
#pragma once

#include "instrument/instrument_device.h"
#include "shared/translation.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QString>
#include <optional>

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

// The key code a transfer window's key press hands its Form_KeyPress (27 for Escape, else the
// character typed); none for an event that is no key press or types nothing.
inline std::optional<int> pressedKeyCode(const QEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return std::nullopt;
    const auto &key = static_cast<const QKeyEvent &>(event);
    if (key.key() == Qt::Key_Escape)
        return 27;
    if (key.text().isEmpty())
        return std::nullopt;
    return int(key.text().front().unicode());
}

inline InstrumentDevice::Owner &transferDevice()
{
    return InstrumentDevice::owner();
}

} // namespace RouteTransferWindow
