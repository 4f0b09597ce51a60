// A report document laid out as a QTextDocument, which the print preview shows and the printer
// prints, and written out as RTF or PDF.
#pragma once

#include <QList>
#include <QString>

class QTextDocument;
class ReportDocument;

namespace ReportRendering {

// Twips in one layout pixel: the rich-text codec's 96 pixels to the inch.
constexpr double TwipsPerPixel = 15.0;

// Column widths (twips) that fit the printable width: kept when they add up to no more than
// it, else scaled down alike so that the table ends at the right margin.
QList<double> fittedWidths(const QList<double> &widths, double printableWidth);

// Lays the report out in `target`, which is emptied first: the page's size and margins, then
// each block in order.
void render(const ReportDocument &report, QTextDocument &target);

// The report as an RTF document.
QString toRtf(const ReportDocument &report);

// Writes the report to `path` as RTF or as PDF; false with the reason in `error` when the file
// could not be written.
[[nodiscard]] bool writeRtf(const ReportDocument &report, const QString &path, QString *error);
[[nodiscard]] bool writePdf(const ReportDocument &report, const QString &path, QString *error);

} // namespace ReportRendering
