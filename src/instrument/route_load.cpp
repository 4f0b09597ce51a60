/*
 * Loads a route of the database into the instrument, with one Loader per call. run refuses routes
 * of zero or one item and asks before replacing a measured instrument route or cutting a route to
 * MaxItems. collect then reads every item into records, with a header at index 0 and items
 * numbered from 1, before any command is sent. beginStep, sendRecords and endStep exchange frames
 * in that order. A step that fails calls failInto, which shows the failed state and ends the load;
 * every other end goes through report and finish. ItemsOfTree turns the route tree into the item
 * list.
 */
#include "instrument/route_load.h"

#include "instrument/link/instrument_values.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/route_load_record.h"
#include "instrument/route_transfer_view.h"
#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "platform/windows/prompter.h"
#include "platform/usb/usb_serial.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"
#include <tuple>

namespace RouteLoad {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Looks up the translated text by its message number, with the English text given alongside.
QString msg(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

// One headline text, shown under message 347, 348 or 344 depending on how the load failed.
const char *const TimeoutError = "Communication error [TIMEOUT ERROR] with Dravon!";

// The communication report under its headline.
QString notTransferred(const QString &headline)
{
    return headline + CrLf + CrLf + msg(332, "Route not transferred!") + CrLf
           + msg(345, "Try again") + QLatin1Char('!');
}

// Tells report which failure text to show. collect sets DatabaseReading and puts Communication
// back only after every item was read, so a failed read leaves DatabaseReading.
enum class Phase { Communication, DatabaseReading };

// One load, step by step; each step returns false when the load has ended.
class Loader {
public:
    Loader(LoadContext &c, std::int32_t routeId, const QString &routeName, QList<RouteItem> items)
        : c(c), routeId(routeId), routeName(routeName), items(std::move(items))
    {
    }

    LoadOutcome run();

private:
    using Try = modDRAVONTransfer::TryResult;
    Try exchange(InstrumentFrame &request);
    void finish();
    void failInto(LoadEnd end);
    bool beginStep();
    void collect();
    bool sendRecords();
    bool endStep();
    void report();

    LoadContext &c;
    std::int32_t routeId;
    QString routeName;
    QList<RouteItem> items;
    QList<RouteLoadRecord> records;
    InstrumentFrame request;
    InstrumentFrame reply;
    LoadOutcome outcome;
    Phase phase = Phase::Communication;
    // Set when an item could not be read from the database; report then ends with Failed unless a
    // stop was requested.
    bool unexpected = false;
    QString readError;   // why a route definition could not be read
    // The item count, cut to MaxItems by run; the load sends n + 1 records, the header included.
    int n = 0;
    // Clock reading when the load started, used for the execution time in the report.
    double start = 0;
};

Loader::Try Loader::exchange(InstrumentFrame &req)
{
    return modDRAVONTransfer::TryRequest(c.link, req, reply);
}

// Ends every load that did not go through failInto: it clears the busy flag, empties the progress
// bar and shows the ready state.
void Loader::finish()
{
    c.state.TransferBusy = false;
    c.view.drawProgress(0, QStringLiteral("*"), false);
    c.view.showReadyState();
}

// Ends the load after a failed send or a step's last bad reply. The view is refreshed for a lost
// USB link or a silent instrument, and the report headline uses message 347 or 348 to match. It
// clears the busy flag itself, so run returns without calling finish.
void Loader::failInto(LoadEnd end)
{
    if (end == LoadEnd::NoUsb)
        c.view.Refresh_NoUSB();
    else
        c.view.Refresh_NoDRAVON();
    c.view.setWaitCursor(false);
    outcome.end = end;
    outcome.report = notTransferred(end == LoadEnd::NoUsb ? msg(347, TimeoutError)
                                                          : msg(348, TimeoutError));
    c.view.showReport(outcome.report);
    c.state.TransferBusy = false;
    c.view.showFailedState();
}

// Sends BeginWriting with the item count as a 16-bit integer; n is at most 999, so it fits. A
// failed send or a third bad reply ends with NoUsb. If a stop was requested by the time of a bad
// reply, it returns true so the end request still goes out.
bool Loader::beginStep()
{
    request.Command = InstrumentSession::BeginWriting;
    request.Status = 0;
    request.Address = 0;
    modDRAVONTransfer::SendCursor cursor(request);
    cursor.PutInteger(std::int16_t(n));
    request.Length = 2;
    for (int t = 1; t <= 3; ++t) {
        const Try result = exchange(request);
        if (result == Try::SendFailed) {
            failInto(LoadEnd::NoUsb);
            return false;
        }
        if (result == Try::Good)
            return true;
        if (c.state.AbortRequested)
            return true;   // on to the end step
        if (t == 3) {
            failInto(LoadEnd::NoUsb);
            return false;
        }
    }
    return true;
}

// Reads each item into records and fills the first half of the progress bar: with n = 4 the bar
// shows 0, 0.125, 0.25 and 0.375. records[0] is a placeholder until the header is set after the
// loop; a failed read returns before that with unexpected set.
void Loader::collect()
{
    phase = Phase::DatabaseReading;
    c.view.ShowDR_Serial_Version(QString());
    records.clear();
    records.append(RouteLoadRecord());
    int count = 0;
    for (const RouteItem &item : items) {
        // Lets pending window events run between reads.
        c.view.processEvents();
        c.view.drawProgress(float(count) * 0.5f / float(n),
                            msg(10012, "Preparing route definition"), true);
        ++count;
        QString error;
        std::optional<RouteLoadRecord> record =
            item.kind == 'D' ? RouteLoadRecords::DirectionItem(c.connection, item.id, c.metricUnits, &error)
                             : RouteLoadRecords::PointItem(c.connection, item.id, item.kind, &error);
        if (!record) {
            unexpected = true;
            // A database another program holds locked is named as locked, whichever read met it.
            readError = c.connection.lastErrorIsLocked() ? c.connection.lastError() : error;
            return;
        }
        // Items are numbered from 1; the header is record 0.
        record->RecordNo = count;
        records.append(*record);
        // Stops at n items, so a route cut to MaxItems reads only its first n. A stop leaves
        // records shorter than n + 1, which run checks.
        if (c.state.AbortRequested || count == n)
            break;
    }
    records[0] = RouteLoadRecords::Header(c.activeRegisterId, c.activeDatabaseName, routeId,
                                          routeName, n);
    phase = Phase::Communication;
}

// Sends records 0 to n, each at Address i, and fills the second half of the bar: with n = 4,
// record 4 reaches 0.5 + 0.5 = 1.0. Each record gets three tries. A bad reply shows ERROR COMM and
// the third ends with NoInstrument; a failed send ends with NoUsb.
bool Loader::sendRecords()
{
    const QString sending = msg(10013, "Sending route definition to DRAVON");
    for (int i = 0; i <= n; ++i) {
        // Pack fills the data and Length; the command fields are set after it.
        RouteLoadRecords::Pack(records.at(i), request);
        request.Command = InstrumentSession::WriteRecord;
        request.Status = 0;
        request.Address = i;
        const float fraction = float(i) * 0.5f / float(n) + 0.5f;
        for (int t = 1;; ++t) {
            const Try result = exchange(request);
            if (result == Try::SendFailed) {
                failInto(LoadEnd::NoUsb);
                return false;
            }
            if (result == Try::Good) {
                c.view.drawProgress(fraction, sending, true);
                ++outcome.acknowledged;
                break;
            }
            c.view.drawProgress(fraction, sending + QStringLiteral(" (ERROR COMM)"), true);
            if (t == 3) {
                failInto(LoadEnd::NoInstrument);
                return false;
            }
        }
        // A stop after an acknowledged record skips the rest, but run still sends the end request,
        // which then carries Status 1.
        if (c.state.AbortRequested)
            return true;
    }
    return true;
}

// Sends EndWriting with Status 0 only when all n + 1 records were acknowledged, and 1 otherwise.
// After a good reply it waits half a second. Three bad replies end with NoInstrument.
bool Loader::endStep()
{
    request.Command = InstrumentSession::EndWriting;
    request.Status = outcome.acknowledged == n + 1 ? 0 : 1;
    request.Length = 0;
    request.Address = 0;
    for (int t = 1; t <= 3; ++t) {
        const Try result = exchange(request);
        if (result == Try::SendFailed) {
            failInto(LoadEnd::NoUsb);
            return false;
        }
        if (result == Try::Good) {
            modDRAVONTransfer::WaitSeconds(c.link, 0.5f);
            return true;
        }
    }
    failInto(LoadEnd::NoInstrument);
    return false;
}

// Writes the report for every end not handled by failInto. A stop takes precedence, and success
// needs no read error and every record acknowledged. Anything else is Failed, with the database
// text or the communication text chosen by phase.
void Loader::report()
{
    c.view.setWaitCursor(false);
    const auto elapsed = [this] {
        return msg(10014, "Time of execution") + QLatin1Char(' ')
               + VB::format(c.link.clock.seconds() - start, QStringLiteral("0.00")) + QLatin1Char(' ')
               + msg(10015, "seconds");
    };
    if (c.state.AbortRequested) {
        outcome.end = LoadEnd::Stopped;
        outcome.report = elapsed() + CrLf + msg(341, "STOP Communication aborted by the user");
    } else if (!unexpected && outcome.acknowledged == n + 1) {
        // The header read back renews what the program knows of the instrument's route. Every
        // record was acknowledged, so without it the instrument still holds the route just
        // loaded, which nothing has measured yet.
        if (!InstrumentSession::Proceed_GH(c.link, c.state))
            c.state.RouteMeasuredCount = 0;
        outcome.end = LoadEnd::Loaded;
        outcome.report = elapsed() + CrLf + msg(342, "Route successfully loaded!") + CrLf + CrLf
                         + msg(343, "Total record no.") + QLatin1Char(' ') + QString::number(n);
    } else {
        outcome.end = LoadEnd::Failed;
        outcome.report = phase == Phase::Communication
                             ? notTransferred(msg(344, TimeoutError))
                             : msg(346, "Error durring reading route definiton from database ")
                                   + (readError.isEmpty() ? QString() : CrLf + readError) + CrLf
                                   + CrLf + msg(332, "Route not transferred!") + CrLf
                                   + msg(345, "Try again") + QLatin1Char('!');
    }
    c.view.ShowDR_Serial_Version(routeName);
    c.view.processEvents();
    c.view.showReport(outcome.report);
}

// Every refusal before the timer starts returns with end still NotStarted and nothing sent to the
// instrument.
LoadOutcome Loader::run()
{
    // A stop left over from an earlier transfer must not end this one.
    c.state.AbortRequested = false;
    c.view.showBusyState();
    c.state.TransferBusy = true;
    n = int(items.size());
    outcome.itemCount = n;
    if (n == 0) {
        c.view.setWaitCursor(false);
        outcome.report = msg(331, "The route not have any measuring point!") + CrLf + CrLf
                         + msg(332, "Route not transferred!") + CrLf
                         + msg(333, "Please add direction!");
        c.view.showReport(outcome.report);
        finish();
        return outcome;
    }
    if (n == 1) {
        outcome.report = msg(335, "This Route have only one measurement and can't be loaded!");
        c.view.showReport(outcome.report);
        finish();
        return outcome;
    }
    // Asked only when RouteMeasuredCount and RouteDatabaseID are both nonzero; any answer but Yes
    // ends the load.
    if (c.state.RouteMeasuredCount != 0 && c.state.RouteDatabaseID != 0) {
        const MsgResult answer = prompter().message(
            msg(336, "Old Dravon route measurements will be deleted!") + CrLf + CrLf
                + msg(337, "Would you like to proceed anyway?"),
            MsgButtons::YesNo, MsgIcon::Question, 1);
        if (answer != MsgResult::Yes) {
            finish();
            return outcome;
        }
    }
    if (n > MaxItems) {
        n = MaxItems;
        outcome.itemCount = n;
        if (!c.view.askReport(msg(10011, "Route too big. Only first 999 records will be transfered!"),
                              msg(113, "Do you want proceed anyway?"))) {
            finish();
            return outcome;
        }
    }
    start = c.link.clock.seconds();
    // Cleared again, so a stop requested while a question was open does not end the load.
    c.state.AbortRequested = false;
    c.view.setWaitCursor(true);

    // The records are read from the database before the instrument is told anything, so that a
    // database that cannot be read, or a stop while reading it, leaves the instrument's route as
    // it was.
    collect();
    // A read error, a stop or a short record list ends here through report, before the instrument
    // has been sent anything.
    if (unexpected || c.state.AbortRequested || records.size() != n + 1) {
        report();
        finish();
        return outcome;
    }

    phase = Phase::Communication;
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = c.link.device.purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    request.clear();
    // A false step has already reported and cleared the busy flag through failInto, so run returns
    // without finish.
    if (!beginStep())
        return outcome;
    // After a stop during the begin step, the records are skipped and only the end request goes
    // out.
    if (!c.state.AbortRequested && !sendRecords())
        return outcome;
    if (!endStep())
        return outcome;
    report();
    finish();
    return outcome;
}

} // namespace

// Takes the tree's keys in order and keeps those starting with D, T or Z. The id comes from the
// node's tag, not the key: key "D12" with tag "345" gives {'D', 345}. A tag holding "Ex", or one
// that is not a whole number, drops the node.
QList<RouteItem> ItemsOfTree(const KeyedTree &tree)
{
    QList<RouteItem> items;
    for (const QString &key : tree.keys()) {
        if (key.isEmpty())
            continue;
        const QChar letter = key.front();
        if (letter != QLatin1Char('D') && letter != QLatin1Char('T') && letter != QLatin1Char('Z'))
            continue;
        const QString tag = tree.node(key).tag().toString();
        if (tag.contains(QLatin1String("Ex")))
            continue;
        bool ok = false;
        const int id = tag.toInt(&ok);
        if (ok)
            items.append({char(letter.unicode()), id});
    }
    return items;
}

// Each call builds its own Loader, so no state passes between loads.
LoadOutcome TransferROUTE2DR(LoadContext &context, std::int32_t routeId, const QString &routeName,
                             QList<RouteItem> items)
{
    return Loader(context, routeId, routeName, std::move(items)).run();
}

} // namespace RouteLoad
