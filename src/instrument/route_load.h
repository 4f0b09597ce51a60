// Loading a route of the database into the instrument: the route's items are read from the
// database into records first, then sent after a begin request and closed by an end request,
// each step tried three times, and the outcome reported.
#pragma once

#include "instrument/instrument_session.h"

#include <QList>
#include <QString>

class Connection;
class KeyedTree;
class RouteTransferView;

namespace RouteLoad {

// One measurement of a route: a direction ('D'), temperature point ('T') or speed point ('Z').
struct RouteItem {
    char kind = 'D';
    std::int32_t id = 0;
    bool operator==(const RouteItem &) const = default;
};

// The items of a route tree in the order it was filled; excluded ones ("Ex" in the tag) and
// every other node are passed over.
QList<RouteItem> ItemsOfTree(const KeyedTree &tree);

// The most items a route in the instrument holds.
constexpr int MaxItems = 999;

struct LoadContext {
    const InstrumentLink &link;
    InstrumentSessionState &state;
    RouteTransferView &view;
    Connection &connection;
    bool metricUnits = true;
    std::int32_t activeRegisterId = 0;
    QString activeDatabaseName;
};

// How a load ended.
enum class LoadEnd {
    NotStarted,      // nothing to load, or the user declined: no command sent
    Loaded,          // every record acknowledged
    Stopped,         // the stop request ended it
    Failed,          // the database could not be read (no command sent), or the records were
                     // not all acknowledged (the end request was sent)
    NoUsb,           // a send failed, or the begin request got no answer
    NoInstrument,    // a record or the end request got no answer
};

struct [[nodiscard]] LoadOutcome {
    LoadEnd end = LoadEnd::NotStarted;
    int acknowledged = 0;   // records the instrument acknowledged, the header included
    int itemCount = 0;
    QString report;         // the report text shown
};

LoadOutcome TransferROUTE2DR(LoadContext &context, std::int32_t routeId, const QString &routeName,
                             QList<RouteItem> items);

} // namespace RouteLoad
