/*
 * Implements the steps that both route unloads share around the reading. Message texts are looked
 * up by number, with an English fallback. CheckRoute asks the user before unloading a route that
 * belongs to another database. EndedWithoutRoute passes a reading's ending to the caller's
 * callbacks. The report builders put together timeout, not-transferred, time and retry lines.
 * FailedEnd leaves the window and the session ready for a new run after the instrument was lost.
 */
#include "instrument/route_reading.h"

#include "instrument/link/monotonic_clock.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/prompter.h"
#include "shared/translation.h"

namespace RouteReading {

QString Translated(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

RouteCheck CheckRoute(const InstrumentSessionState &state, std::int32_t activeRegisterId,
                      const Messages &messages)
{
    // With no route the user is only told, and no question is asked.
    if (!state.HoldsRoute) {
        prompter().message(Translated(10107, "The instrument holds no route."), MsgButtons::OK,
                           MsgIcon::Information);
        return RouteCheck::NoRoute;
    }
    // A route loaded from the active database is unloaded without asking.
    if (state.RouteDatabaseID == activeRegisterId)
        return RouteCheck::Unload;
    const MsgResult answer =
        prompter().message(Translated(messages.foreignRoute, "This route seems not to be for this database.")
                               + CrLf + CrLf + Translated(messages.proceedAnyway, "Do you want proceed anyway?"),
                           MsgButtons::YesNo, MsgIcon::Question, 2);
    // Any answer other than Yes, such as No or a closed box, counts as Declined.
    return answer == MsgResult::Yes ? RouteCheck::Unload : RouteCheck::Declined;
}

void EnterBusy(TransferWindow &view, InstrumentSessionState &state)
{
    state.AbortRequested = false;
    view.showBusyState();
    state.TransferBusy = true;
}

bool EndedWithoutRoute(ReadingTries::Ending ending, const std::function<void(bool noUsb)> &lost,
                       const std::function<void()> &refused)
{
    using ReadingTries::Ending;
    // Read and Stopped fall through to false, so the caller writes those reports itself.
    switch (ending) {
    case Ending::NoUsb:
    case Ending::NoInstrument:
        lost(ending == Ending::NoUsb);
        return true;
    case Ending::Refused:
        refused();
        return true;
    case Ending::Read:
    case Ending::Stopped:
        break;
    }
    return false;
}

void ShowReport(TransferWindow &view, const InstrumentSessionState &state, const QString &report)
{
    view.ShowDR_Serial_Version(state.InstrumentRouteName);
    view.showReport(report);
}

namespace {

QString TimeoutLines(const Messages &messages, bool noUsb)
{
    // Only the message number depends on noUsb; both cases fall back to the same English text. The
    // heading ends with a blank line.
    return Translated(noUsb ? messages.timeoutNoUsb : messages.timeoutNoInstrument,
                      "Communication error [TIMEOUT ERROR] with Dravon!")
           + CrLf + CrLf;
}

} // namespace

QString NotToldEndReport(const Messages &messages, const QString &done)
{
    // The no-USB heading is always used here.
    return TimeoutLines(messages, true) + done;
}

QString CommunicationReport(const Messages &messages, bool noUsb)
{
    return TimeoutLines(messages, noUsb)
           + Translated(noUsb ? messages.notTransferredNoUsb : messages.notTransferredNoInstrument,
                         "Route not transferred!")
           + CrLf + Translated(messages.tryAgain, "Try again") + QLatin1Char('!');
}

void FailedEnd(TransferWindow &view, InstrumentSessionState &state, bool noUsb,
               const QString &report, const std::function<void()> &close)
{
    // The window is redrawn without the instrument first. Busy is cleared before the report shows,
    // and the failed state comes last, after the caller's files are closed.
    if (noUsb)
        view.Refresh_NoUSB();
    else
        view.Refresh_NoDRAVON();
    view.setWaitCursor(false);
    state.TransferBusy = false;
    view.showReport(report);
    close();
    view.showFailedState();
}

QString Elapsed(const InstrumentLink &link, double start)
{
    // For example, with the clock at 12.5 and start at 10, this gives "2.50".
    return VB::format(link.clock.seconds() - start, QStringLiteral("0.00"));
}

QString RetriesLine(qint64 retries)
{
    // Zero or fewer retries give an empty string, so callers can always append the result.
    if (retries <= 0)
        return QString();
    return CrLf + QStringLiteral("Number of retries counting: ") + QString::number(retries);
}

} // namespace RouteReading
