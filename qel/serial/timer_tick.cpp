#include "qel/platform/machine.h"
#include "qel/serial/countdowns.h"
#include "qel/serial/saved_vectors.h"

volatile uint16_t timeout_ticks = 0;
volatile uint16_t delay_ticks = 0;
volatile uint16_t gap_ticks = 0;

namespace {

void count_down(volatile uint16_t& ticks) {
  if (ticks != 0) ticks = static_cast<uint16_t>(ticks - 1);
}

}  // namespace

extern "C" void timer_tick_isr() {
  count_down(timeout_ticks);
  count_down(delay_ticks);
  count_down(gap_ticks);
  call_interrupt_handler(saved_timer_vector);  // whoever hooked the tick before us still gets it
}
