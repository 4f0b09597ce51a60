// What the two unloads of the measured route (into the database and into a route file) share
// around the reading itself (reading_tries.h): the question before the route is read, the busy
// state, the report of a run that lost the instrument with the state it leaves, and the time
// and retries lines of the reports. The two differ in the numbers of their messages only.
#pragma once

#include "instrument/instrument_session.h"
#include "instrument/reading_tries.h"
#include "instrument/transfer_window.h"

#include <QString>
#include <functional>

namespace RouteReading {

inline const QString CrLf = QStringLiteral("\r\n");

// The message numbers of an unload's texts.
struct Messages {
    int foreignRoute;                // "This route seems not to be for this database."
    int proceedAnyway;               // "Do you want proceed anyway?"
    int timeoutNoUsb;                // "Communication error [TIMEOUT ERROR] with Dravon!"
    int timeoutNoInstrument;
    int notTransferredNoUsb;         // "Route not transferred!"
    int notTransferredNoInstrument;
    int tryAgain;                    // "Try again"
};

// Message `number` in the user's language; `english` where it has no text there.
QString Translated(int number, const char *english);

// Whether the route the instrument holds is to be unloaded: one loaded from another database
// only on Yes to the question. An instrument without a route is told as such, and there is
// nothing to unload.
enum class RouteCheck { Unload, Declined, NoRoute };
RouteCheck CheckRoute(const InstrumentSessionState &state, std::int32_t activeRegisterId,
                      const Messages &messages);

// The busy state: the stop request cleared as Abort is offered.
void EnterBusy(TransferWindow &view, InstrumentSessionState &state);

// Ends the run when the reading did not get through: `lost` when the instrument was lost (the
// converter refused a write: `noUsb`; or the instrument did not answer), `refused` when the
// unload could not keep what it read. False when the route was read or the reading was
// stopped, which the unload reports itself.
bool EndedWithoutRoute(ReadingTries::Ending ending, const std::function<void(bool noUsb)> &lost,
                       const std::function<void()> &refused);

// The end of a run that still has the instrument: the display redrawn with the route, then the
// report.
void ShowReport(TransferWindow &view, const InstrumentSessionState &state, const QString &report);

// The report of a run that lost the instrument: the converter refused a write (`noUsb`) or the
// instrument did not answer.
QString CommunicationReport(const Messages &messages, bool noUsb);
// The report of a run whose work was done (`done` says what) when the end of reading could not
// be sent: the communication error, then what was done instead of "Route not transferred!".
QString NotToldEndReport(const Messages &messages, const QString &done);

// Ends a run that lost the instrument: the window's state without it, the report, then `close`
// (the unload's files), and the window usable again.
void FailedEnd(TransferWindow &view, InstrumentSessionState &state, bool noUsb,
               const QString &report, const std::function<void()> &close);

// The seconds since `start`, as the reports write them ("0.00").
QString Elapsed(const InstrumentLink &link, double start);

// The line of a report that counts the failed tries, with its line break; empty without one.
QString RetriesLine(qint64 retries);

} // namespace RouteReading
