#include "manualentry/forms/frmSelColorMETrend.h"

#include "manualentry/forms/frmMETrend.h"
#include "platform/windows/forms_registry.h"
#include "trends/forms/trend_window_life.h"

namespace METrendColours {

const std::array<Element, ElementCount> &Elements()
{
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

namespace {
namespace selColorMETrend {

ColourPalette::Kind METrendKind()
{
    ColourPalette::Kind kind{TrendWindowLife::METrendColoursName, TrendWindowLife::METrendWindowName,
                             QStringLiteral("METrend"), {}, {}};
    for (const METrendColours::Element &e : METrendColours::Elements())
        kind.elements.push_back(e.shared);
    kind.storeOrder.assign(METrendColours::StoreOrder().begin(), METrendColours::StoreOrder().end());
    return kind;
}

} // namespace selColorMETrend
} // namespace

frmSelColorMETrend::frmSelColorMETrend(QWidget *owner) : ColourPaletteDialog(owner, selColorMETrend::METrendKind())
{
    Form_Load();
}

frmSelColorMETrend::~frmSelColorMETrend() = default;

frmSelColorMETrend *frmSelColorMETrend::Open(QWidget *owner)
{
    auto *dialog = Forms::firstLoaded<frmSelColorMETrend>(TrendWindowLife::METrendColoursName);
    if (!dialog)
        dialog = new frmSelColorMETrend(owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void frmSelColorMETrend::ShowTrendColors(QObject *activeChild, QWidget *owner)
{
    if (activeChild
        && Forms::nameOf(activeChild).compare(TrendWindowLife::METrendWindowName, Qt::CaseInsensitive) == 0)
        Open(owner);
}

bool frmSelColorMETrend::colours(const QObject *window) const
{
    return qobject_cast<const frmMETrend *>(window) != nullptr;
}

quint32 frmSelColorMETrend::colourOf(const QObject *window, int element) const
{
    return (static_cast<const frmMETrend *>(window)->*METrendColours::Elements()[size_t(element)].get)();
}

void frmSelColorMETrend::setColour(QObject *window, int element, quint32 colour)
{
    (static_cast<frmMETrend *>(window)->*METrendColours::Elements()[size_t(element)].set)(colour);
}
