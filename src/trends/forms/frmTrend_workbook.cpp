// The trend window's export of its values and pictures to a spreadsheet file.
#include "trends/forms/frmTrend.h"

#include "platform/views/picture_box.h"
#include "platform/windows/prompter.h"
#include "reports/word_export.h"
#include "shared/globals.h"
#include "trends/trend_workbook.h"

#include <QGuiApplication>
#include <cmath>

namespace {

// The kind of document the hand-over offers for the book: an xlsx file, with the labels the
// hand-over uses for it.
const modPrint::DocumentKind SpreadsheetBook{QStringLiteral("Trend"), QStringLiteral("xlsx"),
                                             QStringLiteral("spreadsheets"),
                                             QStringLiteral("spreadsheet")};

} // namespace

void frmTrend::Send2Excel()
{
    const TrendData &loaded = state.data;
    // A trend with bearing values but neither overall nor envelope values counts as empty here and
    // is not exported.
    if (loaded.OverallCount <= 0 && loaded.EnvelopeCount <= 0) {
        prompter().message(QStringLiteral("This trend has no measurements to export."),
                           MsgButtons::OK, MsgIcon::Information);
        return;
    }
    // The picture callback below switches typeGrafic to each measure it draws, so the measure on
    // screen is kept here and put back after the book is built.
    const std::uint8_t shown = typeGrafic;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    Trends::TrendWorkbookData trend;
    trend.directionId = DirectionID;
    trend.plant = NamePlant;
    trend.machine = NameMachine;
    trend.point = NamePoint;
    trend.direction = NameDirection;
    // These point into state.data, which outlives BuildTrendWorkbook, the only user of `trend`.
    trend.overall = &loaded.OverallTrend;
    trend.overallCount = loaded.OverallCount;
    trend.bearing = &loaded.BCTrend;
    trend.bearingCount = loaded.BCCount;
    trend.envelope = &loaded.EnvelopeTrend;
    trend.envelopeCount = loaded.EnvelopeCount;
    trend.unitText = loaded.UnitName;
    trend.detectorText = loaded.DetectorName;
    trend.envelopeUnit = globals().UnitTextEnvelope;

    // Each picture is the off-screen drawing of its measure at the window's inner size; a
    // window without height gives none.
    const double width = std::round(innerWidthTwips());
    // The height keeps the window's proportions at the rounded width: an inner area of 7200.4 by
    // 3600 twips gives width 7200 and height 7200 * 3600 / 7200.4, about 3599.8. A zero width
    // skips the division and gives height 0.
    const double height = innerWidthTwips() > 0 ? width * innerHeightTwips() / innerWidthTwips() : 0;
    const Trends::TrendWorkbook book =
        Trends::BuildTrendWorkbook(trend, [this, width, height](quint8 measure) {
            if (width <= 0 || height <= 0)
                return QImage();
            typeGrafic = measure;
            // The image is read from the copy picture after it is sized and drawn into with
            // Desenare(1).
            copyPicture().setSize(width, height);
            Desenare(1);
            return copyPicture().Image();
        });

    // The shown measure comes back before the redraw, so the window shows what it showed before
    // the export.
    typeGrafic = shown;
    Desenare(0);
    QGuiApplication::restoreOverrideCursor();

    // The hand-over tells its own failure, naming the book's file.
    std::ignore = modPrint::HandOverDocument(
        SpreadsheetBook, [&book](const QString &path, QString *error) {
            // `book` is captured by reference; it lives until Send2Excel returns, after the
            // hand-over.
            return Trends::SaveTrendWorkbook(book, path, error);
        });
}
