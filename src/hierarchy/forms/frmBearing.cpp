/*
 * Shows a bearing-condition chart in a dialog, with the value in g up the side and shaft speed in
 * RPM along the bottom, on which the user drags the danger and warning limit lines and the
 * shaft-speed line. GraphG rebuilds the scale from the surface size and places every line and
 * label. drawChart then paints the axes, ticks and reference lines into a cached image, and the
 * Surface paints that image with the limit, current and speed lines over it. Mouse events on the
 * Surface go to pressed, moved and released: pressed picks a line, moved drags it and keeps the
 * two limit names apart, and released settles the lines and writes rounded values back into Dang
 * and War. The arrow keys step the speed line through the event filter, and done stores the
 * window's place in twips for the next opening.
 */
#include "hierarchy/forms/frmBearing.h"

#include "hierarchy/bearing_chart_labels.h"
#include "hierarchy/chart_window_place.h"
#include "hierarchy/forms/chart_window_origin.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/twips.h"
#include "shared/translation.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

using ModShare::TranslateMessage;

namespace bearingWindow {

// The constructor reads the window's place under this key and done saves it there, so both must
// use the same key.
const QString PlaceKey = QStringLiteral("frmBearingAlarm");
// The place and size when none is stored, in twips; the least size the window takes.
constexpr ChartPlace::Place DefaultPlace{0, 0, 3648, 2436};
// Converted to pixels in the constructor as the dialog's minimum size.
constexpr double LeastWidth = 6000;
constexpr double LeastHeight = 4000;

// A limit's name, its value and its dashed line share one colour, so the user can tell which label
// belongs to which line.
const QColor DangerColour(255, 0, 0);
const QColor WarningColour(255, 192, 128);
const QColor ValueColour(128, 128, 255);
const QColor SpeedColour(0, 0, 255);
const QColor Grey(128, 128, 128);

QFont arial(double points, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Gives two decimals, so 1.5 shows as "1.50"; every value label, tick value and limit text on the
// chart goes through it.
QString twoDecimals(double value) { return VB::format(value, QStringLiteral("0.00")); }

// Rounds halves upward: 2.5 gives 3, but -2.5 gives -2, because floor(-2.0) is -2.
int whole(double pixels) { return int(std::floor(pixels + 0.5)); }

// adjustSize makes the label's size fit the new text, because callers position labels by their
// height and width right after setting the text.
void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

// The label is a child of the surface, so its position is in chart pixels. An opaque label fills a
// white background that hides the lines and drawing beneath it; Label1 is the only one created
// transparent.
QLabel *overlayLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &colour,
                     bool opaque)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Window, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(opaque);
    setLabelText(label, text);
    return label;
}

// Text with its top-left corner, its top centre or its right end at a point; the box it took.
enum class Anchor { TopLeft, TopCentre, RightCentre };
// y is always the top of the box, so callers that want text centred on a row subtract half the
// line height themselves. For example, a text 30 pixels wide with RightCentre at x 40 spans x 10
// to 40.
QRectF drawText(QPainter &painter, const QString &text, double x, double y, Anchor anchor)
{
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    QRectF box(x, y, width, height);
    if (anchor == Anchor::TopCentre)
        box.moveLeft(x - width / 2.0);
    else if (anchor == Anchor::RightCentre)
        box.moveLeft(x - width);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    return box;
}

} // namespace bearingWindow


// The chart surface: the drawing of the last redraw with the lines over it; the mouse goes to
// the window.
class frmBearing::Surface : public QWidget {
public:
    // Created without a parent; the constructor's layout makes it a child of the frame. Mouse
    // tracking lets moves without a button reach moved, which sets the cursor for whatever a press
    // would pick.
    explicit Surface(frmBearing &window) : QWidget(nullptr), window(window)
    {
        setObjectName(QStringLiteral("Picture1"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent fills the whole rectangle first, so Qt need not clear it.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // The cached image holds everything except the four lines. A repaint alone is therefore enough
    // to move the speed line, which is why stepSpeedLine only calls update. Danger is drawn last,
    // so where lines meet it is the one that shows.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(0, 0, window.image);
        const BearingChart::Scale &s = window.scale;
        const auto across = [&](const BearingChart::Line &line, const QColor &colour) {
            if (!line.shown)
                return;
            painter.setPen(QPen(colour, 2, Qt::DashLine));
            painter.drawLine(QPointF(BearingChart::LimitLineLeft, line.at), QPointF(s.width - BearingChart::RightMargin, line.at));
        };
        across(window.current, bearingWindow::ValueColour);
        across(window.warning, bearingWindow::WarningColour);
        across(window.danger, bearingWindow::DangerColour);
        if (window.speed.shown) {
            painter.setPen(QPen(bearingWindow::SpeedColour, 2, Qt::SolidLine));
            painter.drawLine(QPointF(window.speed.at, s.plotBottom), QPointF(window.speed.at, BearingChart::TopLine));
        }
    }
    // The dialog's own resizeEvent also calls GraphG, so a resize can rebuild the chart twice.
    void resizeEvent(QResizeEvent *) override { window.GraphG(); }
    void mousePressEvent(QMouseEvent *event) override { window.pressed(event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        window.moved(event->position(), event->buttons());
    }
    void mouseReleaseEvent(QMouseEvent *) override { window.released(); }

private:
    frmBearing &window;
};

// Builds the surface inside a sunken frame, then creates the overlay labels. Finally it places the
// window from its stored place, or from the defaults when none is stored.
frmBearing::frmBearing(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmBearing"));
    setWindowTitle(TranslateMessage(QStringLiteral("Bearing Condition"), 170));

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(2);
    surface = new Surface(*this);
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(0, 0, 0, 0);
    inFrame->addWidget(surface);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame, 1);

    // Label1 is the shaft-speed caption; its "#" text is replaced by showSpeedCaption before
    // GraphG shows it.
    Label1 = bearingWindow::overlayLabel(surface, QStringLiteral("#"), bearingWindow::arial(10.5, true),
                          palette().color(QPalette::WindowText), false);
    const QFont limitFont = BearingChart::limitLabelFont();
    Label3 = bearingWindow::overlayLabel(surface, TranslateMessage(QStringLiteral("Danger"), 133),
                          limitFont, bearingWindow::DangerColour, true);
    Label4 = bearingWindow::overlayLabel(surface, TranslateMessage(QStringLiteral("Warning"), 132),
                          limitFont, bearingWindow::WarningColour, true);
    Label5 = bearingWindow::overlayLabel(surface, QStringLiteral("1"), limitFont,
                                         bearingWindow::DangerColour, true);
    Label6 = bearingWindow::overlayLabel(surface, QStringLiteral("2"), limitFont,
                                         bearingWindow::WarningColour, true);
    lblValue = bearingWindow::overlayLabel(surface, QStringLiteral("v"), bearingWindow::arial(9.75, true), bearingWindow::SpeedColour, true);
    // Hidden until GraphG places them on their lines; a limit that is not on the value axis keeps
    // its labels hidden.
    for (QLabel *label : {Label3, Label4, Label5, Label6, lblValue})
        label->hide();
    // Tracking on the limit labels lets eventFilter see plain mouse moves over them, so that it
    // can clear the drag and the cursor.
    for (QLabel *label : {Label3, Label4, Label5, Label6}) {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
    // Filtering the surface lets eventFilter catch the arrow and Escape keys while the surface has
    // the focus.
    for (QWidget *control : std::initializer_list<QWidget *>{surface})
        control->installEventFilter(this);

    // The lines where the window was designed to show them, in pixels.
    speed = {48, true};
    // Both limit lines start hidden; placeLimit shows them only for values on the value axis.
    danger = {148, false};
    warning = {192, false};

    // The least size is kept in twips and converted here, so it follows the screen's pixel
    // density.
    setMinimumSize(Twips::pixelsX(bearingWindow::LeastWidth), Twips::pixelsY(bearingWindow::LeastHeight));
    // With no place stored the window stands at the corner of the main window's child area.
    ChartPlace::Place defaults = bearingWindow::DefaultPlace;
    // Without an owner the defaults stay at DefaultPlace as they are.
    if (owner) {
        const QPointF origin = ChartOrigin::of(*owner);
        defaults.left += origin.x();
        defaults.top += origin.y();
    }
    const ChartPlace::Place place = ChartPlace::read(bearingWindow::PlaceKey, defaults, ChartPlace::screenTwips(), true);
    // The stored place is in twips, so it is converted to pixels for move and resize.
    move(Twips::pixelsX(place.left), Twips::pixelsY(place.top));
    resize(Twips::pixelsX(place.width), Twips::pixelsY(place.height));
}

frmBearing::~frmBearing() = default;

QWidget *frmBearing::Picture1() const { return surface; }

// Draws the chart at the size the dialog really has once it is shown.
void frmBearing::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    GraphG();
}

void frmBearing::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    GraphG();
}

// Each close that goes through done stores the place first, converted back to twips so the next
// read gets the same units.
void frmBearing::done(int result)
{
    ChartPlace::save(bearingWindow::PlaceKey,
                     {Twips::fromPixelsX(x()), Twips::fromPixelsY(y()), Twips::fromPixelsX(width()),
                      Twips::fromPixelsY(height())},
                     true);
    QDialog::done(result);
}

// Recomputes everything from the surface size. The zone names are measured before the limits are
// placed, because putValueHome positions the value labels right of those names; drawChart comes
// last because it reads where the value labels and lines ended up.
void frmBearing::GraphG()
{
    // Guards calls that arrive before the constructor has created the surface.
    if (!surface)
        return;
    scale = BearingChart::Scale::of(surface->width(), surface->height());
    // The names of the reference lines as the drawing writes them: the limit values keep right
    // of them where the chart has room.
    const QFontMetrics nameMetrics(BearingChart::zoneNameFont(), surface);
    const auto &zones = BearingChart::zoneLines();
    for (size_t i = 0; i < zones.size(); ++i) {
        zoneNameTexts[i] = TranslateMessage(QString::fromLatin1(zones[i].name), zones[i].message);
        zoneNameSizes[i] = QSize(nameMetrics.horizontalAdvance(zoneNameTexts[i]), nameMetrics.height());
    }

    placeLimit(War, warning, Label4, Label6);
    placeLimit(Dang, danger, Label3, Label5);
    // The current value's label stands 31 pixels right of the danger name's right edge and is
    // centred on its line.
    if (BearingChart::onValueAxis(CurValue)) {
        current = {scale.row(CurValue), true};
        bearingWindow::setLabelText(lblValue, bearingWindow::twoDecimals(CurValue));
        lblValue->move(Label3->geometry().right() + 1 + 30, bearingWindow::whole(current.at) - lblValue->height() / 2);
        lblValue->show();
    } else {
        current.shown = false;
        lblValue->hide();
    }

    // The caption sits 50 pixels from the left and 20 above the bottom of the chart, whatever the
    // size.
    Label1->move(50, scale.height - 20);
    // The caption shows SpeedRef rounded, so 1499.6 shows as 1500; a speed of zero or less hides
    // both the line and the caption.
    if (SpeedRef > 0) {
        speed = {scale.column(SpeedRef), true};
        showSpeedCaption(std::round(SpeedRef));
        Label1->show();
    } else {
        speed.shown = false;
        Label1->hide();
    }
    // placeLimit has just put both values at their home, so nothing is moved apart any more.
    labelsMovedApart = false;
    // The drawing last: the names of the reference lines keep clear of the limit values.
    drawChart();
}

// A fresh image is made at the current surface size. The inner scope ends the painter before
// update asks the surface to draw the image.
void frmBearing::drawChart()
{
    image = QImage(surface->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawScales(painter);
    }
    surface->update();
}

// Draws the axes and ticks of both scales, the titles, and then the reference zone lines with
// their names. Major value ticks run across the chart with a value right-aligned at x 40, while
// minor ones are short grey marks; major speed ticks reach 10 pixels below the axis, with the
// speed written beneath.
void frmBearing::drawScales(QPainter &painter)
{
    const int w = scale.width;
    const int bottom = scale.plotBottom;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(BearingChart::AxisLeft, bottom, BearingChart::AxisLeft, BearingChart::TopLine);
    painter.drawLine(BearingChart::AxisLeft, bottom, w - BearingChart::RightMargin, bottom);

    painter.setFont(bearingWindow::arial(8, false));
    // Subtracting half the text height centres each value on its tick row.
    const int halfDigit = QFontMetrics(painter.font()).height() / 2;
    for (const BearingChart::Tick &tick : BearingChart::valueTicks()) {
        const double row = scale.row(tick.value);
        if (tick.major) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(QPointF(43, row), QPointF(w - BearingChart::RightMargin, row));
            bearingWindow::drawText(painter, bearingWindow::twoDecimals(tick.value), 40, row - halfDigit, bearingWindow::Anchor::RightCentre);
        } else {
            painter.setPen(QPen(bearingWindow::Grey, 1));
            painter.drawLine(QPointF(BearingChart::AxisLeft, row), QPointF(45, row));
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(bearingWindow::arial(10, false));
    bearingWindow::drawText(painter, TranslateMessage(QStringLiteral("g"), 80), BearingChart::AxisLeft, 25, bearingWindow::Anchor::TopCentre);

    painter.setFont(bearingWindow::arial(8, false));
    for (const BearingChart::Tick &tick : BearingChart::speedTicks()) {
        const double x = scale.column(tick.value);
        if (tick.major) {
            painter.setPen(QPen(Qt::black, 1));
            painter.drawLine(QPointF(x, bottom + 10), QPointF(x, BearingChart::TopLine));
            bearingWindow::drawText(painter, QString::number(tick.value), x, bottom + 10, bearingWindow::Anchor::TopCentre);
        } else {
            painter.setPen(QPen(bearingWindow::Grey, 1));
            painter.drawLine(QPointF(x, BearingChart::TopLine), QPointF(x, bottom + 7));
        }
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.setFont(bearingWindow::arial(10, true));
    bearingWindow::drawText(painter, TranslateMessage(QStringLiteral("Bearing Condition Value"), 171), w / 2.0, 10,
             bearingWindow::Anchor::TopCentre);
    painter.setFont(bearingWindow::arial(10, false));
    bearingWindow::drawText(painter, TranslateMessage(QStringLiteral("RPM"), 5), w - BearingChart::RightMargin,
             scale.height - 25, bearingWindow::Anchor::TopCentre);

    // The reference lines, then their names where they cover neither one another nor a limit
    // value that shows.
    painter.setFont(BearingChart::zoneNameFont());
    const auto &zones = BearingChart::zoneLines();
    for (const BearingChart::ZoneLine &zone : zones) {
        const BearingChart::Segment line = BearingChart::zoneSegment(scale, zone);
        painter.setPen(QPen(zone.colour, 3));
        painter.drawLine(line.from, line.to);
    }
    // Only value labels that show may push the zone names aside, and so may the bands of the lines
    // that show.
    QVector<QRect> values;
    for (const QLabel *value : {Label5, Label6})
        if (!value->isHidden())
            values << value->geometry();
    QVector<QRect> lines;
    for (const BearingChart::Line &line : {warning, danger, current})
        if (line.shown)
            lines << BearingChart::limitLineBand(scale, line.at);
    const std::array<QRect, 4> places =
        BearingChart::zoneNamePlaces(scale, zoneNameSizes, values, lines);
    // Records the rectangle each zone name was drawn in, and is rebuilt on every draw.
    zoneNames.clear();
    for (size_t i = 0; i < zones.size(); ++i) {
        painter.setPen(QPen(zones[i].colour, 1));
        painter.drawText(places[i], Qt::AlignLeft | Qt::AlignTop, zoneNameTexts[i]);
        zoneNames.append(places[i]);
    }
}

// Puts the name's bottom edge on the line: row 148.4 with a name 16 pixels high puts its top at
// 132. The x position stays as it is.
void frmBearing::putNameOnLine(QLabel *name, double row)
{
    name->move(name->x(), bearingWindow::whole(row) - name->height());
}

// Centres the value on the line: row 148.4 with a label 16 pixels high puts its top at 140.
void frmBearing::putValueOnLine(QLabel *valueLabel, double row)
{
    valueLabel->move(valueLabel->x(), bearingWindow::whole(row) - valueLabel->height() / 2);
}

// Moves the value label only across, to the home that BearingChart gives it right of the zone
// names; its height on the chart stays.
void frmBearing::putValueHome(QLabel *valueLabel)
{
    const QRect home = BearingChart::valueLabelHome(
        scale, 0, valueLabel->size(), BearingChart::zoneNamesRight(scale, zoneNameSizes));
    valueLabel->move(home.left(), valueLabel->y());
}

// A value off the value axis hides its line and both labels. Otherwise the line goes to the
// value's row, the name to NameLeft above it, and the value, shown with two decimals, to its home
// centred on the line.
void frmBearing::placeLimit(double value, BearingChart::Line &line, QLabel *name, QLabel *valueLabel)
{
    if (!BearingChart::onValueAxis(value)) {
        line.shown = false;
        name->hide();
        valueLabel->hide();
        return;
    }
    line = {scale.row(value), true};
    name->move(BearingChart::NameLeft, name->y());
    putNameOnLine(name, line.at);
    bearingWindow::setLabelText(valueLabel, bearingWindow::twoDecimals(value));
    putValueOnLine(valueLabel, line.at);
    putValueHome(valueLabel);
    name->show();
    valueLabel->show();
}

// Records the speed shown and writes the caption. qint64 drops any fraction, so callers pass whole
// values: 1500 gives "Shaft Speed = 1500 RPM" in translation.
void frmBearing::showSpeedCaption(double speedValue)
{
    shownSpeed = speedValue;
    bearingWindow::setLabelText(Label1, TranslateMessage(QStringLiteral("Shaft Speed"), 176) + QStringLiteral(" = ")
                             + QString::number(qint64(speedValue)) + QLatin1Char(' ')
                             + TranslateMessage(QStringLiteral("RPM"), 5));
}

// Picking a limit line puts both names back at NameLeft, undoing any earlier move apart.
void frmBearing::pressed(QPointF at)
{
    dragMode = BearingChart::pickedLine(at, speed, danger, warning);
    if (dragMode == BearingChart::Drag::Danger || dragMode == BearingChart::Drag::Warning) {
        Label3->move(BearingChart::NameLeft, Label3->y());
        Label4->move(BearingChart::NameLeft, Label4->y());
    }
}

// A drag happens only when the left button alone is held. Without a button, the cursor shows which
// line a press would pick.
void frmBearing::moved(QPointF at, Qt::MouseButtons buttons)
{
    const double from = scale.column(BearingChart::DragSpeedFrom);
    const double to = scale.column(BearingChart::DragSpeedTo);
    if (buttons == Qt::LeftButton) {
        if (dragMode == BearingChart::Drag::Speed && at.x() >= from && at.x() <= to) {
            surface->setCursor(Qt::SizeHorCursor);
            speed.at = at.x();
            // The caption changes only when speedAt yields a reading for the position; otherwise
            // it keeps its last text.
            if (const std::optional<int> read = BearingChart::speedAt(scale, at.x(), BearingChart::DragSpeedTo, 1))
                showSpeedCaption(*read);
        } else if (dragMode == BearingChart::Drag::Danger || dragMode == BearingChart::Drag::Warning) {
            surface->setCursor(Qt::SizeVerCursor);
            dragLimit(dragMode, at.y());
        } else if (dragMode == BearingChart::Drag::Speed) {
            // Dragged out of the band: the line stays on its nearer end.
            surface->setCursor(Qt::ArrowCursor);
            if (at.x() < from) {
                speed.at = from;
                showSpeedCaption(BearingChart::DragSpeedFrom);
            } else if (at.x() > to) {
                speed.at = to;
                showSpeedCaption(BearingChart::DragSpeedTo);
            }
        }
    } else {
        switch (BearingChart::pickedLine(at, speed, danger, warning)) {
        case BearingChart::Drag::Speed: surface->setCursor(Qt::SizeHorCursor); break;
        case BearingChart::Drag::Danger:
        case BearingChart::Drag::Warning: surface->setCursor(Qt::SizeVerCursor); break;
        case BearingChart::Drag::None: surface->setCursor(Qt::ArrowCursor); break;
        }
    }
    // A warning line below the danger line takes the mark off the danger name.
    if (warning.at > danger.at)
        bearingWindow::setLabelText(Label3, TranslateMessage(QStringLiteral("Danger"), 133));
    surface->update();
}

// The dragged pair is raised above the other pair, so it stays readable when the two pairs cross.
// The image is redrawn because the zone names keep clear of the line's new band.
void frmBearing::dragLimit(BearingChart::Drag which, double row)
{
    const bool isDanger = which == BearingChart::Drag::Danger;
    BearingChart::Line &line = isDanger ? danger : warning;
    QLabel *name = isDanger ? Label3 : Label4;
    QLabel *valueLabel = isDanger ? Label5 : Label6;
    name->raise();
    valueLabel->raise();
    line.at = row;
    putNameOnLine(name, row);
    // Beyond the axis ends the value shows as it is; the release puts the line back.
    bearingWindow::setLabelText(valueLabel, bearingWindow::twoDecimals(scale.valueAt(row)));
    putValueOnLine(valueLabel, row);
    // A label moved apart from the other stays where that put it.
    if (!labelsMovedApart)
        putValueHome(valueLabel);
    keepNamesApart(which);
    drawChart();
}

// Here d is the danger name and n the warning name. With danger on top at 100 and 16 high, and
// warning at 110, the first branch applies: the dragged name shifts right by the other's width,
// and on the first such move its value shifts left by the other value's width. With danger at 112
// and warning at 110, the second branch applies instead and adds one " !!!" mark to the danger
// name.
void frmBearing::keepNamesApart(BearingChart::Drag dragged)
{
    const bool isDanger = dragged == BearingChart::Drag::Danger;
    QLabel *name = isDanger ? Label3 : Label4;
    QLabel *valueLabel = isDanger ? Label5 : Label6;
    QLabel *otherValue = isDanger ? Label6 : Label5;
    const QRect d = Label3->geometry();
    const QRect n = Label4->geometry();
    // A hidden line's labels stand nowhere that matters: nothing to keep apart from.
    const bool bothShown = !Label3->isHidden() && !Label4->isHidden();
    if (bothShown && d.top() < n.top() && d.top() + d.height() > n.top()) {
        if (isDanger)
            Label3->move(BearingChart::NameLeft + n.width(), d.top());
        else
            Label4->move(BearingChart::NameLeft + d.width(), n.top());
        if (!labelsMovedApart) {
            valueLabel->move(valueLabel->x() - otherValue->width(), valueLabel->y());
            labelsMovedApart = true;
        }
    } else if (bothShown && d.top() >= n.top() && d.top() <= n.top() + n.height()) {
        // The check for '!' keeps the mark from being added on every move.
        if (!Label3->text().contains(QLatin1Char('!')))
            bearingWindow::setLabelText(Label3, Label3->text() + QStringLiteral(" !!!"));
    } else {
        name->move(BearingChart::NameLeft, name->y());
        putValueHome(valueLabel);
        labelsMovedApart = false;
    }
}

// Runs on every release, even one without a drag, so each shown limit line sets Dang or War from
// its row through roundedLimit. A line beyond the top goes back to the HighestValue row, and one
// below goes back to plotBottom with the LowestValue text.
void frmBearing::released()
{
    surface->setCursor(Qt::ArrowCursor);
    const double top = scale.row(BearingChart::HighestValue);
    const double bottom = scale.plotBottom;
    // A line dragged beyond an axis end goes back onto it. A hidden line is no limit the user
    // placed: its value stays as the opener gave it.
    const auto settle = [&](BearingChart::Line &line, QLabel *name, QLabel *valueLabel, double &limit) {
        if (!line.shown)
            return;
        if (line.at < top) {
            line.at = top;
            bearingWindow::setLabelText(valueLabel, bearingWindow::twoDecimals(BearingChart::HighestValue));
        } else if (line.at > bottom) {
            line.at = bottom;
            bearingWindow::setLabelText(valueLabel, bearingWindow::twoDecimals(BearingChart::LowestValue));
        }
        putNameOnLine(name, line.at);
        putValueOnLine(valueLabel, line.at);
        if (!labelsMovedApart)
            putValueHome(valueLabel);
        limit = BearingChart::roundedLimit(scale.valueAt(line.at));
    };
    settle(danger, Label3, Label5, Dang);
    settle(warning, Label4, Label6, War);
    dragMode = BearingChart::Drag::None;
    drawChart();
}

// Moves the line by whole pixels with no limit here. The caption changes only when speedAt yields
// a reading, and repainting alone is enough because the line is not in the cached image.
void frmBearing::stepSpeedLine(int pixels)
{
    speed.at += pixels;
    if (const std::optional<int> read = BearingChart::speedAt(scale, speed.at, BearingChart::KeySpeedTo, 0.5))
        showSpeedCaption(*read);
    surface->update();
}

// Sees the events of the surface and the four limit labels. Left and Right step the speed line one
// pixel; both these keys and Escape are taken and go no further.
bool frmBearing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // The arrow keys move the speed line whichever control has the focus. Escape does not
        // close the chart: only its close command does, and the opener reads the limits then.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            stepSpeedLine(key == Qt::Key_Left ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Escape)
            return true;
    } else if (event->type() == QEvent::MouseMove && watched != surface
               && qobject_cast<QLabel *>(watched)) {
        // Over a limit's label no line is dragged.
        surface->setCursor(Qt::ArrowCursor);
        // With no drag set, moves with the button held do nothing until the next press picks a
        // line again.
        dragMode = BearingChart::Drag::None;
    }
    return QDialog::eventFilter(watched, event);
}
