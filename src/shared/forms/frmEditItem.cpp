#include "shared/forms/frmEditItem.h"

#include "platform/twips.h"
#include "shared/forms/name_box.h"
#include "shared/name_entry.h"
#include "shared/translation.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double EditItemDesignedWidth = 4425;
constexpr double EditItemDesignedHeight = 1200;

} // namespace

frmEditItem::frmEditItem(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint),
      result(NameEntry::Cancelled)
{
    setObjectName(QStringLiteral("frmEditItem"));
    setModal(true);
    setWindowTitle(QStringLiteral("Setting"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setFixedSize(Twips::pixelsX(EditItemDesignedWidth), Twips::pixelsY(EditItemDesignedHeight));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::toPixels(120, 60, 4152, 312));

    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips::toPixels(1020, 600, 792, 432));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmEditItem::Command1_Click);

    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(Twips::toPixels(2640, 600, 792, 432));
    // Escape and the close box reject the dialog, which leaves the result that loading set.
    connect(Command2, &QPushButton::clicked, this, &frmEditItem::Command2_Click);
}

void frmEditItem::setCapName(const QString &name)
{
    if (!name.trimmed().isEmpty())
        capName = name;
}

QString frmEditItem::Ask(const QString &initialText, QWidget *owner, int nameLimit)
{
    frmEditItem dialog(owner);
    dialog.setEditString(initialText);
    dialog.setNameLimit(nameLimit);
    dialog.exec();
    return dialog.RetValue();
}

void frmEditItem::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
    Form_Activate();
}

void frmEditItem::Form_Load()
{
    Command1->setText(ModShare::TranslateMessage(QStringLiteral("Ok"), 91));
    Command2->setText(ModShare::TranslateMessage(QStringLiteral("Cancel"), 92));
    // Nothing of an earlier showing leaks into this one.
    result = NameEntry::Cancelled;
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Enter new name for"), 93)
                   + QStringLiteral(" : ") + editString);
    fitCaption();
}

void frmEditItem::fitCaption()
{
    // Wide enough for the caption with the item's name; the box and buttons follow the width.
    const int width = NameEntry::captionFitWidth(*this, Twips::pixelsX(EditItemDesignedWidth));
    setFixedSize(width, Twips::pixelsY(EditItemDesignedHeight));
    const NameEntry::DialogPlaces places = NameEntry::placesFor(Twips::fromPixelsX(width));
    for (const auto &[widget, place] : {std::pair<QWidget *, QRectF>{Text1, places.text},
                                        {Command1, places.ok},
                                        {Command2, places.cancel}})
        widget->setGeometry(Twips::toPixels(place.left(), place.top(), place.width(), place.height()));
}

void frmEditItem::Form_Activate()
{
    Text1->setText(editString);
    Text1->setFocus();
    Text1->selectAll();
}

void frmEditItem::Command1_Click()
{
    if (NameEntry::takeTypedName(Text1, nameLimit, result))
        accept();
}

void frmEditItem::Command2_Click()
{
    result = NameEntry::Cancelled;
    reject();
}
