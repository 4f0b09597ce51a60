// The trend window's plots on the screen or the copy, its marker controls, the cursor and
// the spectrum-lines table.
#include "trends/forms/frmTrend.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_color.h"
#include "trends/trend_caption.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <algorithm>
#include <utility>

namespace {

constexpr std::uint8_t OnScreen = 0;

void moveTwips(QWidget *widget, double left, double top)
{
    widget->move(Twips::pixelsX(left), Twips::pixelsY(top));
}

} // namespace

void frmTrend::DrawRMS(std::uint8_t mode) { drawPlot(TrendPlot::Overall, mode); }
void frmTrend::DrawBC(std::uint8_t mode) { drawPlot(TrendPlot::BearingCondition, mode); }
void frmTrend::DrawENV(std::uint8_t mode) { drawPlot(TrendPlot::Envelope, mode); }

void frmTrend::removeMarkers()
{
    // A redraw may start inside a marker's own event (a release that ends a drag, a click
    // that synchronises): the old markers go when that event is over.
    for (QLabel *marker : std::as_const(lblRMSVal)) {
        marker->hide();
        marker->removeEventFilter(this);
        marker->deleteLater();
    }
    lblRMSVal.clear();
    // The tooltip belongs to a marker that is gone.
    if (lblCursor)
        lblCursor->hide();
}

void frmTrend::drawPlot(std::uint8_t measure, std::uint8_t mode)
{
    const bool onScreen = mode == OnScreen;
    if (onScreen) {
        RefreshCaption();
        DrawTarget = &picTrend->picture();
        const double toolbarHeight = Toolbar1->height() * Twips::perPixelY();
        picTrend->Move(0, toolbarHeight, innerWidthTwips(), innerHeightTwips() - toolbarHeight);
    } else {
        DrawTarget = picCopy2Clip.get();
    }
    PictureBox &box = *DrawTarget;
    box.setFont(TrendPlot::PlotFont());
    box.Cls();
    if (onScreen) {
        for (int i = 0; i <= 10; ++i) {
            txtA[size_t(i)]->hide();
            txtF[size_t(i)]->hide();
        }
        removeMarkers();
        imgBaseline->hide();
    }

    const TrendPlot::PlotInput input = [&] {
        TrendPlot::PlotInput in = state.plotInput(measure, metricUnits);
        in.showAlarm = showAlarm;
        in.showGrid = showGrid;
        in.colours = {colorTrendRMS, colorTrendBack, colorAxisBack, colorAxisFont, colorGrid};
        in.firstDotWidth = TrendDrawWidth;
        in.lineWidth = globals().TrendOverallLineWidth;
        return in;
    }();
    if (input.points.empty()) {
        if (onScreen)
            picTrend->hide();
        return;
    }

    const TrendPlot::PlotResult result = TrendPlot::Draw(box, input, TrendPlot::PictureTextMetrics(box));
    geometry = result.geometry;
    alarmLimitsSet = result.alarmLimitsSet;
    rangeFixed = result.rangeFixed;
    rangeCaption = result.automaticRangeText;
    if (onScreen)
        layoutMarkers(result);

    if (onScreen) {
        picTrend->show();
        picTrend->update();
    }
    PutCursor(*state.measure(measure).cursorIndex);
    if (onScreen) {
        Option1[0]->setVisible(measure == TrendPlot::Overall);
        Option1[1]->setVisible(measure == TrendPlot::Overall);
    }
}

void frmTrend::layoutMarkers(const TrendPlot::PlotResult &result)
{
    const TrendPlot::Geometry &g = result.geometry;
    lblChRange->setFrameShape(QFrame::NoFrame);
    Twips::place(lblChRange, g.MarginLeft, g.MarginTop, g.PlotWidth, 100);
    lblChRange->show();

    for (const TrendPlot::PlotMarker &m : result.markers) {
        auto *marker = new QLabel(picTrend);
        marker->setProperty("position", m.position);
        marker->installEventFilter(this);
        marker->setMouseTracking(true);
        lblRMSVal.append(marker);
        Twips::place(marker, m.x - TrendPlot::MarkerHalfSize, m.y - TrendPlot::MarkerHalfSize,
                   2 * TrendPlot::MarkerHalfSize, 2 * TrendPlot::MarkerHalfSize);
        marker->setAutoFillBackground(true);
        QPalette palette = marker->palette();
        palette.setColor(QPalette::Window, VB::colorFromValue(m.colour));
        marker->setPalette(palette);
        marker->setVisible(m.inside);
        if (m.baseline) {
            const double baselineWidth = imgBaseline->width() * Twips::perPixelX();
            const double baselineHeight = imgBaseline->height() * Twips::perPixelY();
            moveTwips(imgBaseline, m.x - baselineWidth / 2, g.bottom() - baselineHeight);
            imgBaseline->show();
        }
    }
}

bool frmTrend::eventFilter(QObject *watched, QEvent *event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (isKey && (watched == Option1[0] || watched == Option1[1]) && previewKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (pointerEvent(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void frmTrend::PutCursor(qint32 &position)
{
    const bool onScreen = DrawTarget && DrawTarget == &picTrend->picture();
    const Trends::MeasureView m = trendLoaded ? state.measure(typeGrafic) : Trends::MeasureView{};
    if (m.records) {
        // Records beyond the array are not there to be read, whatever the count says.
        const qint32 count = std::min<qint32>(m.count, qint32(m.records->size()) - 1);
        if (position < 1)
            position = 1;
        if (position >= count)
            position = std::max<qint32>(count, 0);
        *m.cursorIndex = position;
        // An empty series keeps 0 as its cursor and leaves the date and the line alone.
        if (position >= 1) {
            const double x = geometry.x(position);
            if (onScreen) {
                const double bottom = DrawTarget->ScaleHeight() - geometry.MarginBottom;
                const int width = 2;
                LineCursor->setGeometry(Twips::pixelsX(x) - width / 2, Twips::pixelsY(geometry.MarginTop), width,
                                        Twips::pixelsY(bottom) - Twips::pixelsY(geometry.MarginTop));
                LineCursor->show();
                LineCursor->raise();
            } else if (DrawTarget) {
                // Copies and prints carry the cursor drawn into the picture.
                const double bottom = DrawTarget->ScaleHeight() - geometry.MarginBottom;
                DrawTarget->setDrawWidth(2);
                DrawTarget->Line(x, geometry.MarginTop, x, bottom, colorCursor);
                DrawTarget->setDrawWidth(1);
            }
            const TrendRecord &record = (*m.records)[position];
            cursorDate = record.MeasDate;
            cursorDataId = record.DataID;
            if (typeGrafic == TrendPlot::Overall)
                Draw10Lines();
        }
    }

    // An off-screen drawing leaves the hidden-mode boxes as they are.
    if (onScreen) {
        const bool hidden = globals().HiddenEditMode;
        if (hidden) {
            txtPellomarDate->setText(VB::formatDate(cursorDate, QStringLiteral("Short Date")));
            txtPellomarTime->setText(VB::formatDate(cursorDate, QStringLiteral("hh:mm:ss")));
            cmdPellomarSave->setEnabled(false);
        }
        txtPellomarDate->setVisible(hidden);
        txtPellomarTime->setVisible(hidden);
        cmdPellomarSave->setVisible(hidden);
    }
}

void frmTrend::Draw10Lines()
{
    for (int i = 0; i <= 10; ++i) {
        for (QLineEdit *box : {txtA[size_t(i)], txtF[size_t(i)]}) {
            box->hide();
            box->setText(QStringLiteral("0"));
        }
    }
    const TrendRecord *cursorRecord = state.record(TrendPlot::Overall, state.CursorIndexRMS);
    if (!DrawTarget || !cursorRecord)
        return;
    PictureBox &box = *DrawTarget;
    const bool onScreen = DrawTarget == &picTrend->picture();
    const TrendSpectrum::TableLayout layout =
        TrendSpectrum::ComputeLayout(box.ScaleWidth(), box.ScaleHeight(), geometry.MarginTop, geometry.MarginBottom);
    if (onScreen) {
        const QColor back = VB::colorFromValue(colorAxisBack), text = VB::colorFromValue(colorAxisFont);
        for (int i = 0; i < 2; ++i) {
            moveTwips(Option1[size_t(i)], i == 0 ? layout.left + 100 : layout.column1, layout.optionTop);
            QPalette palette = Option1[size_t(i)]->palette();
            palette.setColor(QPalette::Window, back);
            palette.setColor(QPalette::WindowText, text);
            Option1[size_t(i)]->setAutoFillBackground(true);
            Option1[size_t(i)]->setPalette(palette);
        }
    }

    const TrendRecord &record = *cursorRecord;
    TrendSpectrum::TableInput input;
    input.measDate = record.MeasDate;
    input.total = record.Value;
    input.rangeRMS = state.RangeRMS;
    input.unitName = state.data.UnitName;
    input.detectorName = state.data.DetectorName;
    input.unitTextHz = globals().UnitTextHz;
    input.unitTextRPM = globals().UnitTextRPM;
    input.alarmUnit = state.data.AlarmUnit;
    input.alarmAverage = state.data.AlarmAverage;
    input.metric = metricUnits;
    input.spectrum = source->ReadSpectrum(record.DataID);
    input.trendBack = colorTrendBack;
    input.axisBack = colorAxisBack;
    input.axisFont = colorAxisFont;
    input.cursor = colorCursor;
    table = TrendSpectrum::DrawTable(box, input, geometry.MarginTop, geometry.MarginBottom,
                                     TrendPlot::PictureTextMetrics(box));

    if (globals().HiddenEditMode && table.hasRows) {
        for (int k = 1; k <= TrendSpectrum::TableRows; ++k) {
            const double y = table.rowTop[size_t(k - 1)];
            moveTwips(txtA[size_t(k)], table.left + 100, y);
            txtA[size_t(k)]->setText(table.rows[size_t(k - 1)].amplitude);
            txtA[size_t(k)]->show();
            moveTwips(txtF[size_t(k)], table.column1 + 300, y);
            txtF[size_t(k)]->setText(table.rows[size_t(k - 1)].frequency);
            txtF[size_t(k)]->show();
        }
    }
    if (onScreen)
        picTrend->update();
}

void frmTrend::SpectrumGetOrderValori(int noRows, std::vector<float> &inLista, float inLbanda,
                                      quint8 inTipUnit, quint8 inTipAverage,
                                      std::vector<float> &lineFrequency, std::vector<float> &lineValue)
{
    TrendSpectrum::SpectrumGetOrderValori(noRows, inLista, inLbanda, inTipUnit, inTipAverage, lineFrequency,
                                          lineValue);
}
