/*
 * Gives the manual-entry trend window's colour dialog its six colours and the order they are saved
 * in, and builds the dialog on the shared WindowColourDialog from them. Each colour pairs the
 * shared element with frmMETrend's getter and setter, so choosing a colour goes straight to the
 * window's property. Open and ShowTrendColors are the two ways in: the second opens the dialog
 * only when the active child window is a manual-entry trend window.
 */
#include "manualentry/forms/frmSelColorMETrend.h"

#include "manualentry/forms/frmMETrend.h"
#include "trends/forms/trend_window_life.h"

namespace METrendColours {

const std::array<Element, ElementCount> &Elements()
{
    // Built once on the first call; the returned reference stays valid for the program's life,
    // which the dialog relies on when it keeps it.
    static const std::array<Element, ElementCount> elements = {{
        {{254, "Main cursor", "ColorCursor", 0x008000}, &frmMETrend::ColorCursor, &frmMETrend::setColorCursor},
        {{255, "Axis background", "ColorAxisBack", 0xFFFFFF}, &frmMETrend::ColorAxisBack,
         &frmMETrend::setColorAxisBack},
        {{256, "Axis foreground", "ColorAxisFont", 0x000000}, &frmMETrend::ColorAxisFont,
         &frmMETrend::setColorAxisFont},
        {{257, "Trend grid", "ColorGrid", 0xC0C0C0}, &frmMETrend::ColorGrid, &frmMETrend::setColorGrid},
        {{258, "Trend overall line", "ColorTrendRMS", 0xFF0000}, &frmMETrend::ColorTrendRMS,
         &frmMETrend::setColorTrendRMS},
        {{260, "Trend background", "ColorTrendBack", 0xFFFFFF}, &frmMETrend::ColorTrendBack,
         &frmMETrend::setColorTrendBack},
    }};
    return elements;
}

const std::array<int, ElementCount> &StoreOrder()
{
    // ColorAxisBack, ColorAxisFont, ColorCursor, ColorGrid, ColorTrendBack, ColorTrendRMS.
    static const std::array<int, ElementCount> order = {1, 2, 0, 3, 5, 4};
    return order;
}

} // namespace METrendColours

// The store order is copied into the dialog's settings; Form_Load runs only after the base dialog
// holds the element list.
frmSelColorMETrend::frmSelColorMETrend(QWidget *owner)
    : WindowColourDialog(owner,
                         {TrendWindowLife::METrendColoursName,
                          TrendWindowLife::METrendWindowName,
                          QStringLiteral("METrend"),
                          {},
                          {METrendColours::StoreOrder().begin(), METrendColours::StoreOrder().end()}},
                         METrendColours::Elements())
{
    Form_Load();
}

frmSelColorMETrend::~frmSelColorMETrend() = default;

frmSelColorMETrend *frmSelColorMETrend::Open(QWidget *owner)
{
    // showOne is keyed by the dialog's name, so a second call reuses the open dialog.
    return showOne<frmSelColorMETrend>(TrendWindowLife::METrendColoursName, owner);
}

void frmSelColorMETrend::ShowTrendColors(QObject *activeChild, QWidget *owner)
{
    if (loadedAs(activeChild, TrendWindowLife::METrendWindowName))
        Open(owner);
}
