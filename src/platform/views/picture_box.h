// The picture box that keeps its drawing, with the classic scale, pen, text and drawing members.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>

class QPainter;
class QPen;

// Colours are 32-bit values 0x00BBGGRR (red in the low byte), as the program stores them.
// Coordinates and lengths are in the current scale's units; the default scale is twips with its
// origin at the inner top-left corner. Drawing outside the picture is clipped. A new box has
// no area, a white background, black pens and no border.
class PictureBox {
public:
    enum ScaleModes { UserScale = 0, TwipsScale = 1, PixelScale = 3 };
    // Raster operations of lines, boxes and dots (pen P, screen S); text and pictures always copy.
    enum DrawModes {
        Blackness = 1, NotMergePen = 2, MaskNotPen = 3, NotCopyPen = 4, MaskPenNot = 5, Invert = 6,
        XorPen = 7, NotMaskPen = 8, MaskPen = 9, NotXorPen = 10, Nop = 11, MergeNotPen = 12,
        CopyPen = 13, MergePenNot = 14, MergePen = 15, Whiteness = 16
    };
    // Pen styles; the broken ones apply to pens one pixel wide only, wider pens draw solid.
    enum DrawStyles { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Invisible = 5, InsideSolid = 6 };
    // Fill of boxes drawn without "filled".
    enum FillStyles { FillSolid = 0, FillTransparent = 1, HorizontalLine = 2, VerticalLine = 3,
                      UpwardDiagonal = 4, DownwardDiagonal = 5, Cross = 6, DiagonalCross = 7 };

    PictureBox();

    // Size. The outer size includes the border; the image is the inner area.
    double Width() const;    // outer width in twips
    double Height() const;   // outer height in twips
    void setSize(double widthTwips, double heightTwips);
    // A resize keeps the drawing at the top left and fills new area with the back colour.
    void resizePixels(QSize outer);
    QSize outerPixels() const { return outer_; }
    QSize innerPixels() const { return image_.size(); }
    // 0 none (the default here), 1 a sunken frame two pixels wide, drawn by the widget.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int borderPixels() const { return borderStyle_ == 1 ? 2 : 0; }
    double twipsPerPixelX() const { return twipsPerPixelX_; }
    double twipsPerPixelY() const { return twipsPerPixelY_; }

    // Scale. Setting a scale member or calling Scale() with corners gives a user scale, which
    // keeps its values when the box is resized; twips and pixel scales follow the size.
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double value);
    void setScaleTop(double value);
    void setScaleWidth(double value);
    void setScaleHeight(double value);
    // (x1, y1) becomes the top-left corner and (x2, y2) the bottom-right one.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to twips.
    void Scale();

    // Colours, pen and fill.
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 color) { foreColor_ = color; }
    quint32 BackColor() const { return backColor_; }
    // Clears the whole picture to the new colour.
    void setBackColor(quint32 color);
    quint32 FillColor() const { return fillColor_; }
    void setFillColor(quint32 color) { fillColor_ = color; }
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    int DrawWidth() const { return drawWidth_; }   // pixels
    void setDrawWidth(int width);
    int DrawMode() const { return drawMode_; }
    void setDrawMode(int mode);
    int DrawStyle() const { return drawStyle_; }
    void setDrawStyle(int style);
    QFont Font() const { return font_; }
    void setFont(const QFont &font) { font_ = font; }

    // The current point, where Print writes next.
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // Drawing. Each leaves the current point where the classic control leaves it.
    // Clears to the back colour; the current point goes to (0, 0).
    void Cls();
    // A line, a box (outlined in the colour and filled by FillStyle and FillColor) or a filled
    // box (filled and outlined in the colour). Without a colour the fore colour is used. Both
    // corners belong to a box. The current point becomes (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<quint32> color = std::nullopt,
              bool box = false, bool filled = false);
    // A dot DrawWidth pixels across; the current point becomes (x, y).
    void PSet(double x, double y, std::optional<quint32> color = std::nullopt);
    // Writes the text in the fore colour with its top-left corner at the current point (the
    // background shows through). Afterwards the current point goes to the start of the next
    // line (ScaleLeft, one text height lower), or, with stayOnLine (the trailing ";"), to the
    // end of the text. Lines of a text after the first start at ScaleLeft.
    void Print(const QString &text, bool stayOnLine = false);
    // Draws a picture with its top-left corner at (x, y), stretched to the width and height
    // given, or at its own size when they are left out.
    void PaintPicture(const QImage &picture, double x, double y,
                      std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt);
    // Draws on the picture with a painter that works in pixels of the inner area, for drawing
    // the members above do not offer (turned text). Scale, current point and font stay.
    void PaintPixels(const std::function<void(QPainter &)> &paint);
    // The colour of the pixel at (x, y), or -1 outside the picture.
    qint64 Point(double x, double y) const;

    // Size of a text in the current font, in scale units; lines of a text stack up.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

    // Shows the drawing now: tells the listener (the widget showing the picture) to repaint.
    void Refresh();
    void setRefreshListener(std::function<void()> listener) { refreshListener_ = std::move(listener); }

    const QImage &Image() const { return image_; }

    // Scale units <-> pixels of the inner area (positions and lengths).
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double unitsFromPixelsX(double pixels) const;
    double unitsFromPixelsY(double pixels) const;

private:
    static QStringList textLines(const QString &text);
    QImage blankImage(QSize size) const;
    QPoint pixelPoint(double x, double y) const;
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;
    void keepScaleAsUser();
    QFont drawingFont() const;
    QPen linePen(const QColor &color) const;
    // Draws a shape in a colour under the current raster operation.
    void draw(quint32 color, const std::function<void(QPainter &, const QColor &)> &shape);

    double twipsPerPixelX_;
    double twipsPerPixelY_;
    QSize outer_;
    int borderStyle_ = 0;
    QImage image_;
    QImage fontDevice_;

    int scaleMode_ = TwipsScale;
    double userLeft_ = 0, userTop_ = 0, userWidth_ = 1, userHeight_ = 1;

    quint32 foreColor_ = 0x000000;
    quint32 backColor_ = 0xFFFFFF;
    quint32 fillColor_ = 0x000000;
    int fillStyle_ = FillTransparent;
    int drawWidth_ = 1;
    int drawMode_ = CopyPen;
    int drawStyle_ = Solid;
    QFont font_;

    double currentX_ = 0;
    double currentY_ = 0;

    std::function<void()> refreshListener_;
};
