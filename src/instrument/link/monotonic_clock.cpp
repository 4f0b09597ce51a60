/*
 * A real clock's idle sleeps the thread, treating negative times as zero.
 */
#include "instrument/link/monotonic_clock.h"

#include <QThread>

void SteadyClock::idle(int ms)
{
    QThread::msleep(ms > 0 ? ms : 0);
}
