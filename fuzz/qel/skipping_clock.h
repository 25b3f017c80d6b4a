// Virtual time for the fuzz targets: a wait pass lasts its cost, or on to the next event of the
// machine or of the line when that comes later. Nothing can happen in between, so nothing the program
// sees changes, and the seconds a run waits by its rules cost a few hundred passes.
#pragma once

#include "qel/platform/linux/pc/clock.h"
#include "qel/platform/linux/pc/line.h"

namespace qel_fuzz {

// A line that can tell when it next does something by itself.
class ForeseeableLine : public pc::LinePeer {
 public:
  // In the machine's time; `now` or earlier when it may act at any moment.
  virtual pc::Micros next_change(pc::Micros now) const = 0;
};

class SkippingClock : public pc::Clock {
 public:
  explicit SkippingClock(const ForeseeableLine& line) : line_(line) {}
  pc::Micros now() const override { return now_; }
  void spend(pc::Micros cost) override { now_ += cost; }
  void pause(pc::Micros cost, pc::Micros next_event) override {
    now_ += cost;
    const pc::Micros line = line_.next_change(now_);
    const pc::Micros quiet_until = line < next_event ? line : next_event;
    if (quiet_until > now_) now_ = quiet_until;
  }

 private:
  const ForeseeableLine& line_;
  pc::Micros now_ = 0;
};

}  // namespace qel_fuzz
