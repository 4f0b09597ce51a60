// The spectrum-lines table drawn into the overall plot's right margin.
#include "trends/peak_lines_table.h"

#include "platform/views/picture_box.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/units.h"

namespace TrendSpectrum {

namespace {

constexpr double TableLeftFromRight = 3900;
constexpr double TableRightFromRight = 480;
constexpr double RowsStart = 1350;
constexpr double RowSpacing = 280;

void centred(PictureBox &box, const TextMetrics &metrics, double a, double b, double y, const QString &text)
{
    box.setCurrentX(a + (b - a - metrics.width(text)) / 2);
    box.setCurrentY(y);
    box.Print(text, true);
}

} // namespace

bool ReadFrequencyInHz()
{
    globals().FrequencyInHz = !ModShare::FrequencyInRpm();
    return globals().FrequencyInHz;
}

bool FrequencyInHz() { return globals().FrequencyInHz; }

TableLayout ComputeLayout(double width, double height, float marginTop, float marginBottom)
{
    TableLayout layout;
    layout.left = width - TableLeftFromRight;
    layout.right = width - TableRightFromRight;
    layout.column1 = layout.left + 0.4 * (layout.right - layout.left);
    layout.column2 = layout.column1 + 0.4 * (layout.right - layout.left);
    layout.optionTop = height - 0.7 * double(marginBottom);
    for (int k = 1; k <= TableRows; ++k)
        layout.rowTop[size_t(k - 1)] = double(marginTop) + RowsStart + RowSpacing * k;
    return layout;
}

TableLayout DrawTable(PictureBox &box, const TableInput &input, float marginTop, float marginBottom,
                      const TextMetrics &metrics)
{
    const double w = box.ScaleWidth(), h = box.ScaleHeight();
    TableLayout layout = ComputeLayout(w, h, marginTop, marginBottom);
    const double l = layout.left, r = layout.right, c1 = layout.column1, c2 = layout.column2;
    const double t = marginTop, b = marginBottom;
    const double th = metrics.height(QStringLiteral("0"));

    box.setDrawWidth(1);
    box.Line(l, t, r, h - b, input.axisBack, true, true);
    box.Line(l, t, r, t + 3 * th, input.trendBack, true, true);

    box.setForeColor(input.cursor);
    QFont bold = box.Font();
    bold.setBold(true);
    box.setFont(bold);
    centred(box, metrics, l, r, t + 0.5 * th, ModShare::TranslateMessage(QStringLiteral("Spectrum line"), 3006));
    centred(box, metrics, l, r, t + 1.5 * th, VB::formatDate(input.measDate, QStringLiteral("General Date")));

    box.Line(l, t, r, t + 3 * th, input.axisFont, true);
    box.Line(l, t + 3 * th, r, t + 6 * th, input.axisFont, true);
    box.setForeColor(input.axisFont);

    centred(box, metrics, l, c1, t + 3.5 * th, ModShare::TranslateMessage(QStringLiteral("Amplitude"), 3007));
    centred(box, metrics, c1, c2, t + 3.5 * th, ModShare::TranslateMessage(QStringLiteral("Frequency"), 3008));
    centred(box, metrics, c2, r, t + 3.5 * th, QStringLiteral("%"));

    centred(box, metrics, l, c1, t + 4.5 * th,
            QStringLiteral("[") + input.unitName + QStringLiteral(" ") + input.detectorName + QStringLiteral("]"));
    const bool hz = ReadFrequencyInHz();
    centred(box, metrics, c1, c2, t + 4.5 * th,
            QStringLiteral("[") + (hz ? input.unitTextHz : input.unitTextRPM) + QStringLiteral("]"));

    centred(box, metrics, l, c1, t + 6.5 * th, ModShare::FormatValue(input.total, input.rangeRMS));
    centred(box, metrics, c1, c2, t + 6.5 * th, ModShare::TranslateMessage(QStringLiteral("TOTAL"), 3009));
    centred(box, metrics, c2, r, t + 6.5 * th, QStringLiteral("100.0"));

    box.Line(l, t, r, h - b, input.axisFont, true);

    if (input.spectrum) {
        const auto entries = TableEntries(*input.spectrum, input.alarmUnit, input.alarmAverage, input.metric);
        layout.hasRows = true;
        for (int k = 0; k < TableRows; ++k) {
            const RowTexts row = FormatRow(entries[size_t(k)], input.total, input.rangeRMS, hz);
            layout.rows[size_t(k)] = row;
            const double y = layout.rowTop[size_t(k)];
            centred(box, metrics, l, c1, y, row.amplitude);
            centred(box, metrics, c1, c2, y, row.frequency);
            centred(box, metrics, c2, r, y, row.share);
        }
    }

    box.Line(l, h - b + Twips::perPixelY(), r, h, input.axisBack, true, true);
    return layout;
}

} // namespace TrendSpectrum
