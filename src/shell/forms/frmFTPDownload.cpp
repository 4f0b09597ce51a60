/*
 * Shows a modeless update window over an owner window and runs the update check inside it, with
 * the window acting as the check's view. CheckForUpdates creates the window and records it in a
 * function-local static pointer, so running() and a second request can find it. It then runs Check
 * synchronously, cancels, hides and schedules deletion. The check reports through setCaption,
 * progressStrip and setBusyPointer and polls cancelled(); Cancel, Escape and the close box all set
 * that flag through Command1_Click. Starting a program and ending the main program go through
 * replaceable static functions, falling back to QProcess and modGeneral::EndProgram when none is
 * set.
 */
#include "shell/forms/frmFTPDownload.h"

#include "platform/views/forms/picture_box_widget.h"
#include "platform/system/program_folder.h"
#include "platform/windows/twips.h"
#include "shell/forms/program.h"
#include "shell/ftp_session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace FtpDownloadWindow {

// Width of the progress strip in twips; the window is this plus 255 twips wide, so widening the
// strip widens the window.
constexpr double StripTwips = 8100;

// A QPointer, so it reads null once the window is destroyed, not only after CheckForUpdates resets
// it.
QPointer<frmFTPDownload> &current()
{
    static QPointer<frmFTPDownload> window;
    return window;
}

// Empty until SetProgramStarter fills it; startProgram tests it before each use.
std::function<void(const QString &)> &starter()
{
    static std::function<void(const QString &)> start;
    return start;
}

// Empty until SetProgramEnd fills it; endProgram tests it before each use.
std::function<void()> &ender()
{
    static std::function<void()> end;
    return end;
}

// One picture of the animation: a globe with a download arrow at one of four heights.
QPixmap animationFrame(int size, int phase)
{
    // A transparent square of size pixels; the globe fills 84% of it, centred with an 8% margin on
    // every side.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(size * 0.08, size * 0.08, size * 0.84, size * 0.84);
    painter.setPen(QPen(QColor(0x10, 0x40, 0x90), size / 16.0));
    painter.setBrush(QColor(0x9c, 0xc8, 0xf0));
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    // A narrower ellipse, inset 22% of size on each side, draws a meridian, and the line below
    // draws the equator.
    painter.drawEllipse(globe.adjusted(size * 0.22, 0, -size * 0.22, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()),
                     QPointF(globe.right(), globe.center().y()));
    // The arrow moves down by 15% of size per phase, so phase 0 puts it at 0.2 of size and phase 3
    // at 0.65. For size 32 and phase 1, y is 11.2 and the tip is at 20.8.
    const double y = size * (0.2 + 0.15 * phase);
    QPolygonF arrow;
    // Seven points: tip, left barb, up the shaft, across its top, down the other side, right barb;
    // drawPolygon closes back to the tip.
    arrow << QPointF(size * 0.5, y + size * 0.3) << QPointF(size * 0.3, y + size * 0.1)
          << QPointF(size * 0.42, y + size * 0.1) << QPointF(size * 0.42, y - size * 0.12)
          << QPointF(size * 0.58, y - size * 0.12) << QPointF(size * 0.58, y + size * 0.1)
          << QPointF(size * 0.7, y + size * 0.1);
    painter.setPen(QPen(Qt::white, size / 24.0));
    painter.setBrush(QColor(0x10, 0x90, 0x30));
    painter.drawPolygon(arrow);
    return pixmap;
}

} // namespace FtpDownloadWindow


// The owner is not the Qt parent, so closing or destroying the owner does not destroy this window;
// the owner only decides where the window is centred and which window it stays over.
frmFTPDownload::frmFTPDownload(QWidget *owner) : QDialog(nullptr)
{
    // A window of its own that stays over its owner: the check keeps running in it even while
    // the owner closes.
    setObjectName(QStringLiteral("frmFTPDownload"));
    setWindowTitle(QStringLiteral("Tavrel software upgrade"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // Wider than the classic 6210 twips, so that the longest status line (a file name and the
    // speed) fits on the strip.
    setFixedSize(Twips::pixelsX(FtpDownloadWindow::StripTwips + 255), Twips::pixelsY(1815));

    // A 120-twip margin and a 480-twip square icon; the icon size also sets the caption's height.
    const int margin = Twips::pixelsX(120);
    const int icon = Twips::pixelsX(480);
    // All four frames are drawn once here; the timer only swaps pixmaps.
    for (int k = 0; k < 4; ++k)
        frames[k] = FtpDownloadWindow::animationFrame(icon, k);
    Image1 = new QLabel(this);
    Image1->setGeometry(margin, margin, icon, icon);
    Image1->setPixmap(frames[0]);

    Label1 = new QLabel(QStringLiteral("Checking for updates..."), this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    // The caption leaves an icon-wide gap on the right to mirror the icon on the left, so centred
    // text sits in the middle of the window.
    Label1->setGeometry(margin + icon, margin, width() - 2 * margin - 2 * icon, icon);

    Picture1 = new PictureBoxWidget(this);
    Picture1->picture().setBorderStyle(1);
    Picture1->picture().setFont(font);
    Picture1->setGeometry(Twips::toPixels(120, 660, FtpDownloadWindow::StripTwips, 315));

    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    const QSize button(Twips::pixelsX(1215), Twips::pixelsY(375));
    // Centred, 120 twips below the strip, so it depends on Picture1's geometry being set first.
    Command1->setGeometry((width() - button.width()) / 2,
                          Picture1->geometry().bottom() + Twips::pixelsY(120), button.width(),
                          button.height());
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmFTPDownload::Command1_Click);

    Timer1 = new QTimer(this);
    // About three ticks a second, so the four frames cycle in roughly 1.3 seconds (4 × 333 ms).
    Timer1->setInterval(333);
    connect(Timer1, &QTimer::timeout, this, &frmFTPDownload::Timer1_Timer);
    Timer1->start();

    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
        // Creates the native window so that windowHandle() below is non-null and the transient
        // parent can be set before showing.
        winId();
        if (QWindow *ownerWindow = owner->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
    }
}

// Pops the wait cursor if the check left it pushed, keeping the application's override-cursor
// stack balanced.
frmFTPDownload::~frmFTPDownload() { setBusyPointer(false); }

frmFTPDownload *frmFTPDownload::running() { return FtpDownloadWindow::current(); }

void frmFTPDownload::SetProgramStarter(std::function<void(const QString &)> start)
{
    FtpDownloadWindow::starter() = std::move(start);
}

void frmFTPDownload::SetProgramEnd(std::function<void()> end) { FtpDownloadWindow::ender() = std::move(end); }

void frmFTPDownload::CheckForUpdates(QWidget *owner)
{
    // One check at a time: a second request raises a visible running window, and otherwise returns
    // without starting another.
    if (frmFTPDownload *window = FtpDownloadWindow::current()) {
        if (!window->isHidden()) {
            window->raise();
            window->activateWindow();
        }
        return;
    }
    auto *window = new frmFTPDownload(owner);
    // Recorded before Check runs, so running() and nested requests during the check see this
    // window.
    FtpDownloadWindow::current() = window;
    window->show();
    // Synchronous: control comes back only when the whole check has ended.
    window->Check();
    // The closing steps: the window goes once the events of its check have run.
    window->Command1_Click();
    // Cleared first so a later request builds a fresh window; deleteLater defers destruction until
    // control returns to the event loop.
    FtpDownloadWindow::current() = nullptr;
    window->deleteLater();
}

void frmFTPDownload::Check()
{
    // The flag brackets the check, so closeEvent and reject turn a close or Escape into Cancel
    // only while it runs.
    checking = true;
    UpdateCheck::Check(*this);
    checking = false;
}

void frmFTPDownload::Command1_Click()
{
    cancelledByUser = true;
    modFTP::AbortTransfer();
    // Lets pending events run before the window hides.
    QCoreApplication::processEvents();
    hide();
}

void frmFTPDownload::Timer1_Timer()
{
    // ticks only grows; modulo 4 cycles the frames 0, 1, 2, 3, 0.
    Image1->setPixmap(frames[ticks % 4]);
    Image1->setVisible(true);
    ++ticks;
}

void frmFTPDownload::setCaption(const QString &text) { Label1->setText(text); }

PictureBox &frmFTPDownload::progressStrip() { return Picture1->picture(); }

void frmFTPDownload::setBusyPointer(bool busy)
{
    // Keeping its own state means repeated calls with the same value push or pop the override
    // cursor at most once; Qt's override cursors stack, so an extra push would leave the wait
    // cursor showing.
    if (busy == pointerBusy)
        return;
    pointerBusy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmFTPDownload::startProgram(const QString &program)
{
    // A set starter replaces the real start entirely.
    if (FtpDownloadWindow::starter()) {
        FtpDownloadWindow::starter()(program);
        return;
    }
    // No shell: the program itself, without arguments, in its own folder.
    QProcess::startDetached(program, {}, QFileInfo(program).path());
}

void frmFTPDownload::endProgram()
{
    // A set end function replaces the real shutdown entirely.
    if (FtpDownloadWindow::ender()) {
        FtpDownloadWindow::ender()();
        return;
    }
    modGeneral::EndProgram();
}

void frmFTPDownload::closeEvent(QCloseEvent *event)
{
    // During the check the close is refused and becomes Cancel; CheckForUpdates hides and deletes
    // the window once the check returns.
    if (checking) {
        event->ignore();
        Command1_Click();
        return;
    }
    QDialog::closeEvent(event);
}

void frmFTPDownload::reject()
{
    // Escape acts as Cancel while the check runs.
    if (checking)
        Command1_Click();
    else
        QDialog::reject();
}
