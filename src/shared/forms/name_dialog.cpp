/*
 * Holds the name box and the OK and Cancel buttons for the derived dialogs, whose Form_Load fills
 * in the texts and size. The result starts as Cancelled, and only OK with an accepted name
 * replaces it.
 */
#include "shared/forms/name_dialog.h"

#include "shared/forms/name_box.h"
#include "shared/name_entry.h"
#include "shared/translation.h"

#include <QLineEdit>
#include <QPushButton>

NameDialog::NameDialog(const QString &name, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint),
      result(NameEntry::Cancelled)
{
    setObjectName(name);
    setModal(true);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));

    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &NameDialog::Command1_Click);

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Escape and the close box reject the dialog, which leaves the result that loading set.
    connect(Command2, &QPushButton::clicked, this, &NameDialog::Command2_Click);
}

void NameDialog::showEvent(QShowEvent *event)
{
    // Form_Load runs first so that the caption and size are set before the window appears;
    // Form_Activate fills the box afterwards, so the focus and selection land on a shown widget.
    Form_Load();
    QDialog::showEvent(event);
    Form_Activate();
}

void NameDialog::loadTexts(const QString &ok, const QString &separator)
{
    Command1->setText(ModShare::TranslateMessage(ok, 91));
    Command2->setText(ModShare::TranslateMessage(QStringLiteral("Cancel"), 92));
    // Nothing of an earlier showing leaks into this one.
    result = NameEntry::Cancelled;
    setWindowTitle(captionFor(separator, editString));
}

QString NameDialog::captionFor(const QString &separator, const QString &offered)
{
    return ModShare::TranslateMessage(QStringLiteral("Enter new name for"), 93) + separator
           + offered;
}

void NameDialog::Form_Activate()
{
    Text1->setText(typedText.value_or(editString));
    Text1->setFocus();
    Text1->selectAll();
}

void NameDialog::Command1_Click()
{
    // A name over nameLimit makes takeTypedName warn, select the excess and return false, so the
    // dialog stays open with its result untouched.
    if (NameEntry::takeTypedName(Text1, nameLimit, result))
        accept();
}

void NameDialog::Command2_Click()
{
    result = NameEntry::Cancelled;
    reject();
}
