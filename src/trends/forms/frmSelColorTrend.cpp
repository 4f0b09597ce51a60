#include "trends/forms/frmSelColorTrend.h"

#include "platform/windows/forms_registry.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_window_life.h"

namespace TrendColours {

const std::array<Element, ElementCount> &Elements()
{
    static const std::array<Element, ElementCount> elements = {{
        {254, "Main cursor", "ColorCursor", 0xFF0000, &frmTrend::ColorCursor, &frmTrend::setColorCursor},
        {255, "Axis background", "ColorAxisBack", 0xFFFFFF, &frmTrend::ColorAxisBack, &frmTrend::setColorAxisBack},
        {256, "Axis foreground", "ColorAxisFont", 0x000000, &frmTrend::ColorAxisFont, &frmTrend::setColorAxisFont},
        {257, "Trend grid", "ColorGrid", 0x808080, &frmTrend::ColorGrid, &frmTrend::setColorGrid},
        {258, "Trend overall line", "ColorTrendRMS", 0x0000FF, &frmTrend::ColorTrendRMS, &frmTrend::setColorTrendRMS},
        {259, "Trend bearing line", "ColorTrendBC", 0x008000, &frmTrend::ColorTrendBC, &frmTrend::setColorTrendBC},
        {260, "Trend background", "ColorTrendBack", 0xFFFFFF, &frmTrend::ColorTrendBack, &frmTrend::setColorTrendBack},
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

namespace {
namespace selColorTrend {

ColourPalette::Kind TrendKind()
{
    ColourPalette::Kind kind{TrendWindowLife::TrendColoursName, TrendWindowLife::TrendWindowName,
                             QStringLiteral("Trend"), {}, {}};
    for (const TrendColours::Element &e : TrendColours::Elements())
        kind.elements.push_back({e.message, e.text, e.key, e.factory});
    kind.storeOrder.assign(TrendColours::StoreOrder().begin(), TrendColours::StoreOrder().end());
    return kind;
}

} // namespace selColorTrend
} // namespace

frmSelColorTrend::frmSelColorTrend(QWidget *owner) : ColourPaletteDialog(owner, selColorTrend::TrendKind())
{
    Form_Load();
}

frmSelColorTrend::~frmSelColorTrend() = default;

frmSelColorTrend *frmSelColorTrend::Open(QWidget *owner)
{
    auto *dialog = Forms::firstLoaded<frmSelColorTrend>(TrendWindowLife::TrendColoursName);
    if (!dialog)
        dialog = new frmSelColorTrend(owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void frmSelColorTrend::ShowTrendColors(QObject *activeChild, QWidget *owner)
{
    if (activeChild
        && Forms::nameOf(activeChild).compare(TrendWindowLife::TrendWindowName, Qt::CaseInsensitive) == 0)
        Open(owner);
}

bool frmSelColorTrend::colours(const QObject *window) const
{
    return qobject_cast<const frmTrend *>(window) != nullptr;
}

quint32 frmSelColorTrend::colourOf(const QObject *window, int element) const
{
    return (static_cast<const frmTrend *>(window)->*TrendColours::Elements()[size_t(element)].get)();
}

void frmSelColorTrend::setColour(QObject *window, int element, quint32 colour)
{
    (static_cast<frmTrend *>(window)->*TrendColours::Elements()[size_t(element)].set)(colour);
}

void frmSelColorTrend::recoloured(QObject *window)
{
    static_cast<frmTrend *>(window)->Desenare(0);
}
