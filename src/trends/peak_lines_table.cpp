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

// Centres `text` between x positions a and b with its top at y; with a = 0, b = 1000 and a text
// 200 wide, it starts at x = 400.
void centred(PictureBox &box, const TextMetrics &metrics, double a, double b, double y, const QString &text)
{
    box.setCurrentX(a + (b - a - metrics.width(text)) / 2);
    box.setCurrentY(y);
    box.Print(text, true);
}

} // namespace

bool ReadFrequencyInHz()
{
    // The global is written at every call, so FrequencyInHz gives the unit of the last drawing.
    globals().FrequencyInHz = !ModShare::FrequencyInRpm();
    return globals().FrequencyInHz;
}

bool FrequencyInHz() { return globals().FrequencyInHz; }

QString LinesNotReadText()
{
    return ModShare::TranslateMessage(QStringLiteral("Not read: the database is locked"), 10161);
}

// The body follows the input: a spectrum gives line rows, no spectrum with a lock gives the note,
// and no spectrum otherwise gives nothing under TOTAL.
TableLayout DrawTable(PictureBox &box, const TableInput &input, float marginTop, float marginBottom,
                      const TextMetrics &metrics, int scrollValue)
{
    const double w = box.ScaleWidth(), h = box.ScaleHeight();
    const double th = metrics.height(QStringLiteral("0"));
    const bool noteOnly = !input.spectrum && input.spectrumLocked;
    const TableBody body = input.spectrum ? TableBody::Lines : noteOnly ? TableBody::NotReadNote : TableBody::Nothing;
    TableLayout layout = ComputeLayout(w, h, marginTop, marginBottom, th, scrollValue, body);
    const double l = layout.left, r = layout.right, c1 = layout.column1, c2 = layout.column2;
    const double t = layout.frameTop, bottom = layout.frameBottom;
    const auto at = [&layout](int part) { return layout.partTop[size_t(part)]; };

    box.setDrawWidth(1);
    // The whole frame is filled with the axis background first, so a part that this scroll
    // position does not show leaves blank room.
    box.Line(l, t, r, bottom, input.axisBack, true, true);
    QFont bold = box.Font();
    bold.setBold(true);
    box.setFont(bold);

    if (const auto y = at(TitlePart)) {
        // The band is filled first and outlined after its texts.
        box.Line(l, *y, r, *y + 3 * th, input.trendBack, true, true);
        box.setForeColor(input.cursor);
        centred(box, metrics, l, r, *y + 0.5 * th,
                ModShare::TranslateMessage(QStringLiteral("Spectrum line"), 3006));
        centred(box, metrics, l, r, *y + 1.5 * th, VB::formatDate(input.measDate, QStringLiteral("General Date")));
        box.Line(l, *y, r, *y + 3 * th, input.axisFont, true);
    }
    // Set whether or not the title shows, because the title's texts are drawn in the cursor
    // colour.
    box.setForeColor(input.axisFont);

    // The frequency unit is read at every drawing, whether the heads show or not.
    const bool hz = ReadFrequencyInHz();
    if (const auto y = at(HeadsPart)) {
        box.Line(l, *y, r, *y + 3 * th, input.axisFont, true);
        centred(box, metrics, l, c1, *y + 0.5 * th, ModShare::TranslateMessage(QStringLiteral("Amplitude"), 3007));
        centred(box, metrics, c1, c2, *y + 0.5 * th, ModShare::TranslateMessage(QStringLiteral("Frequency"), 3008));
        centred(box, metrics, c2, r, *y + 0.5 * th, QStringLiteral("%"));
        centred(box, metrics, l, c1, *y + 1.5 * th,
                QStringLiteral("[") + input.unitName + QStringLiteral(" ") + input.detectorName + QStringLiteral("]"));
        centred(box, metrics, c1, c2, *y + 1.5 * th,
                QStringLiteral("[") + (hz ? input.unitTextHz : input.unitTextRPM) + QStringLiteral("]"));
    }

    if (const auto y = at(TotalPart)) {
        centred(box, metrics, l, c1, *y + 0.5 * th, ModShare::FormatValue(input.total, input.rangeRMS));
        centred(box, metrics, c1, c2, *y + 0.5 * th, ModShare::TranslateMessage(QStringLiteral("TOTAL"), 3009));
        // TOTAL is always shown as the whole share.
        centred(box, metrics, c2, r, *y + 0.5 * th, QStringLiteral("100.0"));
    }

    // The frame is outlined after the boxed parts, so their lines lie on it.
    box.Line(l, t, r, bottom, input.axisFont, true);

    if (input.spectrum) {
        const auto entries = TableEntries(*input.spectrum, input.alarmUnit, input.alarmAverage, input.metric);
        // All five rows are formatted and kept in the layout, even those that do not show at this
        // scroll position.
        layout.hasRows = true;
        for (int k = 0; k < TableRows; ++k) {
            const RowTexts row = FormatRow(entries[size_t(k)], input.total, input.rangeRMS, hz);
            layout.rows[size_t(k)] = row;
            if (const auto y = layout.rowTextTop(k, th)) {
                centred(box, metrics, l, c1, *y, row.amplitude);
                centred(box, metrics, c1, c2, *y, row.frequency);
                centred(box, metrics, c2, r, *y, row.share);
            }
        }
    }

    // The note spans the full width of the table, in the first row's place.
    if (const auto y = layout.rowTextTop(0, th); noteOnly && y)
        centred(box, metrics, l, r, *y, LinesNotReadText());

    // Fills from one pixel below the frame's bottom line to the box's bottom, keeping that line.
    box.Line(l, bottom + Twips::perPixelY(), r, h, input.axisBack, true, true);
    return layout;
}

} // namespace TrendSpectrum
