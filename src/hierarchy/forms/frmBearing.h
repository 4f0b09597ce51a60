// The bearing-condition limit chart: the value in g against shaft speed on logarithmic axes,
// with reference lines, a shaft-speed line and the warning and danger lines the user drags.
// Closing the window (its close command; Escape does nothing) hands the limits back to the opener.
#pragma once

#include "hierarchy/bearing_chart.h"

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>

class QLabel;

class frmBearing : public QDialog {
    Q_OBJECT
public:
    explicit frmBearing(QWidget *owner = nullptr);
    ~frmBearing() override;

    // Set by the opener before the window shows. SpeedRef: shaft speed in RPM the speed line
    // marks (0 or less: none). War, Dang: warning and danger limits in g (outside 0.02 to 50 g
    // not drawn); every mouse-button release on the chart sets them from their lines.
    // CurValue: a current value in g to mark (0: none). The opener reads War and Dang after
    // the window closed: what the last release on the chart left, or what it set.
    double SpeedRef = 0;
    double War = 0;
    double Dang = 0;
    double CurValue = 0;

    // Draws the chart anew from the four values above; every resize runs it.
    void GraphG();

    // The chart surface and the labels over it.
    QWidget *Picture1() const;
    QLabel *Label1 = nullptr;   // speed caption
    QLabel *Label3 = nullptr;   // danger name
    QLabel *Label4 = nullptr;   // warning name
    QLabel *Label5 = nullptr;   // danger value
    QLabel *Label6 = nullptr;   // warning value
    QLabel *lblValue = nullptr; // current value

    // The lines over the chart, in pixels of the surface: the speed line by its column, the
    // others by their rows.
    BearingChart::Line speedLine() const { return speed; }
    BearingChart::Line dangerLine() const { return danger; }
    BearingChart::Line warningLine() const { return warning; }
    BearingChart::Line valueLine() const { return current; }
    const BearingChart::Scale &chartScale() const { return scale; }
    double ShownSpeed() const { return shownSpeed; }
    // The drawing under the lines, as the last redraw left it.
    const QImage &chartImage() const { return image; }
    // Where the last redraw wrote the names of the reference lines, in pixels of the surface.
    const QList<QRect> &zoneNamePlaces() const { return zoneNames; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Surface;
    friend class Surface;

    // The drawing under the lines and labels: axes, ticks, reference lines and their names.
    void drawChart();
    void drawScales(QPainter &painter);
    void placeLimit(double value, BearingChart::Line &line, QLabel *name, QLabel *valueLabel);
    void putNameOnLine(QLabel *name, double row);
    void putValueOnLine(QLabel *valueLabel, double row);
    // A value label's place across the chart: centred near the right end, where the names of
    // the reference lines make room for it.
    void putValueHome(QLabel *valueLabel);
    void showSpeedCaption(double speedValue);

    void pressed(QPointF at);
    void moved(QPointF at, Qt::MouseButtons buttons);
    void released();
    void dragLimit(BearingChart::Drag which, double row);
    void keepNamesApart(BearingChart::Drag dragged);
    void stepSpeedLine(int pixels);

    Surface *surface = nullptr;
    QImage image;
    QList<QRect> zoneNames;
    // The names of the reference lines and their sizes, measured at each redraw.
    std::array<QString, 4> zoneNameTexts;
    std::array<QSize, 4> zoneNameSizes;
    BearingChart::Scale scale;
    BearingChart::Line speed, danger, warning, current;
    BearingChart::Drag dragMode = BearingChart::Drag::None;
    bool labelsMovedApart = false;
    double shownSpeed = 0;
};
