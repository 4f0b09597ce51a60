#include "shell/forms/frmSplash.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "platform/vb/vb_color.h"
#include "shell/forms/shaped_window.h"
#include "shared/progress_bar.h"
#include "shell/splash_picture.h"
#include "shared/progress_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

constexpr quint32 DarkGreen = 0x008000;
constexpr quint32 Green = 0x00FF00;
constexpr qint64 MaxShowWaitMs = 1000;

QFont fontOf(const QString &family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *yellowLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(fontOf(QStringLiteral("Tahoma"), 11.25, true));
    label->setStyleSheet(QStringLiteral("color: yellow; background: transparent;"));
    return label;
}

} // namespace

frmSplash::frmSplash(modGeneral::StartupHooks startupHooks, QWidget *parent)
    // A tool window stays out of the task bar. (The splash-screen type would run the start-up
    // steps while it is being shown, before its modal loop exists to be ended.)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    , hooks(std::move(startupHooks))
{
    setObjectName(QStringLiteral("frmSplash"));
    setModal(true);
    setFixedSize(Twips::pixelsX(6750), Twips::pixelsY(4050));
    picture = SplashPicture::Draw(size());

    auto *title = new QLabel(QStringLiteral("Tavrel"), this);
    title->setFont(fontOf(QStringLiteral("Tahoma"), 28, true));
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    title->setGeometry(Twips::toPixels(480, 600, 5790, 900));

    lblSP = yellowLabel(this, {});
    lblSP->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSP->setGeometry(Twips::toPixels(3240, 2880, 3270, 330));
    lblWindows7 = yellowLabel(this, QStringLiteral("Windows7"));
    lblWindows7->setGeometry(Twips::toPixels(240, 2880, 2400, 330));

    Picture1 = new PictureBoxWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->Move(240, 3480, 6270, 255);
    Picture1->picture().setFont(fontOf(QStringLiteral("Arial"), 8.25));
    Picture1->picture().setBackColor(Green);

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    Forms::add(this, QStringLiteral("frmSplash"));
    Form_Load();
}

void frmSplash::Form_Load()
{
    firstActivation = false;
    const QString servicePack = Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                                                     QStringLiteral("ServicePack"), QStringLiteral("0"));
    if (servicePack.isEmpty() || servicePack == QLatin1String("0"))
        lblSP->clear();
    else
        lblSP->setText(QStringLiteral(" Service Pack ") + servicePack.trimmed());
    // The window takes the outline of its picture: the colour of its top-left corner is left out.
    const QPoint corner(Twips::pixelsX(10), Twips::pixelsY(10));
    if (picture.valid(corner))
        modFORMRegion::ShapeFormByColor(*this, VB::colorValue(picture.pixelColor(corner)));
    firstActivation = true;
}

void frmSplash::Form_Activate()
{
    if (!firstActivation)
        return;
    firstActivation = false;
    // The steps keep the event loop busy: the splash is put on the screen and painted first.
    // A window system may take a moment to show the window; the wait for it is bounded.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < MaxShowWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    repaint();
    modGeneral::StartupHooks steps = hooks;
    steps.progress = [this](float fraction, const QString &text) { showProgress(fraction, text); };
    started = modGeneral::StartProgram(steps);
    accept();
}

void frmSplash::showProgress(float fraction, const QString &text)
{
    ModShare::DrawProgressBar(Picture1->picture(), fraction, text, DarkGreen, false);
    if (hooks.progress)
        hooks.progress(fraction, text);
}

void frmSplash::reject() {}

void frmSplash::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    QDialog::paintEvent(event);
}

bool frmSplash::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &frmSplash::Form_Activate, Qt::QueuedConnection);
    return QDialog::event(event);
}

void frmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window that the platform never activates (offscreen) starts the steps once shown.
    QMetaObject::invokeMethod(this, &frmSplash::Form_Activate, Qt::QueuedConnection);
}
