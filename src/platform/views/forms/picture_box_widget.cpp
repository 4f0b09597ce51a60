/*
 * Shows a PictureBox's drawing in a widget. The picture's pixel size is kept equal to the widget's
 * on construction, on Move and on every resize, and the widget repaints at once whenever the
 * picture asks for a refresh.
 */
#include "platform/views/forms/picture_box_widget.h"

#include "platform/windows/twips.h"

#include <QPainter>
#include <qdrawutil.h>

PictureBoxWidget::PictureBoxWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_.resizePixels(size());
    // Refresh must show the drawing at once, also inside a loop that does not yield.
    picture_.setRefreshListener([this] { repaint(); });
}

void PictureBoxWidget::Move(double left, double top, double width, double height)
{
    setGeometry(Twips::toPixels(left, top, width, height));
    picture_.resizePixels(geometry().size());
}

void PictureBoxWidget::resizeEvent(QResizeEvent *event)
{
    picture_.resizePixels(size());
    QWidget::resizeEvent(event);
}

void PictureBoxWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int border = picture_.borderPixels();
    if (border > 0)
        qDrawShadePanel(&painter, rect(), palette(), true, border);
    // The image is drawn inset by the border width, inside the sunken panel.
    painter.drawImage(border, border, picture_.Image());
}
