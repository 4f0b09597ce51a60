// The route-transfer window's "Show balancing": every balancing file of the instrument read
// into reports and shown in the balancing viewer. Files that did not answer are named beside
// the list; a converter that is gone, or an instrument that answers nothing, is told and shows
// no viewer.
#include "instrument/forms/frmRouteTransfer.h"

#include "instrument/balancing_reading.h"
#include "instrument/balancing_templates.h"
#include "instrument/forms/frmDRAVONBalancing.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"
#include "platform/windows/prompter.h"
#include "shared/forms/main_window_services.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

namespace {

// Two progress steps for each balancing file. The read callback divides its call count by this, so
// the bar shows full after 2 × FileCount calls.
constexpr int BalancingRequests = 2 * Balancing::FileCount;

// Messages name a file by its kind and number; for example, a three-point file numbered 4 reads
// "3-point balancing file 4". Every kind other than OnePlane is named 3-point.
QString fileName(const Balancing::FileId &file)
{
    return (file.kind == Balancing::Kind::OnePlane ? QStringLiteral("one-plane balancing file %1")
                                                   : QStringLiteral("3-point balancing file %1"))
        .arg(file.fileNumber);
}

QString communicationError()
{
    // The translated timeout line ends with CrLf, so the reason that follows starts on a line of
    // its own.
    return transferText(357, "Communication error [TIMEOUT ERROR] with Dravon!")
           + RouteTransferWindow::CrLf;
}

QString failureText(const Balancing::ReadOutcome &outcome)
{
    // NoAnswer names no file. Every other outcome passed here, SendFailed included, names
    // `outcome.failed`.
    if (outcome.end == Balancing::ReadOutcome::End::NoAnswer)
        return communicationError()
               + QStringLiteral("The balancing files were not read (no file answered).");
    return communicationError()
           + QStringLiteral("The balancing files were not read (the %1 did not come).")
                 .arg(fileName(outcome.failed));
}

QString unansweredText(const QList<Balancing::FileId> &unanswered)
{
    // Joins every unanswered file's name with commas into one warning line.
    QStringList names;
    for (const Balancing::FileId &file : unanswered)
        names << fileName(file);
    return communicationError()
           + QStringLiteral("These files did not answer and are not listed: %1.")
                 .arg(names.join(QStringLiteral(", ")));
}

} // namespace

// Hovering makes the label bold, like a link. A release counts as a click only with the left
// button, with the label enabled and with the pointer still inside it, so a press dragged off the
// label does nothing.
void frmRouteTransfer::balancingLabelEvent(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        QFont face = cmdShowBalancing->font();
        face.setBold(event.type() == QEvent::Enter);
        cmdShowBalancing->setFont(face);
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto &mouse = static_cast<const QMouseEvent &>(event);
        if (mouse.button() == Qt::LeftButton && cmdShowBalancing->isEnabled()
            && cmdShowBalancing->rect().contains(mouse.position().toPoint()))
            cmdShowBalancing_Click();
        break;
    }
    default:
        break;
    }
}

void frmRouteTransfer::Proceed_ALL_BAL()
{
    // Only one transfer at a time, in this window and in the program.
    InstrumentDevice::TransferSlot slot(transferDevice());
    // If another transfer holds the slot or this window is busy, it returns silently before any
    // template is read.
    if (!slot || session.TransferBusy)
        return;
    Balancing::Templates templates;
    // Both templates are loaded before anything is shown as busy. The first error shows its
    // message and returns with the window unchanged.
    for (const Balancing::Kind kind : {Balancing::Kind::OnePlane, Balancing::Kind::ThreePoint}) {
        const Balancing::ReportTemplate found = Balancing::UserTemplate(kind);
        if (!found.error.isEmpty()) {
            prompter().message(found.error, MsgButtons::OK, MsgIcon::Critical);
            return;
        }
        (kind == Balancing::Kind::OnePlane ? templates.onePlane : templates.threePoint) = found.rtf;
    }

    // Setting TransferBusy before the read makes the window refuse to close. Clearing
    // AbortRequested keeps an earlier Esc from stopping this read.
    session.TransferBusy = true;
    session.AbortRequested = false;
    showBusyState();
    setWaitCursor(true);
    int asked = 0;
    // ReadAll processes events while it waits, so the QPointer shows whether the window was
    // deleted meanwhile.
    const QPointer<frmRouteTransfer> alive(this);
    // Called once for each request: it advances the bar and returns the abort flag, which Esc or
    // the Abort button set to let ReadAll stop.
    const Balancing::ReadOutcome outcome = Balancing::ReadAll(link(), templates, [&] {
        ++asked;
        drawProgress(float(asked) / BalancingRequests, QStringLiteral("*"), false);
        return session.AbortRequested;
    });
    // The window refuses to close while the reading runs.
    if (!alive)
        return;
    // The busy state is cleared before any message box, so the window can be closed again while a
    // message is up.
    session.TransferBusy = false;
    setWaitCursor(false);
    resetProgress();

    using End = Balancing::ReadOutcome::End;
    // A read shows the viewer, a stop only goes back to ready, a send failure drops to the no-USB
    // state and closes the device, and no answer leaves it open but not responding.
    switch (outcome.end) {
    case End::Read:
        showReadyState();
        // The reports are shown even when some files did not answer; their names follow in a
        // warning.
        frmDRAVONBalancing::ShowReports(&services.ownerWindow(), outcome.reports);
        if (!outcome.unanswered.isEmpty())
            prompter().message(unansweredText(outcome.unanswered), MsgButtons::OK,
                               MsgIcon::Exclamation);
        break;
    case End::Stopped:
        showReadyState();
        break;
    case End::SendFailed:
        Refresh_NoUSB();
        showFailedState();
        prompter().message(failureText(outcome), MsgButtons::OK, MsgIcon::Critical);
        break;
    case End::NoAnswer:
        Refresh_NoDRAVON();
        showFailedState();
        prompter().message(failureText(outcome), MsgButtons::OK, MsgIcon::Critical);
        break;
    }
}
