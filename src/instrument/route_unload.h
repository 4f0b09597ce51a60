// Unloading the measured route from the instrument into the database: every record is asked
// for in turn, each one with content is logged and stored (the first one stored together with
// the mark of the shared alarm-status record), and the outcome reported.
#pragma once

#include "instrument/instrument_session.h"

#include <QString>

class Connection;
class RouteTransferView;

namespace RouteUnload {

struct UnloadContext {
    const InstrumentLink &link;
    InstrumentSessionState &state;
    RouteTransferView &view;
    Connection &connection;
    double transferDate = 0;
    std::int32_t activeRegisterId = 0;
    QString activeDatabaseName;
    QString activeDatabaseFile;
};

enum class UnloadEnd {
    Declined,        // No to the foreign-route question: nothing sent
    NoRoute,         // the instrument holds no route: nothing sent
    Unloaded,        // every record asked for
    Stopped,         // the stop request ended it
    NoUsb,           // a send failed
    NoInstrument,    // a step got no good reply in three tries
    NotStored,       // the database refused a record for a reason that refuses every record
                     // (locked, read-only, full): the unload stopped there and the instrument
                     // was told nothing more, so its records stay for another unload
};

struct [[nodiscard]] UnloadOutcome {
    UnloadEnd end = UnloadEnd::Declined;
    int transferred = 0;   // records that came back with content
    int stored = 0;        // of them, stored in the database
    int notStored = 0;     // of them, not stored (unknown direction, no kind, short, refused)
    int retries = 0;       // record requests that got a bad reply
    bool alarmStatusMarked = false;   // written with the first record stored
    QString report;
    QStringList storeErrors;   // why records were refused by the database, in the engine's words
};

// A record that came back: decoded, logged and stored (the work of one good reply).
struct [[nodiscard]] RecordResult {
    bool stored = false;
    QString error;
};

UnloadOutcome TransferDR2ROUTE(UnloadContext &context);

} // namespace RouteUnload
