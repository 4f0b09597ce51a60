#include "routes/forms/frmRouteTip.h"

#include "hierarchy/forms/name_box.h"
#include "hierarchy/name_entry.h"
#include "platform/twips.h"
#include "shell/translation.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double DesignedWidth = 4170;
constexpr double DesignedHeight = 1080;
// The characters Route.RRName holds.
constexpr int RouteNameLength = 255;

} // namespace

frmRouteTip::frmRouteTip(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint),
      result(NameEntry::Cancelled)
{
    setObjectName(QStringLiteral("frmRouteTip"));
    setModal(true);
    setFixedSize(Twips::pixelsX(DesignedWidth), Twips::pixelsY(DesignedHeight));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips::toPixels(120, 60, 3975, 312));

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips::toPixels(2340, 540, 792, 432));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmRouteTip::Command1_Click);

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(Twips::toPixels(3300, 540, 792, 432));
    // Escape and the close box reject the dialog, which leaves the result that loading set.
    connect(Command2, &QPushButton::clicked, this, &frmRouteTip::Command2_Click);
}

QString frmRouteTip::Ask(const QString &offeredName, QWidget *owner)
{
    frmRouteTip dialog(owner);
    dialog.setEditString(offeredName);
    dialog.exec();
    return dialog.RetValue();
}

void frmRouteTip::showEvent(QShowEvent *event)
{
    Form_Load();
    QDialog::showEvent(event);
    Form_Activate();
}

void frmRouteTip::Form_Load()
{
    Command1->setText(ModShare::TranslateMessage(QStringLiteral("OK"), 91));
    Command2->setText(ModShare::TranslateMessage(QStringLiteral("Cancel"), 92));
    result = NameEntry::Cancelled;
    retTip = 0;
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Enter new name for"), 93)
                   + QStringLiteral(": ") + editString);
    // Wide enough for the caption; the box grows with the window, the buttons keep its right.
    const int width = NameEntry::captionFitWidth(*this, Twips::pixelsX(DesignedWidth));
    const int grown = width - Twips::pixelsX(DesignedWidth);
    setFixedSize(width, Twips::pixelsY(DesignedHeight));
    Text1->setGeometry(Twips::toPixels(120, 60, 3975, 312).adjusted(0, 0, grown, 0));
    Command1->setGeometry(Twips::toPixels(2340, 540, 792, 432).translated(grown, 0));
    Command2->setGeometry(Twips::toPixels(3300, 540, 792, 432).translated(grown, 0));
}

void frmRouteTip::Form_Activate()
{
    Text1->setText(editString);
    Text1->setFocus();
    Text1->selectAll();
}

void frmRouteTip::Command1_Click()
{
    if (NameEntry::takeTypedName(Text1, RouteNameLength, result))
        accept();
}

void frmRouteTip::Command2_Click()
{
    result = NameEntry::Cancelled;
    reject();
}
