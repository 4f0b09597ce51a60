#include "shell/forms/frmAbout.h"

#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "shared/translation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString ProgramName = QStringLiteral("Tavrel");

// Both pictures show the application's window icon at 48 by 48 pixels. The object name lets each
// one be found by name.
QLabel *picture(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    // The title is the text of message 72, then a space and the program name.
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("About"), 72) + QLatin1Char(' ')
                   + ProgramName);

    lblTitle = new QLabel(ProgramName, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Tahoma"), 12);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    lblVersion = new QLabel(VersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    lblDisclaimer = new QLabel(
        QStringLiteral("This program is protected by copyright law. Unauthorized copying or "
                       "distribution of this program, or of any part of it, is prohibited."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);

    picIcon = picture(this, QStringLiteral("picIcon"));
    picLogo = picture(this, QStringLiteral("picLogo"));

    cmdOK = new QPushButton(ModShare::TranslateMessage(QStringLiteral("Ok"), 91), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The default button, and Escape rejects the dialog: both close it.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *heading = new QHBoxLayout;
    heading->addWidget(picIcon);
    heading->addWidget(lblTitle, 1);
    heading->addWidget(picLogo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(lblVersion);
    layout->addWidget(lblDisclaimer);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and keeps it from being resized,
    // which matches the fixed-size window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Forms::add(this, QStringLiteral("frmAbout"));
}

QString frmAbout::VersionText()
{
    QString text = ModShare::TranslateMessage(QStringLiteral("Version"), 275)
        + QStringLiteral(": ") + QStringLiteral(TAVREL_VERSION);
    // A missing ServicePack value reads as "0", which adds nothing. A value of "2" gives "Version:
    // <version>  (SP2)", with two spaces before the bracket.
    const QString servicePack = Settings::GetSetting(ProgramName, QStringLiteral("General"),
                                                     QStringLiteral("ServicePack"),
                                                     QStringLiteral("0"));
    if (servicePack != QLatin1String("0"))
        text += QStringLiteral("  (SP") + servicePack + QLatin1Char(')');
    return text;
}

void frmAbout::showEvent(QShowEvent *event)
{
    // The base handler runs first, and the move then uses frameGeometry so the title bar and
    // borders are included in the centring.
    QDialog::showEvent(event);
    // Centred on the screen, not on the window that opened it.
    if (const QScreen *screen = this->screen()) {
        // availableGeometry leaves out areas such as taskbars, so the frame is centred on the
        // usable part of the dialog's screen. With no screen, the position is left as it is.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
