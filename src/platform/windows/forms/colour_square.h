// A small framed square filled with one colour: the limit colours beside the limit boxes and
// the markers of a plot.
#pragma once

class QColor;
class QLabel;
class QWidget;

QLabel *makeColourSquare(QWidget *parent, const QColor &colour);
