// Size, scale and settings of PictureBox; the drawing methods are in picture_box_drawing.cpp.
#include "platform/views/picture_box.h"

#include "platform/windows/twips.h"
#include "platform/vb/vb_color.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double metresPerInch = 0.0254;

} // namespace

QStringList PictureBox::textLines(const QString &text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

PictureBox::PictureBox()
    : twipsPerPixelX_(Twips::perPixelX()), twipsPerPixelY_(Twips::perPixelY())
{
    // The classic control's default font, MS Sans Serif 8, stands here as the default sans serif.
    font_.setStyleHint(QFont::SansSerif);
    font_.setPointSizeF(8.25);
    image_ = blankImage(QSize());
    // Text is measured on a device of the picture's DPI even while the picture has no area.
    fontDevice_ = blankImage(QSize(1, 1));
}

QImage PictureBox::blankImage(QSize size) const
{
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    // Fonts are sized at the DPI the twips scale stands on, so point sizes and twips agree.
    image.setDotsPerMeterX(qRound(Twips::perInch / twipsPerPixelX_ / metresPerInch));
    image.setDotsPerMeterY(qRound(Twips::perInch / twipsPerPixelY_ / metresPerInch));
    image.fill(VB::colorFromValue(backColor_));
    return image;
}

// --- size ---

double PictureBox::Width() const { return outer_.width() * twipsPerPixelX_; }
double PictureBox::Height() const { return outer_.height() * twipsPerPixelY_; }

void PictureBox::setSize(double widthTwips, double heightTwips)
{
    resizePixels(QSize(qRound(widthTwips / twipsPerPixelX_), qRound(heightTwips / twipsPerPixelY_)));
}

void PictureBox::resizePixels(QSize outer)
{
    outer_ = outer.expandedTo(QSize(0, 0));
    const int border = 2 * borderPixels();
    const QSize inner(std::max(0, outer_.width() - border), std::max(0, outer_.height() - border));
    if (inner == image_.size())
        return;
    QImage resized = blankImage(inner);
    // A picture of no area has nothing to paint on, and keeps nothing of the old drawing.
    if (!image_.isNull() && !resized.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
}

void PictureBox::setBorderStyle(int style)
{
    if (style != 0 && style != 1)
        return;
    borderStyle_ = style;
    resizePixels(outer_);
}

// --- scale ---

void PictureBox::setScaleMode(int mode)
{
    if (mode == UserScale)
        keepScaleAsUser();
    else if (mode == TwipsScale || mode == PixelScale)
        scaleMode_ = mode;
}

double PictureBox::ScaleLeft() const { return scaleMode_ == UserScale ? userLeft_ : 0.0; }
double PictureBox::ScaleTop() const { return scaleMode_ == UserScale ? userTop_ : 0.0; }

double PictureBox::ScaleWidth() const
{
    if (scaleMode_ == UserScale)
        return userWidth_;
    return image_.width() * (scaleMode_ == TwipsScale ? twipsPerPixelX_ : 1.0);
}

double PictureBox::ScaleHeight() const
{
    if (scaleMode_ == UserScale)
        return userHeight_;
    return image_.height() * (scaleMode_ == TwipsScale ? twipsPerPixelY_ : 1.0);
}

void PictureBox::keepScaleAsUser()
{
    userLeft_ = ScaleLeft();
    userTop_ = ScaleTop();
    userWidth_ = ScaleWidth();
    userHeight_ = ScaleHeight();
    scaleMode_ = UserScale;
}

void PictureBox::setScaleLeft(double value)
{
    keepScaleAsUser();
    userLeft_ = value;
}

void PictureBox::setScaleTop(double value)
{
    keepScaleAsUser();
    userTop_ = value;
}

// A scale of no extent maps nothing anywhere; the classic control refuses it, so do we.
void PictureBox::setScaleWidth(double value)
{
    if (value == 0.0)
        return;
    keepScaleAsUser();
    userWidth_ = value;
}

void PictureBox::setScaleHeight(double value)
{
    if (value == 0.0)
        return;
    keepScaleAsUser();
    userHeight_ = value;
}

void PictureBox::Scale(double x1, double y1, double x2, double y2)
{
    if (x2 == x1 || y2 == y1)
        return;
    userLeft_ = x1;
    userTop_ = y1;
    userWidth_ = x2 - x1;
    userHeight_ = y2 - y1;
    scaleMode_ = UserScale;
}

void PictureBox::Scale() { scaleMode_ = TwipsScale; }

double PictureBox::pixelsPerUnitX() const
{
    switch (scaleMode_) {
    case TwipsScale: return 1.0 / twipsPerPixelX_;
    case PixelScale: return 1.0;
    default: return image_.width() / userWidth_;
    }
}

double PictureBox::pixelsPerUnitY() const
{
    switch (scaleMode_) {
    case TwipsScale: return 1.0 / twipsPerPixelY_;
    case PixelScale: return 1.0;
    default: return image_.height() / userHeight_;
    }
}

double PictureBox::toPixelX(double x) const { return (x - ScaleLeft()) * pixelsPerUnitX(); }
double PictureBox::toPixelY(double y) const { return (y - ScaleTop()) * pixelsPerUnitY(); }

double PictureBox::unitsFromPixelsX(double pixels) const
{
    const double perUnit = pixelsPerUnitX();
    return perUnit == 0.0 ? 0.0 : pixels / perUnit;
}

double PictureBox::unitsFromPixelsY(double pixels) const
{
    const double perUnit = pixelsPerUnitY();
    return perUnit == 0.0 ? 0.0 : pixels / perUnit;
}

QPoint PictureBox::pixelPoint(double x, double y) const
{
    return QPoint(int(std::floor(toPixelX(x) + 0.5)), int(std::floor(toPixelY(y) + 0.5)));
}

// --- settings ---

void PictureBox::setBackColor(quint32 color)
{
    backColor_ = color;
    image_.fill(VB::colorFromValue(color));
}

void PictureBox::setFillStyle(int style)
{
    if (style >= FillSolid && style <= DiagonalCross)
        fillStyle_ = style;
}

void PictureBox::setDrawWidth(int width)
{
    if (width >= 1)
        drawWidth_ = width;
}

void PictureBox::setDrawMode(int mode)
{
    if (mode >= Blackness && mode <= Whiteness)
        drawMode_ = mode;
}

void PictureBox::setDrawStyle(int style)
{
    if (style >= Solid && style <= InsideSolid)
        drawStyle_ = style;
}

// --- text sizes ---

QFont PictureBox::drawingFont() const
{
    // Text is drawn without smoothing, as the classic control drew it: every pixel is the text
    // colour or untouched, which the XOR-style raster operations rely on.
    QFont font = font_;
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

double PictureBox::TextWidth(const QString &text) const
{
    const QFontMetrics metrics(drawingFont(), &fontDevice_);
    int widest = 0;
    for (const QString &line : textLines(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return unitsFromPixelsX(widest);
}

double PictureBox::TextHeight(const QString &text) const
{
    const QFontMetrics metrics(drawingFont(), &fontDevice_);
    return unitsFromPixelsY(double(metrics.height()) * textLines(text).size());
}

void PictureBox::Refresh()
{
    if (refreshListener_)
        refreshListener_();
}
