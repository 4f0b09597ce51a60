// The three tries of the commands that read a measured route out of the instrument: the begin
// of reading, each record and the end of reading. The route unloads into the database and into
// a route file try them alike; what a try sends and what a good reply is turned into stays
// with each unload.
#pragma once

#include "instrument/link/frame_link.h"

#include <functional>

namespace ReadingTries {

using modDRAVONTransfer::TryResult;

constexpr int Tries = 3;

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

// What reading the records asks of an unload: one try of the begin and of record n (1 up),
// what goes ahead of record n's tries, the note of a failed try, and the keeping of a good
// reply (false when the unload cannot keep it, which ends the reading).
struct Reader {
    std::function<TryResult()> begin;
    std::function<void(int)> before;
    std::function<TryResult(int)> record;
    std::function<void()> retried;
    std::function<bool(int)> take;
};

enum class Reading {
    Read,             // every record taken
    Stopped,          // a stop request ended it after a taken record, or during the begin
    StoppedOnFailure, // a stop request ended it at a record that got no good reply
    Refused,          // the unload could not keep a record
    SendFailed,       // the converter refused a write
    NoAnswer,         // the begin or a record got no good reply in three tries
};

// The begin of reading, a moment's wait, then records 1 to `records` in turn, each in its
// tries; a stop request ends it at the record in hand.
inline Reading ReadRecords(const InstrumentLink &link, const bool &abortRequested, int records,
                           const Reader &reader)
{
    switch (TryBegin(reader.begin, abortRequested)) {
    case Begin::SendFailed:
        return Reading::SendFailed;
    case Begin::NoAnswer:
        return Reading::NoAnswer;
    case Begin::Stopped:
        return Reading::Stopped;
    case Begin::Begun:
        break;
    }
    modDRAVONTransfer::WaitSeconds(link, 0.2f);
    for (int n = 1; n <= records; ++n) {
        reader.before(n);
        const Record read = TryRecord([&] { return reader.record(n); }, reader.retried,
                                      [&] { return reader.take(n); });
        if (read == Record::SendFailed)
            return Reading::SendFailed;
        if (read == Record::Refused)
            return Reading::Refused;
        if (abortRequested)
            return read == Record::Taken ? Reading::Stopped : Reading::StoppedOnFailure;
        if (read != Record::Taken)
            return Reading::NoAnswer;
    }
    return Reading::Read;
}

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

} // namespace ReadingTries
