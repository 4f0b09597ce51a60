#include "platform/vb/vb_color.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace VB {

namespace {

// The palette roles that stand for the desktop's system colours, by their classic index.
constexpr std::array<QPalette::ColorRole, 0x19> SystemRoles = {
    QPalette::Button,            // 0 scroll bar
    QPalette::Window,            // 1 desktop
    QPalette::Highlight,         // 2 active title bar
    QPalette::Mid,               // 3 inactive title bar
    QPalette::Window,            // 4 menu bar
    QPalette::Base,              // 5 window background
    QPalette::Shadow,            // 6 window frame
    QPalette::WindowText,        // 7 menu text
    QPalette::Text,              // 8 window text
    QPalette::HighlightedText,   // 9 active title-bar text
    QPalette::Mid,               // 10 active border
    QPalette::Mid,               // 11 inactive border
    QPalette::Dark,              // 12 application work space
    QPalette::Highlight,         // 13 selected item
    QPalette::HighlightedText,   // 14 selected item text
    QPalette::Button,            // 15 button face
    QPalette::Dark,              // 16 button shadow
    QPalette::PlaceholderText,   // 17 grey text
    QPalette::ButtonText,        // 18 button text
    QPalette::WindowText,        // 19 inactive title-bar text
    QPalette::Light,             // 20 button highlight
    QPalette::Shadow,            // 21 dark shadow
    QPalette::Midlight,          // 22 light
    QPalette::ToolTipText,       // 23 tooltip text
    QPalette::ToolTipBase,       // 24 tooltip background
};

} // namespace

bool isKnownSystemColour(quint32 value)
{
    return isSystemColour(value) && (value & 0x00FFFFFFu) < SystemRoles.size();
}

QColor colorFromValue(quint32 value)
{
    if (isKnownSystemColour(value)) {
        const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
        return palette.color(QPalette::Active, SystemRoles[value & 0xFFu]);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 colorValue(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace VB
