// The emulated PC's sense of time. The machine charges the program for what it does and asks the
// clock for the time; a virtual clock makes every run repeatable, a real-time clock can stand in.
#pragma once

#include "qel/platform/linux/pc/line.h"

namespace pc {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Micros now() const = 0;
  // The program did something that takes `cost` on the emulated machine (a port access).
  virtual void spend(Micros cost) = 0;
  // The program is waiting: one pass of a wait loop, worth `cost`. Nothing in the machine changes by
  // itself before `next_event`, so a real-time clock may sleep until then (or until its line has data).
  virtual void pause(Micros cost, Micros next_event) = 0;
};

// Time advances only by what the program is charged.
class VirtualClock : public Clock {
 public:
  Micros now() const override { return now_; }
  void spend(Micros cost) override { now_ += cost; }
  void pause(Micros cost, Micros) override { now_ += cost; }

 private:
  Micros now_ = 0;
};

}  // namespace pc
