/*
 * Draws the tree pictures in code. pictureAt maps a position to a shape and an optional alarm
 * colour. drawIcon paints that shape on a 16 by 16 transparent image and then adds the coloured
 * mark. ImageListTree fills one shared ImageList with positions 1 to 70 on first use, and named
 * hands it out for the one name it knows.
 */
#include "platform/forms/tree_image_list.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// Plain is the fallback shape for positions without a picture of their own.
enum class Shape { Plain, Database, Route, Plant, Machine, Point, Direction, ManualEntry,
                   Thermometer, Target, ShowButton };

struct Picture {
    Shape shape;
    QColor mark;   // the alarm colour of the ball, dot, bulb or face; invalid for none
};

// Alarm colours shared by every marked picture.
const QColor Red(220, 30, 30);
const QColor Yellow(240, 200, 0);
const QColor Green(30, 170, 50);

// What each position shows. The coloured variants of a kind tell the alarm level of the node.
Picture pictureAt(int position)
{
    // Unlisted positions fall to default; position 7, for example, becomes a grey square, so every
    // position from 1 to 70 gets some icon. Position 44 traces as Machine with Red: the grey-blue
    // body, then a red ball at the lower right.
    switch (position) {
    case 1: return {Shape::Database, {}};
    case 2: return {Shape::Route, {}};
    case 3: return {Shape::Plant, {}};
    case 4: return {Shape::Machine, {}};
    case 5: return {Shape::Point, {}};
    case 6: return {Shape::Direction, {}};
    case 25: return {Shape::ShowButton, {}};
    case 27: return {Shape::Database, Green};   // the active database
    case 41: return {Shape::Plant, Red};
    case 42: return {Shape::Plant, Yellow};
    case 43: return {Shape::Plant, Green};
    case 44: return {Shape::Machine, Red};
    case 45: return {Shape::Machine, Yellow};
    case 46: return {Shape::Machine, Green};
    case 47: return {Shape::Point, Red};
    case 48: return {Shape::Point, Yellow};
    case 49: return {Shape::Point, Green};
    case 50: return {Shape::Direction, Red};
    case 51: return {Shape::Direction, Yellow};
    case 52: return {Shape::Direction, Green};
    case 53: return {Shape::ManualEntry, {}};
    case 54: return {Shape::ManualEntry, Red};
    case 55: return {Shape::ManualEntry, Yellow};
    case 56: return {Shape::ManualEntry, Green};
    case 63: return {Shape::Thermometer, Yellow};
    case 64: return {Shape::Thermometer, Red};
    case 65: return {Shape::Thermometer, Green};
    case 67: return {Shape::Target, Red};
    case 68: return {Shape::Target, Yellow};
    case 69: return {Shape::Target, Red};
    case 70: return {Shape::Target, Green};
    default: return {Shape::Plain, {}};
    }
}

void drawShape(QPainter &p, Shape shape)
{
    // Coordinates are pixels of the 16 by 16 image. Each shape is outlined in black and filled
    // with its own brush.
    p.setPen(QPen(Qt::black, 1));
    switch (shape) {
    case Shape::Plain:
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(3, 3, 9, 9);
        break;
    case Shape::Database:
        p.setBrush(QColor(90, 130, 200));
        p.drawEllipse(2, 1, 11, 4);
        // The body rectangle is drawn after the top ellipse and covers its lower part, so only the
        // upper curve shows.
        p.drawRect(2, 3, 11, 10);
        break;
    case Shape::Route:
        p.setBrush(QColor(150, 110, 200));
        p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(7, 2), QPoint(13, 13)}));
        break;
    case Shape::Plant:
        p.setBrush(QColor(170, 120, 80));
        p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(1, 6), QPoint(5, 3), QPoint(9, 6),
                                QPoint(9, 3), QPoint(12, 3), QPoint(12, 14)}));
        break;
    case Shape::Machine:
        p.setBrush(QColor(110, 140, 170));
        p.drawRect(1, 5, 8, 7);
        p.drawEllipse(9, 5, 6, 6);
        break;
    case Shape::Point:
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(5, 2, 5, 9);
        break;
    case Shape::Direction:
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(2, 2, 5, 7);
        p.drawLine(4, 9, 12, 14);
        break;
    case Shape::ManualEntry:
        p.setBrush(Qt::white);
        p.drawRect(2, 1, 9, 12);
        p.drawLine(12, 2, 8, 10);
        break;
    case Shape::Thermometer:
        p.setBrush(Qt::white);
        p.drawRect(6, 1, 3, 10);
        break;
    case Shape::Target:
        p.setBrush(Qt::white);
        p.drawEllipse(1, 1, 13, 13);
        break;
    case Shape::ShowButton:
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(1, 4, 13, 7);
        break;
    }
}

void drawMark(QPainter &p, Shape shape, const QColor &colour)
{
    // Pen and brush are set again because the mark is drawn over whatever brush the shape left.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    switch (shape) {
    case Shape::Thermometer:
        p.drawEllipse(4, 9, 7, 6);
        break;
    case Shape::Target:
        p.drawEllipse(4, 4, 7, 7);
        break;
    default:
        // Shapes without a place of their own get a small ball in the lower right corner, spanning
        // pixels 9 to 15.
        p.drawEllipse(9, 9, 6, 6);
        break;
    }
}

QIcon drawIcon(int position)
{
    // A transparent premultiplied ARGB image lets antialiased edges blend with the row background.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const Picture picture = pictureAt(position);
    drawShape(painter, picture.shape);
    if (picture.mark.isValid())
        drawMark(painter, picture.shape, picture.mark);
    // The painter is ended before the image is converted, so all drawing is finished first.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

const ImageList &ImageList::ImageListTree()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // initialisation thread-safe; QPixmap needs a QGuiApplication to exist by then.
    static const ImageList list = [] {
        ImageList made;
        // Every position from 1 to 70 is set, so count() is 70 and contains(71) is false.
        for (int position = 1; position <= 70; ++position)
            made.set(position, drawIcon(position));
        return made;
    }();
    return list;
}

const ImageList *ImageList::named(const QString &name)
{
    // The comparison ignores case, so "imagelisttree" also matches; any other name, empty
    // included, gives null, which views treat as no pictures.
    if (name.compare(QLatin1String("ImageListTree"), Qt::CaseInsensitive) == 0)
        return &ImageListTree();
    return nullptr;
}
