// The pictures of "ImageListTree" and "ImageListSpectru". Generic things (the database, a filter,
// a chart, a check mark, a note, a document, an export) come from the icon theme; the kinds of
// the plant hierarchy, the measures and every picture that tells an alarm zone are our own
// drawings, so that their colours always mean the same.
#include "platform/windows/icon_theme.h"
#include "platform/views/image_list.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The figure a picture draws. drawShape has one case for each; Blank draws nothing, and
// SheetExport and ReportPreview are used only by spectrumPictureAt.
enum class Shape {
    Blank, Database, Route, Plant, Machine, Point, Direction, ManualEntry, Thermometer, Target,
    TrendChart, Check, Note, Document, Spectrum, Millivolt, Bearing, Envelope, TimeSignal,
    SheetExport, ReportPreview,
};

// An overlay drawn after the shape, in the lower right of the 16-unit grid. Excluded also fades
// the shape first (see drawn).
enum class Mark { None, Ball, Tick, Excluded };

// What one position shows. colour is read by the boxed, ringed and bulb shapes and by the Ball
// mark; a named themeIcon is tried before any drawing.
struct Picture {
    Shape shape;
    QColor colour;          // the alarm colour of the ball, box, bulb or face; invalid: none
    Mark mark = Mark::None;
    const char *themeIcon = nullptr;   // the theme's picture, when it has one
};

// The zone colours shared by boxes, balls, bulbs and targets. Green also strokes the Check shape
// and Red the Excluded cross.
const QColor Red(214, 40, 40);
const QColor Yellow(240, 196, 0);
const QColor Green(40, 160, 60);
const QColor Grey(150, 150, 150);

// What each position shows. The coloured variants of a kind tell the alarm zone of the node.
Picture pictureAt(int position)
{
    // Positions with no case (7, 9–13, 15–19, 28, 31, 35–39, and anything outside 1–71) fall to
    // default: a Blank picture, which draws a transparent square.
    switch (position) {
    case 1: return {Shape::Database, {}, Mark::None, "server-database"};
    case 2: return {Shape::Route, {}, Mark::None, "view-filter"};
    // Plant, Machine, Point and Direction use fixed fills of their own, so the empty colour here
    // is never read; with no themeIcon they are always drawn.
    case 3: return {Shape::Plant, {}};
    case 4: return {Shape::Machine, {}};
    case 5: return {Shape::Point, {}};
    case 6: return {Shape::Direction, {}};
    case 8: return {Shape::Spectrum, Green, Mark::Tick};
    case 14: return {Shape::Document, {}, Mark::None, "x-office-document"};
    case 20: return {Shape::Spectrum, Green};
    case 21: return {Shape::Spectrum, Yellow};
    case 22: return {Shape::Spectrum, Red};
    case 23: return {Shape::Spectrum, Grey};
    // The two kinds of note record of a transfer file.
    case 24: return {Shape::Note, {}};
    case 25: return {Shape::TrendChart, {}, Mark::None, "office-chart-line"};
    case 26: return {Shape::Millivolt, Grey};
    case 27: return {Shape::Check, {}, Mark::None, "checkmark"};
    case 29: return {Shape::Bearing, Yellow};
    case 30: return {Shape::Bearing, Red};
    case 32: return {Shape::Note, {}, Mark::Tick};
    // The plain sensor faded, with a red cross over its lower right.
    case 33: return {Shape::Direction, {}, Mark::Excluded};
    case 34: return {Shape::Note, {}, Mark::None, "note"};
    // A machine marked for copying into another database.
    case 40: return {Shape::Machine, {}, Mark::Tick};
    // Each ball variant is the kind's plain shape with a ball in the zone colour at its lower
    // right, so plain and alarmed nodes look alike apart from the ball.
    case 41: return {Shape::Plant, Red, Mark::Ball};
    case 42: return {Shape::Plant, Yellow, Mark::Ball};
    case 43: return {Shape::Plant, Green, Mark::Ball};
    case 44: return {Shape::Machine, Red, Mark::Ball};
    case 45: return {Shape::Machine, Yellow, Mark::Ball};
    case 46: return {Shape::Machine, Green, Mark::Ball};
    case 47: return {Shape::Point, Red, Mark::Ball};
    case 48: return {Shape::Point, Yellow, Mark::Ball};
    case 49: return {Shape::Point, Green, Mark::Ball};
    case 50: return {Shape::Direction, Red, Mark::Ball};
    case 51: return {Shape::Direction, Yellow, Mark::Ball};
    case 52: return {Shape::Direction, Green, Mark::Ball};
    case 53: return {Shape::ManualEntry, {}};
    case 54: return {Shape::ManualEntry, Red, Mark::Ball};
    case 55: return {Shape::ManualEntry, Yellow, Mark::Ball};
    case 56: return {Shape::ManualEntry, Green, Mark::Ball};
    case 57: return {Shape::Envelope, Grey};
    case 58: return {Shape::Envelope, Red};
    case 59: return {Shape::Envelope, Yellow};
    case 60: return {Shape::Envelope, Green};
    case 61: return {Shape::TimeSignal, {}};
    case 62: return {Shape::Envelope, Green, Mark::Tick};
    case 63: return {Shape::Thermometer, Yellow};
    case 64: return {Shape::Thermometer, Red};
    case 65: return {Shape::Thermometer, Green};
    // Excluded thermometer: a grey bulb, faded, under the red cross.
    case 66: return {Shape::Thermometer, Grey, Mark::Excluded};
    case 67: return {Shape::Target, Grey, Mark::Excluded};
    case 68: return {Shape::Target, Yellow};
    case 69: return {Shape::Target, Red};
    case 70: return {Shape::Target, Green};
    case 71: return {Shape::ManualEntry, {}, Mark::Excluded};
    default: return {Shape::Blank, {}};
    }
}

// The dark 1-unit pen that most shapes share. Under the scale in drawn it is 1 px wide at size 16
// and 2 px at size 32.
QPen outline() { return QPen(QColor(40, 40, 40), 1); }

// A box of the measurement list in the colour of its zone.
void box(QPainter &p, const QColor &colour)
{
    p.setPen(outline());
    p.setBrush(colour);
    // The half-unit offsets put the 1-unit outline on whole pixels at size 16, so it draws sharp
    // instead of spread over two pixels. The box spans 1.5 to 14.5.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
}

// Six white bars standing on y = 13, 1.8 units apart from x = 3.5, so the last one sits at 3.5 + 9
// = 12.5, inside the box. The tallest (10) reaches up to y = 3.
void spectrumLines(QPainter &p)
{
    p.setPen(QPen(Qt::white, 1.4));
    const double heights[] = {3, 8, 5, 10, 4, 6};
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(3.5 + 1.8 * i, 13), QPointF(3.5 + 1.8 * i, 13 - heights[i]));
}

// A filled disc with a white hole of 0.45 of its radius, both outlined. For Bearing (centre 8,
// radius 7) the disc spans 1 to 15 and the hole's radius is 3.15.
void bearingRing(QPainter &p, const QPointF &centre, double radius, const QColor &colour)
{
    p.setPen(outline());
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius * 0.45, radius * 0.45);
}

// A white sheet with a rising line: a trend chart, or a page of notes with one.
void sheetWithTrend(QPainter &p, const QRectF &sheet)
{
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(40, 90, 200), 1.4));
    const double l = sheet.left(), b = sheet.bottom(), w = sheet.width(), h = sheet.height();
    p.drawPolyline(QPolygonF({QPointF(l + 0.15 * w, b - 0.2 * h),
                              QPointF(l + 0.4 * w, b - 0.45 * h),
                              QPointF(l + 0.6 * w, b - 0.35 * h),
                              QPointF(l + 0.85 * w, b - 0.75 * h)}));
}

// A white sheet ruled across from `left` to `right` at the heights given, the pen left in the
// rules' colour.
void ruledSheet(QPainter &p, const QRectF &sheet, const QColor &rules, double left, double right,
                std::initializer_list<double> heights)
{
    // The pen is not reset after the rules, so a caller's next line comes out in the rules'
    // colour.
    p.setPen(outline());
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(rules, 1));
    for (double y : heights)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

// Each case sets the pen and brush it needs; whatever it leaves behind stays on the painter for
// drawMark.
void drawShape(QPainter &p, const Picture &picture)
{
    // Invalid when the picture has none. Thermometer and Target fall back to Grey; the boxed and
    // ringed shapes pass it on as it is.
    const QColor colour = picture.colour;
    switch (picture.shape) {
    case Shape::Blank:
        break;
    case Shape::Database:
        p.setPen(outline());
        p.setBrush(QColor(90, 130, 200));
        p.drawRect(QRectF(2.5, 3.5, 11, 9));
        p.drawEllipse(QRectF(2.5, 1.5, 11, 4));
        p.drawEllipse(QRectF(2.5, 10.5, 11, 4));
        break;
    case Shape::Route:
        p.setPen(outline());
        p.setBrush(QColor(150, 110, 200));
        // A funnel: the wide top narrows to a spout from y = 8.5 down to 14.
        p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(14.5, 2.5), QPointF(9.5, 8.5),
                                 QPointF(9.5, 14), QPointF(6.5, 12.5), QPointF(6.5, 8.5)}));
        break;
    case Shape::Plant:
        // A factory hall with a saw-tooth roof and a chimney.
        p.setPen(outline());
        p.setBrush(QColor(178, 98, 70));
        p.drawPolygon(QPolygonF({QPointF(0.5, 14.5), QPointF(0.5, 7.5), QPointF(4.5, 4.5),
                                 QPointF(4.5, 7.5), QPointF(8.5, 4.5), QPointF(8.5, 7.5),
                                 QPointF(11, 5.5), QPointF(11, 1.5), QPointF(13.5, 1.5),
                                 QPointF(13.5, 14.5)}));
        p.setBrush(QColor(250, 230, 150));
        p.drawRect(QRectF(2.5, 9.5, 2, 2));
        p.drawRect(QRectF(6.5, 9.5, 2, 2));
        break;
    case Shape::Machine:
        // A motor with cooling fins driving a pump.
        p.setPen(outline());
        p.setBrush(QColor(70, 120, 180));
        p.drawRect(QRectF(0.5, 4.5, 7, 7));
        p.drawLine(QPointF(2.5, 4.5), QPointF(2.5, 11.5));
        p.drawLine(QPointF(4.5, 4.5), QPointF(4.5, 11.5));
        p.drawLine(QPointF(7.5, 8), QPointF(9.5, 8));
        p.setBrush(QColor(190, 190, 200));
        p.drawEllipse(QRectF(9, 4.5, 6.5, 7));
        p.drawLine(QPointF(0.5, 13.5), QPointF(15.5, 13.5));
        break;
    case Shape::Point:
        // A sensor standing on a machine surface, with its cable.
        p.setPen(outline());
        p.setBrush(QColor(120, 120, 130));
        p.drawRect(QRectF(0.5, 11.5, 15, 3));
        p.setBrush(QColor(230, 170, 40));
        p.drawRect(QRectF(4.5, 4.5, 5, 7));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree. The arc starts at 90° (the top) and runs 90°
        // anticlockwise, so the cable is the upper-left quarter of the circle centred on (11,
        // 4.5).
        p.drawArc(QRectF(7, 0.5, 8, 8), 90 * 16, 90 * 16);
        break;
    case Shape::Direction:
        // A sensor with an arrow along its measuring axis.
        p.setPen(outline());
        p.setBrush(QColor(230, 170, 40));
        p.drawRect(QRectF(1.5, 5.5, 5, 7));
        // A thicker pen for the stem and the arrow, so they stand out against the outline.
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(4, 5), QPointF(4, 1.5));
        p.drawLine(QPointF(7, 9), QPointF(13, 9));
        // The arrowhead closes the shaft at its right end, x = 13.5.
        p.drawPolyline(QPolygonF({QPointF(11, 6.5), QPointF(13.5, 9), QPointF(11, 11.5)}));
        break;
    case Shape::ManualEntry:
        // A note pad with a pen.
        p.setPen(outline());
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 9, 13));
        p.drawLine(QPointF(3, 5), QPointF(9, 5));
        p.drawLine(QPointF(3, 8), QPointF(9, 8));
        p.setPen(QPen(QColor(40, 70, 160), 2));
        p.drawLine(QPointF(14.5, 2), QPointF(8, 11));
        break;
    case Shape::Thermometer:
        p.setPen(outline());
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(6, 0.5, 4, 11), 2, 2);
        // The bulb comes after the tube so that it covers the tube's foot, and the column inside
        // the tube takes the same colour.
        p.setBrush(colour.isValid() ? colour : Grey);
        p.drawEllipse(QRectF(4, 9, 8, 6.5));
        p.drawRect(QRectF(7.5, 4, 1, 6));
        break;
    case Shape::Target:
        p.setPen(outline());
        p.setBrush(Qt::white);
        // Two white rings, then the centre disc in the zone colour.
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.setBrush(colour.isValid() ? colour : Grey);
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    case Shape::TrendChart:
        sheetWithTrend(p, QRectF(1.5, 1.5, 13, 13));
        break;
    case Shape::Check:
        // No outline: only a thick green stroke.
        p.setPen(QPen(Green, 2.5));
        p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)}));
        break;
    case Shape::Note:
        p.setPen(outline());
        p.setBrush(QColor(250, 225, 90));
        p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(14.5, 1.5), QPointF(14.5, 11),
                                 QPointF(12, 14.5), QPointF(9, 12.5), QPointF(6, 14.5),
                                 QPointF(1.5, 13)}));
        break;
    case Shape::Document:
        sheetWithTrend(p, QRectF(2.5, 0.5, 11, 15));
        break;
    case Shape::SheetExport:
        // A sheet of cells with an arrow leaving it: the values go out to a spreadsheet.
        ruledSheet(p, QRectF(0.5, 1.5, 10, 13), QColor(60, 150, 80), 1, 10.5, {5.0, 8.5, 12.0});
        // The column divider uses the rules' pen that ruledSheet left set.
        p.drawLine(QPointF(4.5, 2), QPointF(4.5, 14.5));
        p.setPen(QPen(QColor(40, 90, 200), 1.8));
        p.drawLine(QPointF(7, 8.5), QPointF(14, 8.5));
        p.drawPolyline(QPolygonF({QPointF(11.5, 5.5), QPointF(14.5, 8.5), QPointF(11.5, 11.5)}));
        break;
    case Shape::ReportPreview:
        // A page of text under a magnifying glass: the report as it will be printed.
        ruledSheet(p, QRectF(1.5, 0.5, 10, 14), QColor(90, 90, 90), 3.5, 9.5, {3.5, 6.0, 8.5});
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(QColor(200, 225, 250));
        // The lens, centred on (10, 10) with radius 3.2, covers the page's lower right. The handle
        // starts at 12.3, about 10 + 3.2/√2, so it leaves from the lens's rim.
        p.drawEllipse(QPointF(10, 10), 3.2, 3.2);
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.drawLine(QPointF(12.3, 12.3), QPointF(15, 15));
        break;
    case Shape::Spectrum:
        box(p, colour);
        spectrumLines(p);
        break;
    case Shape::Millivolt: {
        box(p, colour);
        // The font change stays on this painter only, and drawn makes a new painter for each size.
        QFont font = p.font();
        font.setPixelSize(7);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("mV"));
        break;
    }
    case Shape::Bearing:
        bearingRing(p, QPointF(8, 8), 7, colour);
        break;
    case Shape::Envelope:
        box(p, colour);
        // A white ring of radius 4.5 on the box. Its hole (radius about 2.03) is white as well, so
        // only the two outlines show.
        bearingRing(p, QPointF(8, 8), 4.5, Qt::white);
        break;
    case Shape::TimeSignal:
        p.setPen(outline());
        p.setBrush(QColor(20, 60, 40));
        p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
        p.setPen(QPen(QColor(90, 240, 120), 1.2));
        {
            // Three periods, each 4 units wide, from x = 2 to x = 14. Each has a crest at y = 3.5
            // and a trough at 12.5 around the mid-line y = 8; both control points of a curve sit
            // on the same spot.
            QPainterPath wave(QPointF(2, 8));
            for (int i = 0; i < 3; ++i) {
                const double x = 2 + 4 * i;
                wave.cubicTo(QPointF(x + 1, 3.5), QPointF(x + 1, 3.5), QPointF(x + 2, 8));
                wave.cubicTo(QPointF(x + 3, 12.5), QPointF(x + 3, 12.5), QPointF(x + 4, 8));
            }
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
        break;
    }
}

void drawMark(QPainter &p, Mark mark, const QColor &colour)
{
    switch (mark) {
    case Mark::None:
        break;
    case Mark::Ball: {
        // The centre is at 10.5, up and left of the ball's middle (12.25), so the lighter tone
        // (60% brighter) shows as a highlight.
        QRadialGradient shine(QPointF(10.5, 10.5), 4);
        shine.setColorAt(0, colour.lighter(160));
        shine.setColorAt(1, colour);
        p.setPen(outline());
        p.setBrush(shine);
        p.drawEllipse(QRectF(9, 9, 6.5, 6.5));
        break;
    }
    case Mark::Tick:
        // The same points are drawn twice: a wide white stroke, then a narrower green one on top.
        // This makes the tick stand out over any shape beneath it.
        p.setPen(QPen(Qt::white, 3));
        p.drawPolyline(QPolygonF({QPointF(8, 11), QPointF(10.5, 13.5), QPointF(15, 8)}));
        p.setPen(QPen(QColor(20, 90, 30), 1.6));
        p.drawPolyline(QPolygonF({QPointF(8, 11), QPointF(10.5, 13.5), QPointF(15, 8)}));
        break;
    case Mark::Excluded:
        p.setPen(QPen(Red, 2));
        p.drawLine(QPointF(10, 10), QPointF(15, 15));
        p.drawLine(QPointF(15, 10), QPointF(10, 15));
        break;
    }
}

// Renders a picture as a size × size pixmap. It starts from a transparent image, scales the
// 16-unit grid to fill it (32 gives scale 2), then draws the shape, the fade if any, and the mark.
QPixmap drawn(const Picture &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    drawShape(painter, picture);
    if (picture.mark == Mark::Excluded) {
        // An excluded item is the included one faded, with a cross.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(QRectF(0, 0, 16, 16), QColor(255, 255, 255, 130));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    drawMark(painter, picture.mark, picture.colour);
    // Painting must end before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

// The pictures of the trend windows' toolbars: the three measures, then the spreadsheet export
// and the report to the word processor. Position 4 holds none.
Picture spectrumPictureAt(int position)
{
    // One blue shared by the two measures, not a zone colour.
    const QColor measure(70, 120, 190);
    switch (position) {
    case 1: return {Shape::TrendChart, {}};
    case 2: return {Shape::Bearing, measure};
    case 3: return {Shape::Envelope, measure};
    case 5: return {Shape::SheetExport, {}, Mark::None, "document-export"};
    case 6: return {Shape::ReportPreview, {}, Mark::None, "document-print-preview"};
    default: return {Shape::Blank, {}};
    }
}

// Pixmaps at 16 and 32 px; QIcon picks the better one for the size asked of it.
QIcon drawnIcon(const Picture &picture)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(drawn(picture, size));
    return icon;
}

// The theme's picture wins only when one is named and the theme finds it. Otherwise, and for every
// zone picture (none names one), the drawing is used.
QIcon pictureIcon(const Picture &picture)
{
    if (picture.themeIcon) {
        const QIcon themed = IconTheme::icon(QString::fromLatin1(picture.themeIcon));
        if (!themed.isNull())
            return themed;
    }
    return drawnIcon(picture);
}

// The positions that both trend-toolbar lists fill. 4 is left out.
constexpr int SpectruPositions[] = {1, 2, 3, 5, 6};

} // namespace

const ImageList &ImageList::ImageListTree()
{
    // A local static is built once, on the first call, and C++ makes that first call thread-safe.
    // Every call returns the same list.
    static const ImageList list = [] {
        ImageList made;
        // set is called for every position from 1 to 71, the Blank ones included.
        for (int position = 1; position <= 71; ++position)
            made.set(position, pictureIcon(pictureAt(position)));
        return made;
    }();
    return list;
}

const ImageList &ImageList::ImageListSpectru()
{
    static const ImageList list = [] {
        ImageList made;
        for (int position : SpectruPositions)
            made.set(position, pictureIcon(spectrumPictureAt(position)));
        return made;
    }();
    return list;
}

// Built anew on each call, and from drawings only: the theme is never asked.
ImageList ImageList::SpectruDrawings()
{
    ImageList made;
    for (int position : SpectruPositions)
        made.set(position, drawnIcon(spectrumPictureAt(position)));
    return made;
}

// Matches regardless of case; any other name gives nullptr.
const ImageList *ImageList::named(const QString &name)
{
    if (name.compare(QLatin1String("ImageListTree"), Qt::CaseInsensitive) == 0)
        return &ImageListTree();
    if (name.compare(QLatin1String("ImageListSpectru"), Qt::CaseInsensitive) == 0)
        return &ImageListSpectru();
    return nullptr;
}
