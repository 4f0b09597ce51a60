/*
 * Keeps the converter's pending bytes as runs, each stamped with the clock time it arrives, and
 * consumes them front to back. read advances the clock to each run that arrives before its
 * deadline, and on to the deadline itself when too few bytes came. Held runs sit at an
 * out-of-reach time until releaseHeld restamps them with the current time, and dropArrived removes
 * only runs already due.
 */
#include "instrument/timed_byte_queue.h"

#include "instrument/link/monotonic_clock.h"

#include <algorithm>

namespace {

int millisecondsUntil(double at, double now)
{
    // Rounds to the nearest millisecond: 0.0015 s gives 2 ms, 0.0004 s gives 0.
    return int((at - now) * 1000.0 + 0.5);
}

} // namespace

void TimedByteQueue::add(const QByteArray &bytes, double readyAt)
{
    chunks << Chunk{bytes, readyAt};
}

void TimedByteQueue::releaseHeld()
{
    for (Chunk &chunk : chunks)
        if (chunk.readyAt == Held)
            chunk.readyAt = clock.seconds();
}

void TimedByteQueue::dropArrived()
{
    const double now = clock.seconds();
    chunks.erase(std::remove_if(chunks.begin(), chunks.end(),
                                [now](const Chunk &c) { return c.readyAt <= now; }),
                 chunks.end());
}

QByteArray TimedByteQueue::read(int count, int timeoutMs)
{
    QByteArray bytes;
    const double deadline = clock.seconds() + timeoutMs / 1000.0;
    while (bytes.size() < count && !chunks.isEmpty()) {
        Chunk &next = chunks.front();
        // A run due after the deadline ends the read and keeps every run behind it waiting, even
        // runs due earlier, so the bytes stay in order.
        if (next.readyAt > deadline)
            break;
        if (next.readyAt > clock.seconds())
            clock.idle(millisecondsUntil(next.readyAt, clock.seconds()));
        const QByteArray taken = next.bytes.left(count - bytes.size());
        bytes += taken;
        next.bytes.remove(0, taken.size());
        if (next.bytes.isEmpty())
            chunks.removeFirst();
    }
    // Skipped when the clock already reached the deadline, so a short read never waits twice.
    if (bytes.size() < count && clock.seconds() < deadline)
        clock.idle(millisecondsUntil(deadline, clock.seconds()));
    return bytes;
}
