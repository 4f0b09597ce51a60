// The three tries of the commands that read a measured route out of the instrument: the begin
// of reading, each record and the end of reading. The route unloads into the database and into
// a route file try them alike; what a try sends and what a good reply is turned into stays
// with each unload.
#pragma once

#include "instrument/link/frame_link.h"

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
