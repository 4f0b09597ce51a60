#include "hierarchy/forms/frmISO.h"

#include "hierarchy/chart_window_place.h"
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
constexpr double DefaultLeftTop = 20;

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
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (!text.isEmpty()) {
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}

} // namespace isoWindow


frmISO *frmISO::ShowChart(QWidget &owner)
{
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
    Label2 = Twips::placed<QLabel>(this, 180, 420, 480, 195);
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = Twips::placed<QLabel>(this, 130, SeverityChart::rowOf(int(i)) - 60, 450, 195);
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setAutoFillBackground(true);
    }
    // The hint areas are transparent: they only carry their group's tooltip.
    for (size_t g = 0; g < lblG.size(); ++g) {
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
    for (size_t i = 0; i < Label1.size(); ++i)
        Label1[i]->setText(labels[qsizetype(i)]);
    Label2->setText(imperial ? TranslateMessage(QStringLiteral("inch/s"), 83)
                             : TranslateMessage(QStringLiteral("mm/s"), 81));
    const ChartPlace::Place place = ChartPlace::read(
        isoWindow::WindowName, ChartPlace::Place{isoWindow::DefaultLeftTop, isoWindow::DefaultLeftTop, isoWindow::ClientWidth, isoWindow::ClientHeight},
        ChartPlace::screenTwips(), false);
    move(Twips::pixelsX(place.left), Twips::pixelsY(place.top));
}

frmISO::~frmISO() { Forms::remove(this); }

void frmISO::paintEvent(QPaintEvent *)
{
    using namespace SeverityChart;
    QPainter painter(this);
    const QFont groupFont = isoWindow::fontOf(QStringLiteral("Arial"), 8.25, true);
    const QFont foundationFont = isoWindow::fontOf(QStringLiteral("Arial"), 6.75, false);

    isoWindow::drawBox(painter, QRect(60, 360, 615, 315), {});
    for (const Column &column : columns()) {
        for (int band = 0; band < BandCount; ++band)
            isoWindow::drawBox(painter, column.cells[size_t(band)], bandColour(band));
        isoWindow::drawBox(painter, QRect(column.left, 660, ColumnWidth, 315), {}, column.foundation,
                foundationFont);
    }
    for (int group = 0; group < 4; ++group)
        isoWindow::drawBox(painter, QRect(660 + 840 * group, 360, 855, 315), {},
                QStringLiteral("Group %1").arg(group + 1), groupFont);
    isoWindow::drawBox(painter, QRect(60, 660, 2295, 3195), {});

    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int row = 0; row < BoundaryCount; ++row) {
        const int y = Twips::pixelsY(rowOf(row));
        painter.drawLine(Twips::pixelsX(RowLeft), y, Twips::pixelsX(RowRight), y);
    }
}

void frmISO::closeEvent(QCloseEvent *event)
{
    ChartPlace::save(isoWindow::WindowName, {Twips::fromPixelsX(x()), Twips::fromPixelsY(y()), 0, 0}, false);
    Forms::remove(this);
    QWidget::closeEvent(event);
}
