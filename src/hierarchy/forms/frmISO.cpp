/*
 * Shows the vibration severity chart as a single tool window that finds itself through the forms
 * registry, so a second request raises the open window rather than making another. The constructor
 * places the title, unit, boundary-value and group-hint labels in twips and fills their texts in
 * metric or imperial units. paintEvent draws the boxes, coloured bands and dotted boundary rows
 * behind those labels. The position is read at construction and stored on close under the window's
 * name, so the next window opens where the last one was closed.
 */
#include "hierarchy/forms/frmISO.h"

#include "hierarchy/chart_window_place.h"
#include "hierarchy/fitted_font.h"
#include "hierarchy/forms/chart_window_origin.h"
#include "hierarchy/severity_chart.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/forms_registry.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>

using ModShare::TranslateMessage;

namespace isoWindow {

const QString WindowName = QStringLiteral("frmISO");
// The client area, in twips.
constexpr int ClientWidth = 4125;
constexpr int ClientHeight = 3975;
// Offset in twips from the owner's chart origin, used only when no stored place exists.
constexpr double DefaultLeftTop = 20;
// The box of the unit, and the right edge of the column of boundary values (the first band's
// left edge), in twips.
const QRect UnitBox(60, 360, 615, 315);
// Matches the left edge of the group boxes drawn at 660 + 840 * group, so the value column ends
// where the bands begin.
constexpr int ValueColumnRight = 660;

QRect pixels(const QRect &twips)
{
    return Twips::toPixels(twips.left(), twips.top(), twips.width(), twips.height());
}

QFont fontOf(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A box with a thin black outline, filled when `fill` is valid, with `text` centred in `font`.
void drawBox(QPainter &painter, const QRect &twips, const QColor &fill, const QString &text = {},
             const QFont &font = {})
{
    const QRect box = pixels(twips);
    if (fill.isValid())
        painter.fillRect(box, fill);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen outlines one pixel beyond the rectangle's width and height, so the rectangle
    // is shrunk by one to keep the outline inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (!text.isEmpty()) {
        // The text is fitted to the box inset by one pixel on each side, inside the outline.
        painter.setFont(FittedFont::fitting(font, {text}, box.adjusted(1, 1, -1, -1).size()));
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

} // namespace isoWindow


frmISO *frmISO::ShowChart(QWidget &owner)
{
    // Looks up an already open window first, so a repeated call raises that window instead of
    // adding a second one.
    auto *window = Forms::firstLoaded<frmISO>(isoWindow::WindowName);
    if (!window)
        window = new frmISO(&owner);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

frmISO::frmISO(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(isoWindow::WindowName);
    // The window deletes itself when closed, and its destructor takes it out of the registry.
    setAttribute(Qt::WA_DeleteOnClose);
    Forms::add(this, isoWindow::WindowName);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setFixedSize(Twips::pixelsX(isoWindow::ClientWidth), Twips::pixelsY(isoWindow::ClientHeight));

    Label4 = Twips::placed<QLabel>(this, 60, 60, 3975, 195);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFont(isoWindow::fontOf(QStringLiteral("MS Sans Serif"), 8.25, true));
    // The unit fills its box and the boundary values the column left of the bands, wider than
    // designed: "0.055" and "inch/s" need more room in the desktop's faces than in the design's.
    Label2 = Twips::placed<QLabel>(this, isoWindow::UnitBox.left() + 15, isoWindow::UnitBox.top() + 15,
                                   isoWindow::UnitBox.width() - 30, isoWindow::UnitBox.height() - 30);
    Label2->setAlignment(Qt::AlignCenter);
    // Row i of the boundary values sits on SeverityChart::rowOf(i), the same rows that paintEvent
    // draws as dotted lines.
    for (size_t i = 0; i < Label1.size(); ++i) {
        // As tall as a line of the face, centred where the designed label was.
        Label1[i] = Twips::placed<QLabel>(this, SeverityChart::RowLeft + 15, SeverityChart::rowOf(int(i)) - 90,
                                          isoWindow::ValueColumnRight - SeverityChart::RowLeft - 30, 255);
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setAutoFillBackground(true);
    }
    // The hint areas are transparent: they only carry their group's tooltip.
    for (size_t g = 0; g < lblG.size(); ++g) {
        // Each hint area is 855 twips wide on an 840-twip step, so neighbours overlap by 15 twips.
        // For example, group 1 spans 660 to 1515 and group 2 starts at 1500, matching the group
        // boxes drawn in paintEvent.
        lblG[g] = Twips::placed<QLabel>(this, 660 + 840 * int(g), 300, 855,
                                        SeverityChart::CellsBottom - 300);
        lblG[g]->setObjectName(QStringLiteral("lblG%1").arg(g + 1));
        lblG[g]->setAttribute(Qt::WA_TranslucentBackground);
        lblG[g]->setToolTip(SeverityChart::groupHint(int(g) + 1));
    }

    // Load.
    setWindowTitle(TranslateMessage(QStringLiteral("ISO 10816"), 138));
    Label4->setText(TranslateMessage(QStringLiteral("Extraction from ISO 10816"), 169));
    const bool imperial = !ModShare::MetricUnits();
    const QStringList labels = SeverityChart::boundaryLabels(imperial);
    const QFont labelFont = isoWindow::fontOf(QStringLiteral("Arial"), 8.25, false);
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i]->setText(labels[qsizetype(i)]);
        // The whole label list is passed for every label, so each label's font is fitted against
        // all the boundary texts, not only its own.
        Label1[i]->setFont(FittedFont::fitting(labelFont, labels, Label1[i]->contentsRect().size()));
    }
    Label2->setText(imperial ? TranslateMessage(QStringLiteral("inch/s"), 83)
                             : TranslateMessage(QStringLiteral("mm/s"), 81));
    Label2->setFont(FittedFont::fitting(labelFont, {Label2->text()}, Label2->contentsRect().size()));
    // With no place stored the window stands just inside the main window's child area.
    const QPointF origin = owner ? ChartOrigin::of(*owner) : QPointF();
    const ChartPlace::Place place = ChartPlace::read(
        isoWindow::WindowName,
        ChartPlace::Place{origin.x() + isoWindow::DefaultLeftTop, origin.y() + isoWindow::DefaultLeftTop,
                          isoWindow::ClientWidth, isoWindow::ClientHeight},
        ChartPlace::screenTwips(), false);
    // Only the stored top-left is applied, because the window keeps its fixed size.
    move(Twips::pixelsX(place.left), Twips::pixelsY(place.top));
}

frmISO::~frmISO() { Forms::remove(this); }

void frmISO::paintEvent(QPaintEvent *)
{
    using namespace SeverityChart;
    QPainter painter(this);
    const QFont groupFont = isoWindow::fontOf(QStringLiteral("Arial"), 8.25, true);
    const QFont foundationFont = isoWindow::fontOf(QStringLiteral("Arial"), 6.75, false);

    isoWindow::drawBox(painter, isoWindow::UnitBox, {});
    for (const Column &column : columns()) {
        for (int band = 0; band < BandCount; ++band)
            isoWindow::drawBox(painter, column.cells[size_t(band)], bandColour(band));
        // Foundation boxes run along the row at 660 twips, under the group headers at 360.
        isoWindow::drawBox(painter, QRect(column.left, 660, ColumnWidth, 315), {}, column.foundation,
                foundationFont);
    }
    // The four groups match the four hint labels lblG, on the same 840-twip step.
    for (int group = 0; group < 4; ++group)
        isoWindow::drawBox(painter, QRect(660 + 840 * group, 360, 855, 315), {},
                QStringLiteral("Group %1").arg(group + 1), groupFont);
    isoWindow::drawBox(painter, QRect(60, 660, 2295, 3195), {});

    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // Boundary lines span RowLeft to RowRight across the bands.
    for (int row = 0; row < BoundaryCount; ++row) {
        const int y = Twips::pixelsY(rowOf(row));
        painter.drawLine(Twips::pixelsX(RowLeft), y, Twips::pixelsX(RowRight), y);
    }
}

void frmISO::closeEvent(QCloseEvent *event)
{
    // Width and height are stored as 0 because only the position matters for a window of fixed
    // size.
    ChartPlace::save(isoWindow::WindowName, {Twips::fromPixelsX(x()), Twips::fromPixelsY(y()), 0, 0}, false);
    Forms::remove(this);
    QWidget::closeEvent(event);
}
