/*
 * Checks that RealClock's wait sleeps until its deadline, yet returns early once a polled
 * descriptor is ready, using a pipe that is empty in one test and holds a byte in the other.
 */
#include "real_clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace line {
namespace {

TEST(RealClock, WaitSleepsUntilTheDeadlineWhenNothingIsReady) {
    RealClock clock;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    pollfd wait{pipe_ends[0], POLLIN, 0};
    Micros deadline = clock.now() + 20000;
    clock.wait(deadline, &wait, 1);
    EXPECT_GE(clock.now(), deadline);
    EXPECT_EQ(wait.revents, 0);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

TEST(RealClock, WaitEndsWhenADescriptorIsReady) {
    RealClock clock;
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ASSERT_EQ(write(pipe_ends[1], "x", 1), 1);
    pollfd wait{pipe_ends[0], POLLIN, 0};
    // The deadline is 60 seconds away, so only the ready byte can end the wait early.
    Micros deadline = clock.now() + 60000000;
    clock.wait(deadline, &wait, 1);
    EXPECT_LT(clock.now(), deadline);
    EXPECT_TRUE(wait.revents & POLLIN);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

} // namespace
} // namespace line
