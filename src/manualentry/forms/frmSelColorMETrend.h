// The colour dialog of the manual-entry trend windows: the six colours they draw with, chosen
// from the shared palette, applied to every open manual-entry trend window at once and saved as
// the colours new ones start with.
#pragma once

#include "trends/forms/colour_palette_dialog.h"

#include <QString>
#include <array>

class frmMETrend;

namespace METrendColours {

// One colour of a manual-entry trend window: the shared element (text, setting, built-in
// colour) and the window's property, whose setter redraws the window (the cursor's recolours
// the cursor line).
using Element = ColourPalette::WindowElement<frmMETrend>;

inline constexpr int ElementCount = 6;
// In list order: main cursor, axis background, axis foreground, grid, value line, background.
const std::array<Element, ElementCount> &Elements();
// The element numbers in the order Save and Set default walk them (by setting name).
const std::array<int, ElementCount> &StoreOrder();

} // namespace METrendColours

class frmSelColorMETrend : public WindowColourDialog<frmMETrend> {
    Q_OBJECT
public:
    // The dialog loads itself (captions, list, palette) and joins the loaded windows.
    explicit frmSelColorMETrend(QWidget *owner = nullptr);
    ~frmSelColorMETrend() override;

    // Shows the one dialog, modeless with `owner` as owner; an open one comes to the front
    // with its state.
    static frmSelColorMETrend *Open(QWidget *owner);
    // The main window's colour command: opens the dialog when the active child window is a
    // manual-entry trend window; nothing for any other window.
    static void ShowTrendColors(QObject *activeChild, QWidget *owner);
};
