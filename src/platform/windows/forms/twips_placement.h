// Widgets placed in twips, the unit the windows are designed in.
#pragma once

#include "platform/windows/twips.h"

#include <QWidget>

namespace Twips {

// Gives `widget` the rectangle (left, top, width, height) in twips.
inline void place(QWidget *widget, double left, double top, double width, double height)
{
    widget->setGeometry(toPixels(left, top, width, height));
}

// A new child widget of `parent` at the rectangle (left, top, width, height) in twips.
template <class Widget>
Widget *placed(QWidget *parent, double left, double top, double width, double height)
{
    auto *widget = new Widget(parent);
    place(widget, left, top, width, height);
    return widget;
}

} // namespace Twips
