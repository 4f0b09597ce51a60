// The trend window's answers to the pointer: a click into the plot places the cursor, the right
// button opens the popup, hovering a marker shows its tooltip, a click on a marker puts the
// cursor on it, a drag on the range strip proposes and applies a new Y range, and a double-click
// toggles the window between maximised and normal and makes the range automatic again.
#include "trends/forms/frmTrend.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shared/units.h"
#include "trends/trend_plot_pointer.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace TrendPointerForm {

QPointF toTwips(const QPointF &pixels)
{
    return {pixels.x() * Twips::perPixelX(), pixels.y() * Twips::perPixelY()};
}

double widthTwips(const QWidget *widget) { return widget->width() * Twips::perPixelX(); }
double heightTwips(const QWidget *widget) { return widget->height() * Twips::perPixelY(); }

} // namespace TrendPointerForm

void frmTrend::buildPointerControls()
{
    picTrend->setMouseTracking(true);
    picTrend->installEventFilter(this);
    lblChRange->installEventFilter(this);

    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(7.5);

    // The marker tooltip: sized to its text, bordered, centred, in the tooltip colours.
    lblCursor = new QLabel(picTrend);
    lblCursor->setObjectName(QStringLiteral("lblCursor"));
    lblCursor->setFont(small);
    lblCursor->setAlignment(Qt::AlignCenter);
    lblCursor->setFrameShape(QFrame::Box);
    lblCursor->setTextFormat(Qt::PlainText);
    lblCursor->setAutoFillBackground(true);
    QPalette tip = lblCursor->palette();
    tip.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, palette().color(QPalette::ToolTipText));
    lblCursor->setPalette(tip);
    // The pointer passing over the tooltip is over the plot.
    lblCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblCursor->hide();

    // The guide line and the proposed range of a range drag.
    lineSplitter = new QFrame(picTrend);
    lineSplitter->setObjectName(QStringLiteral("lineSplitter"));
    lineSplitter->setStyleSheet(QStringLiteral("background-color: #808080;"));
    lineSplitter->setAttribute(Qt::WA_TransparentForMouseEvents);
    lineSplitter->hide();
    lblSplitter = new QLabel(picTrend);
    lblSplitter->setObjectName(QStringLiteral("lblSplitter"));
    lblSplitter->setFont(small);
    lblSplitter->setFrameShape(QFrame::Box);
    lblSplitter->setTextFormat(Qt::PlainText);
    lblSplitter->setAutoFillBackground(true);
    lblSplitter->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblSplitter->hide();
}

bool frmTrend::pointerEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel && watched == picTrend && !tableScroll->isHidden()) {
        // The wheel over the lines table scrolls its rows.
        const QPointF at = TrendPointerForm::toTwips(static_cast<QWheelEvent *>(event)->position());
        if (at.x() >= table.left && at.x() <= table.right && at.y() >= table.frameTop && at.y() <= table.frameBottom) {
            QCoreApplication::sendEvent(tableScroll, event);
            return true;
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);

    if (watched == picTrend) {
        switch (type) {
        case QEvent::MouseButtonPress: picTrend_MouseDown(mouse->button(), mouse->position()); return true;
        case QEvent::MouseMove: picTrend_MouseMove(); return false;
        case QEvent::MouseButtonDblClick: picTrend_DblClick(); return true;
        default: return false;
        }
    }

    if (watched == lblChRange) {
        // The strip's events stay with the strip: they neither place the cursor nor hide the tooltip.
        const QPointF at = TrendPointerForm::toTwips(mouse->position());
        if (type == QEvent::MouseButtonPress)
            lblChRange_MouseDown(at);
        else if (type == QEvent::MouseMove)
            lblChRange_MouseMove(at);
        else if (type == QEvent::MouseButtonRelease)
            lblChRange_MouseUp();
        return true;
    }

    auto *marker = qobject_cast<QLabel *>(watched);
    if (!marker || !lblRMSVal.contains(marker))
        return false;
    // A marker's events stay with the marker; the second press of a double-click is not a press.
    const QPoint global = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress)
        lblRMSVal_MouseDown(marker, mouse->button(), global);
    else if (type == QEvent::MouseMove)
        lblRMSVal_MouseMove(marker, global);
    else if (type == QEvent::MouseButtonRelease)
        lblRMSVal_MouseUp(marker, mouse->button(), mouse->position());
    return true;
}

void frmTrend::picTrend_MouseDown(Qt::MouseButton button, const QPointF &at)
{
    if (button == Qt::LeftButton) {
        qint32 position = TrendPointer::ClickPosition(TrendPointerForm::toTwips(at).x(), geometry);
        PutCursor(position);
        SincroTrends();
        Refresh_Notepad();
    } else if (button == Qt::RightButton) {
        ShowPopup();
    }
}

void frmTrend::picTrend_MouseMove()
{
    // Markers lie over the plot: moving onto one shows the tooltip again.
    lblCursor->hide();
}

void frmTrend::picTrend_DblClick()
{
    zoomWindowState = TrendPointer::NextZoomState(zoomWindowState);
    if (!isQuickView) {
        // In the child area the child window takes the state, on its own the window itself.
        QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (!frame && isWindow())
            frame = this;
        if (frame && zoomWindowState == 2)
            frame->showMaximized();
        else if (frame && zoomWindowState == 0)
            frame->showNormal();
    }

    const Trends::MeasureView m = state.measure(typeGrafic);
    if (!m.range)
        return;
    const TrendData &data = state.data;
    const float largest = typeGrafic == TrendPlot::Overall            ? data.OverallMax
                          : typeGrafic == TrendPlot::BearingCondition ? data.BCMax
                                                                      : data.EnvelopeMax;
    const float automatic = ModShare::RoundScaleMax(largest, shownUnit(), &rangeCaption);
    if (automatic != *m.range) {
        *m.range = automatic;
        Desenare(0);
    }
}

QString frmTrend::shownUnit() const
{
    switch (typeGrafic) {
    case TrendPlot::Overall: return state.data.UnitName;
    case TrendPlot::BearingCondition: return QStringLiteral("g");
    case TrendPlot::Envelope: return globals().UnitTextEnvelope;
    default: return {};
    }
}

void frmTrend::lblRMSVal_MouseDown(QLabel *marker, Qt::MouseButton button, const QPoint &globalPos)
{
    pressedMarker = marker;
    if (button == Qt::RightButton) {
        if (!globals().HiddenEditMode)
            ShowPopup();
    } else if (button == Qt::LeftButton && globals().HiddenEditMode) {
        // The drag's start also puts the cursor on the marker's measurement.
        markerDragBegin(marker, globalPos);
    }
}

void frmTrend::lblRMSVal_MouseMove(QLabel *marker, const QPoint &globalPos)
{
    if (globals().HiddenEditMode) {
        markerDragMove(marker, globalPos);
        return;
    }
    const qint32 position = marker->property("position").toInt();
    if (const TrendRecord *record = state.record(typeGrafic, position)) {
        const QString text = TrendPointer::MarkerTipText(typeGrafic, record->MeasDate, record->Value, GetRangeY(),
                                                         shownUnit(), record->Baseline);
        if (!text.isEmpty()) {
            lblCursor->setText(text);
            lblCursor->adjustSize();
        }
    }
    using namespace TrendPointerForm;
    const TrendPointer::TipPlace place = TrendPointer::PlaceMarkerTip(
        marker->x() * Twips::perPixelX(), marker->y() * Twips::perPixelY(), widthTwips(marker),
        heightTwips(marker), widthTwips(lblCursor), heightTwips(lblCursor), geometry);
    lblCursor->move(Twips::pixelsX(place.left), Twips::pixelsY(place.top));
    lblCursor->show();
    lblCursor->raise();
}

void frmTrend::lblRMSVal_MouseUp(QLabel *marker, Qt::MouseButton button, const QPointF &at)
{
    // A click is a left press and release on the same marker, in either mode.
    const bool click = button == Qt::LeftButton && pressedMarker == marker && marker->rect().contains(at.toPoint());
    pressedMarker = nullptr;
    if (button == Qt::LeftButton && globals().HiddenEditMode)
        markerDragEnd(marker);
    if (click)
        lblRMSVal_Click(marker);
}

void frmTrend::lblRMSVal_Click(QLabel *marker)
{
    qint32 position = marker->property("position").toInt();
    PutCursor(position);
    SincroTrends();
    Refresh_Notepad();
}

void frmTrend::lblChRange_MouseDown(const QPointF &at)
{
    rangeDragging = true;
    QString caption;
    rangeDragValue = ModShare::RoundScaleMax(GetRangeY(), shownUnit(), &caption);
    lblSplitter->setText(caption);
    lblSplitter->adjustSize();
    placeRangeGuide(at);
    lineSplitter->show();
    lineSplitter->raise();
    lblSplitter->show();
    lblSplitter->raise();
    rangeDragStartY = at.y();
}

void frmTrend::lblChRange_MouseMove(const QPointF &at)
{
    if (!rangeDragging)
        return;
    const auto dragged = TrendPointer::DraggedRange(GetRangeY(), at.y() - rangeDragStartY, geometry);
    if (!dragged)
        return;
    if (typeGrafic >= TrendPlot::Overall && typeGrafic <= TrendPlot::Envelope) {
        QString caption;
        rangeDragValue = ModShare::RoundScaleMax(*dragged, shownUnit(), &caption);
        lblSplitter->setText(caption);
        lblSplitter->adjustSize();
    }
    placeRangeGuide(at);
}

void frmTrend::lblChRange_MouseUp()
{
    if (!rangeDragging)
        return;
    lineSplitter->hide();
    lblSplitter->hide();
    rangeDragging = false;
    rangeFixed = true;
    if (GetRangeY() != rangeDragValue) {
        setGetRangeY(rangeDragValue);
        Desenare(0);
    }
}

void frmTrend::placeRangeGuide(const QPointF &atTwips)
{
    using namespace TrendPointerForm;
    const TrendPointer::RangeGuide guide = TrendPointer::PlaceRangeGuide(
        atTwips.x(), atTwips.y(), widthTwips(lblSplitter), heightTwips(lblSplitter), widthTwips(picTrend),
        heightTwips(picTrend), geometry);
    const int lineWidth = 3;
    const int left = Twips::pixelsX(guide.lineLeft);
    lineSplitter->setGeometry(left, Twips::pixelsY(guide.lineY) - lineWidth / 2,
                              std::max(Twips::pixelsX(guide.lineRight) - left, 1), lineWidth);
    lblSplitter->move(Twips::pixelsX(guide.labelLeft), Twips::pixelsY(guide.labelTop));
}
