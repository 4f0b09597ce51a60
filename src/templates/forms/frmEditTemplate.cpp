/*
 * A dialog that edits a template's name, description and picture on copies. The setters fill
 * editName, editNote and pictureValue. exec() resets accepted and loads those values into the
 * controls. OK writes the typed texts back, and Browse replaces both the shown picture and the
 * stored bytes. The picture on view is also kept in shown and given to the shared frmPictView,
 * which opens on a double click on the thumbnail.
 */
#include "templates/forms/frmEditTemplate.h"

#include "documents/machine_picture.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/translation.h"
#include "templates/forms/frmPictView.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <limits>

namespace {

QString tr_(const char *english, int number)
{
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

// The picture files Browse offers, each kind on its own and all seven together first.
const QString PictureFilesFilter = QStringLiteral(
    "(*.bmp,*.jpg,*.gif,*.wmf,*.rle,*.cur,*.ico)|*.bmp;*.jpg;*.gif;*.wmf;*.rle;*.cur;*.ico|"
    " (*.bmp)|*.bmp| (*.jpg)|*.jpg| (*.gif)|*.gif| (*.wmf)|*.wmf| (*.rle)|*.rle| (*.cur)|*.cur|"
    " (*.ico)|*.ico");

} // namespace

frmEditTemplate::frmEditTemplate(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEditTemplate"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    // The fixed size and the place of every control are given in twips and turned into pixels by
    // the Twips helpers.
    setFixedSize(Twips::pixelsX(5265), Twips::pixelsY(2595));
    const auto place = [](QWidget *widget, const char *name, QRect where) {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(where);
    };
    lblName = new QLabel(this);
    place(lblName, "lblName", Twips::toPixels(180, 60, 4935, 240));
    Text1 = new QLineEdit(this);
    place(Text1, "Text1", Twips::toPixels(180, 300, 4935, 312));
    lblDescription = new QLabel(this);
    place(lblDescription, "lblDescription", Twips::toPixels(120, 780, 5055, 240));
    Text2 = new QLineEdit(this);
    place(Text2, "Text2", Twips::toPixels(120, 1080, 5055, 312));
    Image1 = new QLabel(this);
    place(Image1, "Image1", Twips::toPixels(120, 1440, 1332, 1092));
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    // The filter lets eventFilter catch a double click on the thumbnail, which a QLabel has no
    // signal for.
    Image1->installEventFilter(this);
    Command3 = new QPushButton(this);
    place(Command3, "Command3", Twips::toPixels(1560, 2100, 915, 435));
    Command1 = new QPushButton(this);
    place(Command1, "Command1", Twips::toPixels(3180, 2100, 915, 432));
    Command1->setDefault(true);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", Twips::toPixels(4260, 2100, 915, 432));
    // The captions come from translation and are shown as they are, never as markup.
    for (QLabel *label : {lblName, lblDescription})
        label->setTextFormat(Qt::PlainText);

    // Only OK writes the typed texts back; Cancel leaves editName, editNote and accepted as they
    // were.
    connect(Command1, &QPushButton::clicked, this, [this] {
        editName = Text1->text();
        editNote = Text2->text();
        accepted = true;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command3, &QPushButton::clicked, this, &frmEditTemplate::Command3_Click);
}

int frmEditTemplate::exec()
{
    // Cleared on every showing, so RetValue() reports only the OK of this showing.
    accepted = false;
    // Form_Load runs before every exec, so setters called between two showings take effect.
    Form_Load();
    return QDialog::exec();
}

void frmEditTemplate::Form_Load()
{
    Command1->setText(tr_("OK", 91));
    Command2->setText(tr_("Cancel", 92));
    Command3->setText(tr_("Browse", 74) + QStringLiteral("..."));
    setWindowTitle(tr_("Edit Template", 128));
    lblName->setText(tr_("Template name", 129));
    lblDescription->setText(tr_("Template description", 130));
    Text1->setText(editName);
    Text2->setText(editNote);
    // The stored bytes are decoded from memory; bytes that are no picture show none.
    showPicture(pictureValue ? modDatabase::PictureFromBytes(*pictureValue) : QImage());
}

void frmEditTemplate::showPicture(const QImage &picture)
{
    // Kept so that a double click shows the same picture, also after Browse.
    shown = picture;
    Image1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    // The shared viewer is updated as well, so an open view follows the picture.
    frmPictView::instance().setPicture(picture);
}

void frmEditTemplate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the name with its text selected once the dialog shows, so typing replaces the
    // name.
    Text1->setFocus();
    Text1->selectAll();
}

void frmEditTemplate::Command3_Click()
{
    FileRequest request;
    request.title = tr_("Open picture file", 107);
    request.filter = PictureFilesFilter;
    request.filterIndex = 1;
    request.fileMustExist = true;
    const std::optional<QString> path = prompter().openFile(request);
    if (!path)
        return;
    // The picture on show is loaded scaled from the file, while the value stored is the file's raw
    // bytes.
    showPicture(modDatabase::LoadPictureScaled(*path));
    QFile file(*path);
    // A file that cannot be opened, or that is larger than 2^31−1 bytes, leaves pictureValue as it
    // was.
    if (!file.open(QIODevice::ReadOnly) || file.size() > std::numeric_limits<std::int32_t>::max())
        return;
    pictureValue = file.readAll();
}

bool frmEditTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        frmPictView &view = frmPictView::instance();
        view.setPicture(shown);
        view.setWindowModality(Qt::ApplicationModal);
        view.show();
        // Consumed here, so the label itself never sees the double click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
