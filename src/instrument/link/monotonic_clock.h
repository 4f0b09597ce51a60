// The clock the link waits on: one that keeps running across midnight, and a hand-driven one
// with which the simulator makes time-outs cost no real time.
#pragma once

#include <QElapsedTimer>

class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    // Seconds since some fixed moment.
    virtual double seconds() const = 0;
    // Lets about `ms` milliseconds pass (a real clock sleeps; a hand-driven one moves on).
    virtual void idle(int ms) = 0;
};

class SteadyClock : public MonotonicClock {
public:
    SteadyClock() { timer.start(); }
    double seconds() const override { return double(timer.nsecsElapsed()) / 1e9; }
    void idle(int ms) override;

private:
    QElapsedTimer timer;
};

class ManualClock : public MonotonicClock {
public:
    double seconds() const override { return now; }
    void idle(int ms) override { advance(ms); }
    void advance(int ms) { now += ms / 1000.0; }

private:
    double now = 0;
};
