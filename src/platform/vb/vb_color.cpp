#include "platform/vb/vb_color.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace VB {

namespace {

// One system colour: the palette role that stands for it on this desktop (NoRole: none does)
// and the classic desktop colour used without a graphical application.
struct SystemColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    quint32 classic;
};

constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr QPalette::ColorGroup I = QPalette::Inactive;
constexpr QPalette::ColorGroup D = QPalette::Disabled;

const std::array<SystemColour, 0x19> &systemColours()
{
    static const std::array<SystemColour, 0x19> colours = {{
        {A, QPalette::Button, 0xC8D0D4},            // 0 scroll bar
        {A, QPalette::NoRole, 0xA56E3A},            // 1 desktop
        {A, QPalette::Highlight, 0x6A240A},         // 2 active title bar
        {I, QPalette::Mid, 0x808080},               // 3 inactive title bar
        {A, QPalette::Window, 0xC8D0D4},            // 4 menu bar
        {A, QPalette::Base, 0xFFFFFF},              // 5 window background
        {A, QPalette::Shadow, 0x000000},            // 6 window frame
        {A, QPalette::WindowText, 0x000000},        // 7 menu text
        {A, QPalette::Text, 0x000000},              // 8 window text
        {A, QPalette::HighlightedText, 0xFFFFFF},   // 9 active title-bar text
        {A, QPalette::Button, 0xC8D0D4},            // 10 active border
        {A, QPalette::Button, 0xC8D0D4},            // 11 inactive border
        {A, QPalette::Dark, 0x808080},              // 12 application work space
        {A, QPalette::Highlight, 0x6A240A},         // 13 selected item
        {A, QPalette::HighlightedText, 0xFFFFFF},   // 14 selected item text
        {A, QPalette::Button, 0xC8D0D4},            // 15 button face
        {A, QPalette::Dark, 0x808080},              // 16 button shadow
        {D, QPalette::Text, 0x808080},              // 17 grey text
        {A, QPalette::ButtonText, 0x000000},        // 18 button text
        {I, QPalette::Light, 0xC8D0D4},             // 19 inactive title-bar text
        {A, QPalette::Light, 0xFFFFFF},             // 20 button highlight
        {A, QPalette::Shadow, 0x404040},            // 21 dark shadow
        {A, QPalette::Midlight, 0xC8D0D4},          // 22 light
        {A, QPalette::ToolTipText, 0x000000},       // 23 tooltip text
        {A, QPalette::ToolTipBase, 0xE1FFFF},       // 24 tooltip background
    }};
    return colours;
}

QColor plainColour(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

QColor colorFromValue(quint32 value)
{
    const quint32 index = value & 0x00FFFFFFu;
    if (!isSystemColour(value) || index >= systemColours().size())
        return plainColour(value);
    const SystemColour &colour = systemColours()[index];
    if (colour.role != QPalette::NoRole && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(colour.group, colour.role);
    return plainColour(colour.classic);
}

quint32 colorValue(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace VB
