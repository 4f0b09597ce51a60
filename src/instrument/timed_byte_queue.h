// The bytes a simulated converter has for the host, each run with the moment it arrives: a read
// takes what has arrived by its time-out and waits on the clock for the rest, so late replies
// and time-outs cost no real time with a hand-driven clock.
#pragma once

#include <QByteArray>
#include <QList>

class MonotonicClock;

class TimedByteQueue {
public:
    explicit TimedByteQueue(MonotonicClock &clock) : clock(clock) {}

    // The arrival of bytes held back until releaseHeld: they come after their reader gave up.
    static constexpr double Held = 1e300;

    // Bytes that arrive at clock time `readyAt` (seconds), after those already queued.
    void add(const QByteArray &bytes, double readyAt);
    void clear() { chunks.clear(); }
    // The held bytes arrive now.
    void releaseHeld();
    // Drops the bytes that have arrived (a purge of the receive buffer); bytes still on their
    // way are not in the buffer yet and stay.
    void dropArrived();
    // Up to `count` bytes: waits on the clock for each run that arrives within `timeoutMs`, and
    // out the rest of the time-out when fewer than `count` came.
    QByteArray read(int count, int timeoutMs);

private:
    struct Chunk {
        QByteArray bytes;
        double readyAt = 0;
    };
    MonotonicClock &clock;
    QList<Chunk> chunks;
};
