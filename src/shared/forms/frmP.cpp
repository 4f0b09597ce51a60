/*
 * A frameless tool window that holds one picture box and is registered under its name. On each
 * resize the picture is moved to fill the window, less a two-pixel margin.
 */
#include "shared/forms/frmP.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"

namespace {

constexpr quint32 yellow = 0x00FFFF;

} // namespace

frmP::frmP(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmP"));
    resize(Twips::pixelsX(3540), Twips::pixelsY(180));

    Picture1 = new PictureBoxWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->Move(660, 0, 2652, 132);
    Picture1->picture().setBackColor(yellow);

    Forms::add(this, QStringLiteral("frmP"));
}

void frmP::Form_Resize()
{
    const double p = Twips::perPixelX();
    const double q = Twips::perPixelY();
    // Four pixels' worth of twips come off each dimension, two per side: a window 100 pixels wide
    // gives the picture 96 pixels' worth, placed two pixels in.
    const double width = Twips::fromPixelsX(this->width()) - 4 * p;
    const double height = Twips::fromPixelsY(this->height()) - 4 * q;
    // A window too small for the margins leaves the picture where it is.
    if (width < 0 || height < 0)
        return;
    Picture1->Move(2 * p, 2 * q, width, height);
}

void frmP::resizeEvent(QResizeEvent *event)
{
    Form_Resize();
    QWidget::resizeEvent(event);
}
