#include "instrument/link/monotonic_clock.h"
#include "instrument/timed_byte_queue.h"

#include <gtest/gtest.h>

namespace TimedByteQueueTest {

// A read takes what arrives within its time-out, waiting on the clock for it, and waits out the
// rest of the time-out when too few bytes came.
TEST(TimedByteQueue, ReadsWhatArrivesWithinTheTimeOut)
{
    ManualClock clock;
    TimedByteQueue queue(clock);
    queue.add("abc", 0.0);
    queue.add("de", 0.1);
    queue.add("late", 0.5);
    EXPECT_EQ(queue.read(4, 200), "abcd");
    EXPECT_DOUBLE_EQ(clock.seconds(), 0.1);
    EXPECT_EQ(queue.read(10, 200), "e");
    EXPECT_DOUBLE_EQ(clock.seconds(), 0.3);
    EXPECT_EQ(queue.read(4, 200), "late");
    EXPECT_DOUBLE_EQ(clock.seconds(), 0.5);
}

// A purge drops only what has arrived; held bytes arrive when released.
TEST(TimedByteQueue, PurgeKeepsBytesOnTheirWayAndHeldBytesComeWhenReleased)
{
    ManualClock clock;
    TimedByteQueue queue(clock);
    queue.add("old", 0.0);
    queue.add("held", TimedByteQueue::Held);
    queue.add("next", 0.05);
    queue.dropArrived();
    EXPECT_EQ(queue.read(8, 100), "");
    EXPECT_DOUBLE_EQ(clock.seconds(), 0.1);
    queue.releaseHeld();
    EXPECT_EQ(queue.read(8, 100), "heldnext");
}

} // namespace TimedByteQueueTest
