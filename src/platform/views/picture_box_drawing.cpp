// The drawing methods of PictureBox and the raster operations they draw under.
#include "platform/views/picture_box.h"

#include "platform/vb/vb_color.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// The result of a binary raster operation of pen and screen, bit by bit: bit k of (mode - 1)
// is the result for a pen bit p and a screen bit s with k = 2p + s, as the operation codes are
// numbered (13 copies the pen, 10 is the inverse of pen XOR screen, 7 is pen XOR screen).
quint32 rasterOp(int mode, quint32 pen, quint32 screen)
{
    const unsigned table = unsigned(mode - 1);
    quint32 result = 0;
    if (table & 1u)
        result |= ~pen & ~screen;
    if (table & 2u)
        result |= ~pen & screen;
    if (table & 4u)
        result |= pen & ~screen;
    if (table & 8u)
        result |= pen & screen;
    return result;
}

Qt::BrushStyle brushStyle(int fillStyle)
{
    switch (fillStyle) {
    case PictureBox::FillSolid: return Qt::SolidPattern;
    case PictureBox::HorizontalLine: return Qt::HorPattern;
    case PictureBox::VerticalLine: return Qt::VerPattern;
    case PictureBox::UpwardDiagonal: return Qt::BDiagPattern;
    case PictureBox::DownwardDiagonal: return Qt::FDiagPattern;
    case PictureBox::Cross: return Qt::CrossPattern;
    case PictureBox::DiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

// The outline of a box whose corner pixels both belong to it.
void drawOutline(QPainter &painter, const QRect &box, const QPen &pen)
{
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroked rectangle covers its size plus the pen, so the size is one pixel less.
    painter.drawRect(QRect(box.topLeft(), QSize(box.width() - 1, box.height() - 1)));
}

} // namespace

QPen PictureBox::linePen(const QColor &color) const
{
    if (drawStyle_ == Invisible)
        return QPen(Qt::NoPen);
    QPen pen(color, drawWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (drawWidth_ != 1)
        return pen;
    // The screen's dash patterns, in pixels, for pens one pixel wide.
    QList<qreal> pattern;
    switch (drawStyle_) {
    case Dash: pattern = {18, 6}; break;
    case Dot: pattern = {3, 3}; break;
    case DashDot: pattern = {9, 6, 3, 6}; break;
    case DashDotDot: pattern = {9, 3, 3, 3, 3, 3}; break;
    default: return pen;
    }
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(pattern);
    return pen;
}

void PictureBox::draw(quint32 color, const std::function<void(QPainter &, const QColor &)> &shape)
{
    if (image_.isNull())
        return;
    if (drawMode_ == CopyPen) {
        QPainter painter(&image_);
        shape(painter, VB::colorFromValue(color));
        return;
    }
    // QPainter's composition modes do not give every raster operation (not-XOR among them), so
    // the shape is drawn as a mask and each pixel under it is combined with the pen here.
    QImage mask(image_.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        shape(painter, Qt::black);
    }
    const quint32 pen = VB::colorFromValue(color).rgb();
    for (int y = 0; y < image_.height(); ++y) {
        const auto *covered = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        auto *pixel = reinterpret_cast<QRgb *>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            if (qAlpha(covered[x]) != 0)
                pixel[x] = 0xFF000000u | (rasterOp(drawMode_, pen, pixel[x]) & 0x00FFFFFFu);
        }
    }
}

void PictureBox::Cls()
{
    image_.fill(VB::colorFromValue(backColor_));
    currentX_ = 0;
    currentY_ = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<quint32> color,
                      bool box, bool filled)
{
    const quint32 penColor = color.value_or(foreColor_);
    const QPoint from = pixelPoint(x1, y1);
    const QPoint to = pixelPoint(x2, y2);
    const QRect rect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                     QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
    if (!box) {
        draw(penColor, [&](QPainter &painter, const QColor &c) {
            painter.setPen(linePen(c));
            painter.drawLine(from, to);
        });
    } else if (filled) {
        // Fill and outline in the one colour are one shape, so a raster operation applies once.
        draw(penColor, [&](QPainter &painter, const QColor &c) {
            painter.fillRect(rect, c);
            drawOutline(painter, rect, linePen(c));
        });
    } else {
        if (fillStyle_ != FillTransparent) {
            draw(fillColor_, [&](QPainter &painter, const QColor &c) {
                painter.fillRect(rect, QBrush(c, brushStyle(fillStyle_)));
            });
        }
        draw(penColor, [&](QPainter &painter, const QColor &c) {
            drawOutline(painter, rect, linePen(c));
        });
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::PSet(double x, double y, std::optional<quint32> color)
{
    const QPoint at = pixelPoint(x, y);
    draw(color.value_or(foreColor_), [&](QPainter &painter, const QColor &c) {
        if (drawWidth_ == 1) {
            painter.fillRect(QRect(at, QSize(1, 1)), c);
        } else {
            painter.setPen(QPen(c, drawWidth_, Qt::SolidLine, Qt::RoundCap));
            painter.drawPoint(at);
        }
    });
    currentX_ = x;
    currentY_ = y;
}

void PictureBox::Print(const QString &text, bool stayOnLine)
{
    const QStringList lines = textLines(text);
    const QFont font = drawingFont();
    const QFontMetrics metrics(font, &fontDevice_);
    const QPoint start = pixelPoint(currentX_, currentY_);
    if (!image_.isNull()) {
        QPainter painter(&image_);
        painter.setFont(font);
        painter.setPen(VB::colorFromValue(foreColor_));
        for (int i = 0; i < lines.size(); ++i) {
            const int left = i == 0 ? start.x() : 0;
            painter.drawText(QPoint(left, start.y() + i * metrics.height() + metrics.ascent()), lines[i]);
        }
    }
    const int lineBreaks = int(lines.size()) - 1;
    if (stayOnLine) {
        const double lineStart = lineBreaks == 0 ? currentX_ : ScaleLeft();
        currentX_ = lineStart + unitsFromPixelsX(metrics.horizontalAdvance(lines.last()));
        currentY_ += unitsFromPixelsY(double(lineBreaks) * metrics.height());
    } else {
        currentX_ = ScaleLeft();
        currentY_ += unitsFromPixelsY(double(lineBreaks + 1) * metrics.height());
    }
}

void PictureBox::PaintPixels(const std::function<void(QPainter &)> &paint)
{
    if (image_.isNull())
        return;
    QPainter painter(&image_);
    paint(painter);
}

void PictureBox::PaintPicture(const QImage &picture, double x, double y, std::optional<double> width,
                              std::optional<double> height)
{
    if (image_.isNull() || picture.isNull())
        return;
    const double pixelWidth = width ? *width * pixelsPerUnitX() : picture.width();
    const double pixelHeight = height ? *height * pixelsPerUnitY() : picture.height();
    QPainter painter(&image_);
    painter.drawImage(QRectF(toPixelX(x), toPixelY(y), pixelWidth, pixelHeight), picture);
}

qint64 PictureBox::Point(double x, double y) const
{
    const QPoint at = pixelPoint(x, y);
    if (!image_.rect().contains(at))
        return -1;
    return VB::colorValue(QColor(image_.pixel(at)));
}
