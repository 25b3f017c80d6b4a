#include "qel/serial/countdowns.h"

#include "qel/platform/linux/pc/emulated_pc.h"
#include "qel/serial/serial_port.h"
#include "qel/serial/tests/serial_machine.h"

namespace {

const pc::Micros tick_period = 54'925;  // 65536 / 1193182 s, rounded down

class TimerTickTest : public SerialMachine {
 protected:
  // Polls the countdown as the program's waits do; returns how long it took to reach 0.
  pc::Micros wait_for(volatile uint16_t& countdown) {
    pc::Micros start = pc_.now();
    while (countdown != 0) pc_.wait_here();
    return pc_.now() - start;
  }
};

TEST_F(TimerTickTest, CountdownOfNTicksEndsBetweenNMinusOneAndNTickPeriods) {
  struct Case {
    volatile uint16_t* countdown;
    uint16_t ticks;
  };
  serial_open();
  const Case cases[] = {{&timeout_ticks, 180}, {&delay_ticks, 72}, {&gap_ticks, 12}, {&timeout_ticks, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    pc_.idle_until(pc_.now() + tick_period / 3);  // start somewhere inside a tick period
    *c.countdown = c.ticks;
    pc::Micros took = wait_for(*c.countdown);
    EXPECT_GT(took, (c.ticks - 1) * tick_period);
    EXPECT_LE(took, c.ticks * tick_period + 100);
  }
}

TEST_F(TimerTickTest, CountdownAtZeroEndsAWaitAtOnceAndStaysZero) {
  serial_open();
  EXPECT_EQ(wait_for(delay_ticks), 0u);
  pc_.idle_until(pc_.now() + 5 * tick_period);
  EXPECT_EQ(timeout_ticks, 0);
  EXPECT_EQ(delay_ticks, 0);
  EXPECT_EQ(gap_ticks, 0);
}

TEST_F(TimerTickTest, AllThreeCountDownTogether) {
  serial_open();
  timeout_ticks = 180;
  delay_ticks = 72;
  gap_ticks = 2;
  pc_.idle_until(pc::bios_tick_time(pc_.bios().ticks() + 10) + 10);
  EXPECT_EQ(timeout_ticks, 170);
  EXPECT_EQ(delay_ticks, 62);
  EXPECT_EQ(gap_ticks, 0);
}

TEST_F(TimerTickTest, TheHandlerFoundBeforeStillGetsEveryTick) {
  serial_open();
  uint32_t ticks_before = pc_.bios().ticks();
  uint32_t calls_before = pc_.bios().tick_hook_calls();
  timeout_ticks = 1000;
  pc_.idle_until(pc_.now() + 2'000'000);
  uint32_t ticks = pc_.bios().ticks() - ticks_before;
  EXPECT_EQ(ticks, 36u);
  EXPECT_EQ(pc_.bios().tick_hook_calls() - calls_before, ticks);
  EXPECT_EQ(timeout_ticks, 1000 - ticks);
}

TEST_F(TimerTickTest, CountdownsRunOnlyWhileThePortIsOpen) {
  timeout_ticks = 50;
  pc_.idle_until(pc_.now() + 10 * tick_period);
  EXPECT_EQ(timeout_ticks, 50);
  serial_open();
  serial_close();
  pc_.idle_until(pc_.now() + 10 * tick_period);
  EXPECT_EQ(timeout_ticks, 50);
  EXPECT_GE(pc_.bios().tick_hook_calls(), 20u);
}

}  // namespace
