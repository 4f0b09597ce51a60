/*
 * Makes a boxed QLabel that shows the given colour by filling its background from its palette's
 * Window colour.
 */
#include "platform/windows/forms/colour_square.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

QLabel *makeColourSquare(QWidget *parent, const QColor &colour)
{
    auto *square = new QLabel(parent);
    square->setFrameShape(QFrame::Box);
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, colour);
    square->setPalette(palette);
    return square;
}
