// The manual-entry trend window's cursor, its value labels, keys, mouse, popup and copy.
#include "manualentry/forms/frmMETrend.h"

#include "platform/windows/command_bar.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "trends/trend_caption.h"

#include <QClipboard>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace {
namespace meTrendCursor {

// Gap in twips between a marker and its label.
constexpr double LabelGap = 100;

// A widget's place and size within its parent, converted from pixels to twips.
QRectF twipsRect(const QWidget *widget)
{
    return {Twips::fromPixelsX(widget->x()), Twips::fromPixelsY(widget->y()),
            Twips::fromPixelsX(widget->width()), Twips::fromPixelsY(widget->height())};
}

} // namespace meTrendCursor
} // namespace

using namespace meTrendCursor;

// Three lines: long date, long time, then the value in the format of the last drawing and the
// unit. `index` must be a valid value index.
QString frmMETrend::labelText(int index) const
{
    const modManualEntry::MEValueRecord &value = trend.values[index];
    return VB::formatDate(value.MeasDate, QStringLiteral("Long Date")) + QStringLiteral("\r\n")
           + VB::formatDate(value.MeasDate, QStringLiteral("Long Time")) + QStringLiteral("\r\n")
           + VB::format(value.Value, valueFormat) + QLatin1Char(' ') + trend.UnitStr;
}

// By default the label sits 100 twips right of and below the marker, then is pushed back inside.
// Example: PlotWidth 9000, marker right 8500, label width 1200: left 8600 overflows, so left
// becomes 7800.
void frmMETrend::showLabelBeside(QLabel *marker, int index, std::optional<double> top)
{
    lblCursor->setText(labelText(index));
    lblCursor->adjustSize();
    const QRectF m = twipsRect(marker);
    const QRectF label = twipsRect(lblCursor);
    double left = m.right() + LabelGap;
    double labelTop = top.value_or(m.bottom() + LabelGap);
    // The label stays inside the plot's width and height, measured from the picture's corner.
    if (labelTop + label.height() >= geometry.PlotHeight)
        labelTop = geometry.PlotHeight - label.height();
    if (left + label.width() >= geometry.PlotWidth)
        left = geometry.PlotWidth - label.width();
    lblCursor->move(Twips::pixelsX(left), Twips::pixelsY(labelTop));
    lblCursor->show();
    lblCursor->raise();
}

void frmMETrend::PutCursor(int index)
{
    // The index is kept even when it is out of range, so the arrow keys count from it.
    cursorIndex = index;
    // A value without a marker (no screen drawing yet) hides the line like an index outside the
    // values, and the hidden boxes are not filled.
    if (index < 0 || index >= nrRecords || index >= lblBulina.size()) {
        LineCursor->hide();
        return;
    }
    cursorDate = trend.values[index].MeasDate;
    const double x = geometry.x(index);
    // A value whose x falls outside the plot's horizontal bounds hides the line and shows no
    // label.
    if (x >= geometry.LeftMargin && x <= geometry.right()) {
        const int lineWidth = 2;
        // A 2-pixel line centred on x, from the plot's top margin down to its bottom.
        LineCursor->setGeometry(Twips::pixelsX(x) - lineWidth / 2, Twips::pixelsY(geometry.TopMargin), lineWidth,
                                Twips::pixelsY(geometry.bottom()) - Twips::pixelsY(geometry.TopMargin));
        LineCursor->show();
        LineCursor->raise();

        // A value outside the plot keeps its label at the plot's edge.
        QLabel *marker = lblBulina[index];
        // Half the 120-twip marker side is added, giving the marker's centre.
        const double centre = twipsRect(marker).top() + 60;
        std::optional<double> top;
        // Example: TopMargin 300 and PlotHeight 2000 give a band from 300 to 2300; a centre of
        // 2600 is off scale, so the label's top is asked for at 2300.
        cursorOffScale = centre < geometry.TopMargin || centre > geometry.TopMargin + geometry.PlotHeight;
        if (centre < geometry.TopMargin)
            top = geometry.TopMargin;
        else if (centre > geometry.TopMargin + geometry.PlotHeight)
            top = geometry.TopMargin + geometry.PlotHeight;
        showLabelBeside(marker, index, top);
        // The notepad follows the cursor's date.
        Refresh_Notepad();
    } else {
        LineCursor->hide();
    }
    fillHiddenBoxes(index);
}

double frmMETrend::CursorDate()
{
    // Written as a negated comparison so that a NaN is also replaced by NoCursorDate; the field
    // itself is changed.
    if (!(cursorDate > TrendCursor::EarliestCursorDate))
        cursorDate = TrendCursor::NoCursorDate;
    return cursorDate;
}

void frmMETrend::setCursorDate(double date)
{
    cursorDate = date;
    std::vector<double> dates;
    // The dates keep the values' order, so the index found is a value index.
    for (int i = 0; i < nrRecords; ++i)
        dates.push_back(trend.values[i].MeasDate);
    PutCursor(METrendPlot::NearestIndex(dates, date));
}

void frmMETrend::clickPlot(double xTwips, double yTwips)
{
    // Clicks above or below the plot, or with no values, leave the cursor and the remembered click
    // as they were.
    if (nrRecords == 0 || yTwips < geometry.TopMargin || yTwips > geometry.bottom())
        return;
    lastClick = QPointF(xTwips, yTwips);
    PutCursor(geometry.indexAt(xTwips));
}

bool frmMETrend::previewKey(QKeyEvent *event)
{
    // Left goes to the older neighbour and Right to the newer, stopping at the ends: with 5 values
    // at index 4, Left stays on 4.
    if (event->key() == Qt::Key_Left)
        PutCursor(std::min(cursorIndex + 1, nrRecords - 1));
    else if (event->key() == Qt::Key_Right)
        PutCursor(std::max(cursorIndex - 1, 0));
    else
        return false;
    return true;
}

void frmMETrend::keyPressEvent(QKeyEvent *event)
{
    if (!previewKey(event))
        QWidget::keyPressEvent(event);
}

// Only mouse presses, moves and releases are handled here; other events pass on.
bool frmMETrend::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == picDraw) {
        // A release on the picture is left to it.
        if (type == QEvent::MouseButtonRelease)
            return false;
        const double x = Twips::fromPixelsX(mouse->position().x());
        const double y = Twips::fromPixelsY(mouse->position().y());
        if (type == QEvent::MouseButtonPress)
            setFocus();
        // Only the left button alone moves the cursor, on a press and on each move while it is
        // held.
        if (mouse->buttons() == Qt::LeftButton)
            clickPlot(x, y);
        // Over the plot the label stays only for a value whose marker lies outside it.
        lblCursor->setVisible(cursorOffScale && LineCursor->isVisible());
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton)
            ShowPopup();
        return false;
    }
    // Only labels in lblBulina count as markers; other watched objects pass on.
    auto *marker = qobject_cast<QLabel *>(watched);
    if (!marker || !lblBulina.contains(marker))
        return QWidget::eventFilter(watched, event);
    const int index = marker->property("index").toInt();
    const QPoint global = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        setFocus();
        PutCursor(index);
        if (mouse->button() == Qt::LeftButton)
            markerDragBegin(marker, global);
        // The press is consumed, so the picture beneath does not move the cursor again.
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        markerDragEnd();
        return true;
    }
    if (globals().HiddenEditMode)
        markerDragMove(marker, global);
    else
        showLabelBeside(marker, index);
    // The move is the marker's: passed on to the plot, it would take the label away again.
    return true;
}

void frmMETrend::Refresh_Notepad()
{
    if (nrRecords != 0)
        modGeneral::SetNotepadMachine(machineId, CursorDate());
}

void frmMETrend::ShowPopup()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    const QString level = Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Trend"),
                                               QStringLiteral("LevelSincro"), QStringLiteral("0"));
    // The link level is read from the settings as a number (default 0) and rounded half to even.
    globals().LinkLevel = std::uint8_t(VB::roundHalfEven(VB::val(level)));
    // The window is activated and the level read even without a main window, but no popup shows
    // then.
    if (!m_mainWindow)
        return;
    CommandBar &bar = m_mainWindow->commandBar();
    if (CommandTool *tool = bar.tool(QStringLiteral("butTAlarmLimits"))) {
        tool->setChecked(showAlarm);
        // The alarm-limit tool can only be used when the point has limits.
        tool->setEnabled(HasLimits());
    }
    if (CommandTool *tool = bar.tool(QStringLiteral("butTGrid"))) {
        tool->setChecked(showGrid);
        tool->setEnabled(true);
    }
    for (const char *name : {"butTCopy", "butTShowNotepad", "butTShowPicture", "butTColor", "butTReport"})
        if (CommandTool *tool = bar.tool(QString::fromLatin1(name)))
            tool->setEnabled(true);
    // Graph type and cursor synchronisation belong to the trend windows of measurements.
    if (CommandTool *tool = bar.tool(QStringLiteral("butTAparence")))
        tool->setEnabled(false);
    bar.ShowPopup(QStringLiteral("popTrend"), QCursor::pos());
}

void frmMETrend::Copy2Clip()
{
    // The copy is drawn at the window's size with its markers painted in, then put on the
    // clipboard as an image.
    if (nrRecords == 0)
        return;
    copyPicture().setSize(innerWidthTwips(), innerHeightTwips());
    DrawGraph(1);
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setImage(copyPicture().Image());
    }
}
