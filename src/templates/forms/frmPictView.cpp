/*
 * Keeps at most one picture window alive through a guarded static pointer: instance creates the
 * window on demand and loaded only reads it. Writing a machine number reads that machine's picture
 * and stored size through the main connection. setPicture takes a picture directly and skips the
 * database. Either way the label is placed again on every resize. Closing zeroes the number so the
 * same machine loads again, and WA_DeleteOnClose then deletes the window, which nulls the pointer.
 */
#include "templates/forms/frmPictView.h"

#include "documents/machine_picture.h"
#include "hierarchy/picture_fit.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace {

// A QPointer clears itself when its window is deleted, so after a close this reads as null rather
// than dangling, and instance builds a new window.
QPointer<frmPictView> &pictureWindow()
{
    static QPointer<frmPictView> window;
    return window;
}

} // namespace

frmPictView::frmPictView(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPictView"));
    setWindowTitle(QStringLiteral("Picture view"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips::pixelsX(5175), Twips::pixelsY(4560));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    Image1->hide();
    Forms::add(this, QStringLiteral("frmPictView"));
}

frmPictView::~frmPictView()
{
    Forms::remove(this);
}

frmPictView &frmPictView::instance()
{
    QPointer<frmPictView> &window = pictureWindow();
    if (!window)
        window = new frmPictView;
    return *window;
}

frmPictView *frmPictView::loaded()
{
    return pictureWindow().data();
}

void frmPictView::setNr(std::int32_t machineId)
{
    // Since closeEvent zeroes nr, a machine asked for again after a close is read anew; otherwise
    // the same id keeps the picture already shown.
    if (machineId == nr)
        return;
    nr = machineId;
    Image1->hide();
    QImage loadedPicture;
    // Without a main connection loadedPicture stays null, so setPicture below clears the label and
    // hides it.
    if (Connection *connection = openMainConnection())
        loadedPicture = modDatabase::GetMachinePicture(*connection, machineId, fileSize);
    else
        fileSize = 0;   // nothing stored can be read: the editor must not show the last size
    setPicture(loadedPicture);
}

void frmPictView::setPicture(const QImage &picture)
{
    image = picture;
    Image1->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    RePaint_Image1();
}

void frmPictView::RePaint_Image1()
{
    Image1->hide();
    if (image.isNull())
        return;
    const QRectF place = DatabaseEdit::fitPicture(width(), height(), image.width(), image.height());
    // An empty placement leaves the label hidden rather than showing it at zero size.
    if (place.isEmpty())
        return;
    Image1->setGeometry(place.toRect());
    Image1->show();
}

void frmPictView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    RePaint_Image1();
}

void frmPictView::closeEvent(QCloseEvent *event)
{
    // The next machine written loads its picture again.
    nr = 0;
    Forms::remove(this);
    QWidget::closeEvent(event);
}
