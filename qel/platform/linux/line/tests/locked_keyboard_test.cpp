/*
 * Checks that LockedKeyboard keeps SIGINT, SIGQUIT and SIGTSTP from acting while locked, and puts
 * the earlier actions back on unlock or destruction. The test raises real signals against a
 * counting SIGINT handler.
 */
#include "locked_keyboard.h"

#include <gtest/gtest.h>

namespace line {
namespace {

volatile sig_atomic_t interrupts_seen = 0;
void count_interrupt(int) { interrupts_seen = interrupts_seen + 1; }

sighandler_t disposition(int number) {
  struct sigaction current = {};
  sigaction(number, nullptr, &current);
  return current.sa_handler;
}

TEST(LockedKeyboard, BreakQuitAndStopDoNothingWhileLockedAndComeBackAfter) {
  struct sigaction counting = {};
  counting.sa_handler = count_interrupt;
  struct sigaction before = {};
  sigaction(SIGINT, &counting, &before);
  interrupts_seen = 0;
  {
    LockedKeyboard keyboard;
    keyboard.lock();
    // A second lock must not save the locked state as the earlier one, or the single unlock below
    // would not bring count_interrupt back.
    keyboard.lock();
    EXPECT_TRUE(keyboard.locked());
    // With the default actions these would end or stop the test program.
    raise(SIGINT);
    raise(SIGQUIT);
    raise(SIGTSTP);
    EXPECT_EQ(interrupts_seen, 0);
    keyboard.unlock();
    EXPECT_FALSE(keyboard.locked());
    EXPECT_EQ(disposition(SIGINT), count_interrupt);
    EXPECT_EQ(disposition(SIGQUIT), SIG_DFL);
    EXPECT_EQ(disposition(SIGTSTP), SIG_DFL);
    raise(SIGINT);
    EXPECT_EQ(interrupts_seen, 1);
    keyboard.lock();  // the destructor gives it back
  }
  EXPECT_EQ(disposition(SIGINT), count_interrupt);
  // Later tests in this process get the original SIGINT action back.
  sigaction(SIGINT, &before, nullptr);
}

}  // namespace
}  // namespace line
