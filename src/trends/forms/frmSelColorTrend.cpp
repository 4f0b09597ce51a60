/*
 * Builds the trend windows' colour dialog on top of WindowColourDialog, handing it the dialog's
 * and trend window's names, the "Trend" settings section, the element table and the store order,
 * then loading itself. Each element pairs a message number, setting name and factory colour with
 * frmTrend's getter and setter for that colour.
 */
#include "trends/forms/frmSelColorTrend.h"

#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_window_life.h"

namespace TrendColours {

const std::array<Element, ElementCount> &Elements()
{
    // Built once, on the first call; StoreOrder's numbers index this array.
    static const std::array<Element, ElementCount> elements = {{
        {{254, "Main cursor", "ColorCursor", 0xFF0000}, &frmTrend::ColorCursor, &frmTrend::setColorCursor},
        {{255, "Axis background", "ColorAxisBack", 0xFFFFFF}, &frmTrend::ColorAxisBack, &frmTrend::setColorAxisBack},
        {{256, "Axis foreground", "ColorAxisFont", 0x000000}, &frmTrend::ColorAxisFont, &frmTrend::setColorAxisFont},
        {{257, "Trend grid", "ColorGrid", 0x808080}, &frmTrend::ColorGrid, &frmTrend::setColorGrid},
        {{258, "Trend overall line", "ColorTrendRMS", 0x0000FF}, &frmTrend::ColorTrendRMS, &frmTrend::setColorTrendRMS},
        {{259, "Trend bearing line", "ColorTrendBC", 0x008000}, &frmTrend::ColorTrendBC, &frmTrend::setColorTrendBC},
        {{260, "Trend background", "ColorTrendBack", 0xFFFFFF}, &frmTrend::ColorTrendBack, &frmTrend::setColorTrendBack},
    }};
    return elements;
}

const std::array<int, ElementCount> &StoreOrder()
{
    // ColorAxisBack, ColorAxisFont, ColorCursor, ColorGrid, ColorTrendBack, ColorTrendBC,
    // ColorTrendRMS.
    static const std::array<int, ElementCount> order = {1, 2, 0, 3, 6, 5, 4};
    return order;
}

} // namespace TrendColours

frmSelColorTrend::frmSelColorTrend(QWidget *owner)
    : WindowColourDialog(owner,
                         {TrendWindowLife::TrendColoursName,
                          TrendWindowLife::TrendWindowName,
                          QStringLiteral("Trend"),
                          {},
                          {TrendColours::StoreOrder().begin(), TrendColours::StoreOrder().end()}},
                         TrendColours::Elements())
{
    Form_Load();
}

frmSelColorTrend::~frmSelColorTrend() = default;

frmSelColorTrend *frmSelColorTrend::Open(QWidget *owner)
{
    return showOne<frmSelColorTrend>(TrendWindowLife::TrendColoursName, owner);
}

void frmSelColorTrend::ShowTrendColors(QObject *activeChild, QWidget *owner)
{
    // Any active child not loaded under the trend window's name leaves the command without effect.
    if (loadedAs(activeChild, TrendWindowLife::TrendWindowName))
        Open(owner);
}

void frmSelColorTrend::recoloured(QObject *window)
{
    // Mode 0 redraws the window on screen with the colours just applied.
    static_cast<frmTrend *>(window)->Desenare(0);
}
