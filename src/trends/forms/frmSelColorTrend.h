// The colour dialog of the trend windows: the seven colours every open trend window draws with,
// chosen from a palette, applied to all of them at once and saved as the colours new trend
// windows start with.
#pragma once

#include "trends/forms/colour_palette_dialog.h"

#include <QString>
#include <array>

class frmTrend;

namespace TrendColours {

// One colour of a trend window: its text with the message number, the setting that stores it,
// its factory colour, and the window's property.
using Element = ColourPalette::WindowElement<frmTrend>;

inline constexpr int ElementCount = 7;
const std::array<Element, ElementCount> &Elements();
// The element numbers in the order Save and Set default walk them (by setting name).
const std::array<int, ElementCount> &StoreOrder();

using ColourPalette::Palette;
using ColourPalette::StoredText;
using ColourPalette::SwatchCount;
using ColourPalette::SwatchOf;

} // namespace TrendColours

class frmSelColorTrend : public WindowColourDialog<frmTrend> {
    Q_OBJECT
public:
    // The dialog loads itself (captions, list, palette) and joins the loaded windows.
    explicit frmSelColorTrend(QWidget *owner = nullptr);
    ~frmSelColorTrend() override;

    // Shows the one dialog, modeless with `owner` as owner; an open one comes to the front.
    static frmSelColorTrend *Open(QWidget *owner);
    // The main window's colour command: opens the dialog when the active child window is a
    // trend window; nothing for any other window.
    static void ShowTrendColors(QObject *activeChild, QWidget *owner);

protected:
    void recoloured(QObject *window) override;
};
