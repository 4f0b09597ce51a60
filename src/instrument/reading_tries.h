// Reading a measured route out of the instrument: the begin of reading, each record and the
// end of reading, each in three tries, and how the reading ends. The route unloads into the
// database and into a route file read alike; what a try sends and what a good reply is turned
// into stays with each unload.
#pragma once

#include "instrument/link/frame_link.h"

#include <functional>

namespace ReadingTries {

using modDRAVONTransfer::TryResult;

constexpr int Tries = 3;

// One try of a request without data: `command` at `address`, the reply read into `reply`.
inline TryResult Ask(const InstrumentLink &link, std::uint8_t command, std::int32_t address,
                     InstrumentFrame &reply)
{
    InstrumentFrame request;
    request.Command = command;
    request.Address = address;
    return modDRAVONTransfer::TryRequest(link, request, reply);
}

enum class Begin {
    Begun,      // the instrument answered
    Stopped,    // a try failed while a stop was requested: the unload goes to the end of reading
    SendFailed, // the converter refused a write
    NoAnswer,   // three tries got no good reply
};

// Sends the begin of reading until a good reply; `attempt` makes one try.
template <class Attempt>
Begin TryBegin(Attempt &&attempt, const bool &abortRequested)
{
    for (int t = 1; t <= Tries; ++t) {
        const TryResult result = attempt();
        if (result == TryResult::SendFailed)
            return Begin::SendFailed;
        if (result == TryResult::Good)
            return Begin::Begun;
        if (abortRequested)
            return Begin::Stopped;
    }
    return Begin::NoAnswer;
}

enum class Record {
    Taken,      // a good reply, taken
    Refused,    // a good reply the unload could not keep: it stops
    SendFailed, // the converter refused a write
    NoAnswer,   // three tries got no good reply
};

// Asks for one record until a good reply: `attempt` makes one try, `retried` notes a try that
// failed, `take` keeps the good reply and tells whether it could.
template <class Attempt, class Retried, class Take>
Record TryRecord(Attempt &&attempt, Retried &&retried, Take &&take)
{
    for (int t = 1; t <= Tries; ++t) {
        const TryResult result = attempt();
        if (result == TryResult::SendFailed)
            return Record::SendFailed;
        if (result != TryResult::Good) {
            retried();
            continue;
        }
        return take() ? Record::Taken : Record::Refused;
    }
    return Record::NoAnswer;
}

// What reading the route asks of an unload: one try of the begin and of record n (1 up), what
// goes ahead of record n's tries, the note of a failed try, the keeping of a good reply (false
// when the unload cannot keep it, which ends the reading), what follows the last record before
// the end of reading (optional; false ends the reading as a record the unload cannot keep) and
// one try of the end.
struct Reader {
    std::function<TryResult()> begin;
    std::function<void(int)> before;
    std::function<TryResult(int)> record;
    std::function<void()> retried;
    std::function<bool(int)> take;
    std::function<bool()> afterLast;
    std::function<TryResult()> end;
};

// Sends the end of reading until a good reply or, after a stop request, once; false when the
// converter refused a write. An end the instrument never answered is not an error: the
// records are read.
template <class Attempt>
bool TryEnd(Attempt &&attempt, const bool &abortRequested)
{
    for (int t = 1; t <= Tries; ++t) {
        const TryResult result = attempt();
        if (result == TryResult::SendFailed)
            return false;
        if (result == TryResult::Good || abortRequested)
            break;
    }
    return true;
}

enum class Ending {
    Read,          // every record taken and the end of reading sent
    Stopped,       // a stop request ended it; the end of reading was sent
    Refused,       // the unload could not keep a record or what follows the last one: the
                   // instrument was told nothing more
    NoUsb,         // the converter refused a write
    NoInstrument,  // the begin or a record got no good reply in three tries
};

// The whole reading of the route: the begin of reading, a moment's wait, records 1 to
// `records` in turn, each in its tries, what follows the last one, and the end of reading. A
// stop request ends it at the record in hand; the end of reading is sent then too, also after
// a record without an answer (which then ends as NoInstrument).
inline Ending ReadRoute(const InstrumentLink &link, const bool &abortRequested, int records,
                        const Reader &reader)
{
    switch (TryBegin(reader.begin, abortRequested)) {
    case Begin::SendFailed:
        return Ending::NoUsb;
    case Begin::NoAnswer:
        return Ending::NoInstrument;
    case Begin::Stopped:
        return TryEnd(reader.end, abortRequested) ? Ending::Stopped : Ending::NoUsb;
    case Begin::Begun:
        break;
    }
    modDRAVONTransfer::WaitSeconds(link, 0.2f);
    for (int n = 1; n <= records; ++n) {
        reader.before(n);
        const Record read = TryRecord([&] { return reader.record(n); }, reader.retried,
                                      [&] { return reader.take(n); });
        if (read == Record::SendFailed)
            return Ending::NoUsb;
        if (read == Record::Refused)
            return Ending::Refused;
        if (abortRequested) {
            if (!TryEnd(reader.end, abortRequested))
                return Ending::NoUsb;
            return read == Record::Taken ? Ending::Stopped : Ending::NoInstrument;
        }
        if (read != Record::Taken)
            return Ending::NoInstrument;
    }
    if (reader.afterLast && !reader.afterLast())
        return Ending::Refused;
    if (!TryEnd(reader.end, abortRequested))
        return Ending::NoUsb;
    return abortRequested ? Ending::Stopped : Ending::Read;
}

} // namespace ReadingTries
