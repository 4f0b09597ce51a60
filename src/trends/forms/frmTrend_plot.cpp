// The trend window's plots on the screen or the copy, its marker controls, the cursor and
// the spectrum-lines table.
#include "trends/forms/frmTrend.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/twips.h"
#include "platform/sql/lock_wait.h"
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
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <algorithm>
#include <cmath>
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
    if (onScreen)
        RefreshCaption();
    DrawTarget = onScreen ? &picTrend->picture() : picCopy2Clip.get();
    PictureBox &box = *DrawTarget;
    box.setFont(TrendPlot::PlotFont());
    const TrendPlot::PictureTextMetrics metrics(box);
    const TrendPlot::PlotInput input = [&] {
        TrendPlot::PlotInput in = state.plotInput(measure, metricUnits);
        in.showAlarm = showAlarm;
        in.showGrid = showGrid;
        in.colours = {colorTrendRMS, colorTrendBack, colorAxisBack, colorAxisFont, colorGrid};
        in.firstDotWidth = TrendDrawWidth;
        in.lineWidth = globals().TrendOverallLineWidth;
        return in;
    }();
    const TrendPlot::SurfaceSize smallest = TrendPlot::SmallestSurface(metrics);
    if (onScreen) {
        // The plot fills the window under the toolbar and the hidden-mode strip where it has
        // room for it.
        layOutParts(!input.points.empty(), QSize(int(std::ceil(smallest.width / Twips::perPixelX())),
                                                 int(std::ceil(smallest.height / Twips::perPixelY()))));
    }
    box.Cls();
    if (onScreen) {
        // Only the overall plot has a lines table to say that its spectrum was not read.
        spectrumLocked = false;
        watchForReadAgain();
        for (int i = 0; i <= 10; ++i) {
            txtA[size_t(i)]->hide();
            txtF[size_t(i)]->hide();
        }
        // The lines table, its scroll bar and its boxes show with the overall plot only.
        tableScroll->hide();
        removeMarkers();
        imgBaseline->hide();
    }

    // Without measurements the window says "No data"; too small for their plot, it says that
    // (paintEvent), and a copy of it stays blank.
    const bool fits = onScreen ? parts.plotShown
                               : box.ScaleWidth() >= smallest.width && box.ScaleHeight() >= smallest.height;
    if (input.points.empty() || !fits) {
        if (onScreen)
            picTrend->hide();
        return;
    }

    const TrendPlot::PlotResult result = TrendPlot::Draw(box, input, metrics);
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
        // The frequency unit belongs to the lines table, which a narrow overall plot leaves out.
        Option1[0]->setVisible(geometry.linesTable);
        Option1[1]->setVisible(geometry.linesTable);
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
            // The boxes show the date of the measurement under the cursor, none without one.
            const bool read = measurementUnderCursor() != nullptr;
            txtPellomarDate->setText(read ? VB::formatDate(cursorDate, QStringLiteral("Short Date")) : QString());
            txtPellomarTime->setText(read ? VB::formatDate(cursorDate, QStringLiteral("hh:mm:ss")) : QString());
            cmdPellomarSave->setEnabled(false);
            enableMeasurementEditing();
        }
        txtPellomarDate->setVisible(hidden);
        txtPellomarTime->setVisible(hidden);
        cmdPellomarSave->setVisible(hidden);
    }
}

void frmTrend::Draw10Lines()
{
    spectrumLocked = false;
    const auto watch = qScopeGuard([this] { watchForReadAgain(); });
    for (int i = 0; i <= 10; ++i) {
        for (QLineEdit *box : {txtA[size_t(i)], txtF[size_t(i)]}) {
            box->hide();
            box->setText(QStringLiteral("0"));
        }
    }
    lineBoxesFilled = false;
    const TrendRecord *cursorRecord = state.record(TrendPlot::Overall, state.CursorIndexRMS);
    if (!DrawTarget || !cursorRecord || !geometry.linesTable)
        return;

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
    // A spectrum the lock refused is asked for again by the next drawing or the user's next
    // click or key in the window, not by the rest of the action that met the lock (the release
    // of the key that moved the cursor here), which would only be refused again.
    const bool known = cursorSpectrum && cursorSpectrum->dataId == record.DataID
                       && (!cursorSpectrum->locked || !LockWait::WaitAllowed());
    if (!known) {
        std::optional<TrendSpectrum::StoredSpectrum> spectrum = source->ReadSpectrum(record.DataID);
        // A read that met another program's lock says nothing of the measurement: the table
        // says so.
        const bool locked = !spectrum && source->lastReadLocked();
        cursorSpectrum = CursorSpectrum{record.DataID, spectrum, locked};
        input.spectrum = std::move(spectrum);
    } else {
        input.spectrum = cursorSpectrum->spectrum;
    }
    spectrumLocked = cursorSpectrum->locked;
    input.spectrumLocked = spectrumLocked;
    input.trendBack = colorTrendBack;
    input.axisBack = colorAxisBack;
    input.axisFont = colorAxisFont;
    input.cursor = colorCursor;
    tableInput = input;
    drawLinesTable(true);
}

void frmTrend::drawLinesTable(bool fillBoxes)
{
    PictureBox &box = *DrawTarget;
    const bool onScreen = DrawTarget == &picTrend->picture();
    table = TrendSpectrum::DrawTable(box, tableInput, geometry.MarginTop, geometry.MarginBottom,
                                     TrendPlot::PictureTextMetrics(box), tableScrollValue);
    if (onScreen) {
        const QColor back = VB::colorFromValue(colorAxisBack), text = VB::colorFromValue(colorAxisFont);
        for (int i = 0; i < 2; ++i) {
            moveTwips(Option1[size_t(i)], i == 0 ? table.left + 100 : table.column1, table.optionTop);
            QPalette palette = Option1[size_t(i)]->palette();
            palette.setColor(QPalette::Window, back);
            palette.setColor(QPalette::WindowText, text);
            Option1[size_t(i)]->setAutoFillBackground(true);
            Option1[size_t(i)]->setPalette(palette);
        }
        placeTableScrollBar();
    }

    // In the hidden mode the rows' boxes take the rows' texts and stand on the rows that show;
    // a row scrolled away keeps its box, hidden, with what it holds.
    if (globals().HiddenEditMode && table.hasRows) {
        for (int k = 1; k <= TrendSpectrum::TableRows; ++k) {
            QLineEdit *amplitude = txtA[size_t(k)], *frequency = txtF[size_t(k)];
            if (fillBoxes) {
                amplitude->setText(table.rows[size_t(k - 1)].amplitude);
                frequency->setText(table.rows[size_t(k - 1)].frequency);
            }
            const std::optional<double> y = table.rowTop(k - 1);
            if (y) {
                moveTwips(amplitude, table.left + 100, *y);
                moveTwips(frequency, table.column1 + 300, *y);
            }
            amplitude->setVisible(y.has_value());
            frequency->setVisible(y.has_value());
        }
        lineBoxesFilled = lineBoxesFilled || fillBoxes;
    }
    if (onScreen)
        picTrend->update();
}

void frmTrend::placeTableScrollBar()
{
    // Right of the table's frame, beside the parts that scroll.
    const QSignalBlocker quiet(tableScroll);
    tableScroll->setRange(0, table.scrollMaximum);
    tableScroll->setValue(table.scrollValue);
    tableScrollValue = table.scrollValue;
    const int left = Twips::pixelsX(table.right) + 1;
    const int top = Twips::pixelsY(table.scrollTop);
    tableScroll->setGeometry(left, top, tableScroll->sizeHint().width(), Twips::pixelsY(table.frameBottom) - top);
    tableScroll->setVisible(table.scrolls);
}

void frmTrend::scrollTable(int value)
{
    if (!DrawTarget || DrawTarget != &picTrend->picture() || !geometry.linesTable || !table.scrolls)
        return;
    tableScrollValue = value;
    drawLinesTable(false);
}

void frmTrend::SpectrumGetOrderValori(int noRows, std::vector<float> &inLista, float inLbanda,
                                      quint8 inTipUnit, quint8 inTipAverage,
                                      std::vector<float> &lineFrequency, std::vector<float> &lineValue)
{
    TrendSpectrum::SpectrumGetOrderValori(noRows, inLista, inLbanda, inTipUnit, inTipAverage, lineFrequency,
                                          lineValue);
}
