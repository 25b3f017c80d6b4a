// The download target's rule for XON/XOFF, on hand-made timelines at 57600 bit/s (a frame of
// 174 us), with an interrupt latency of 100 us: after an XOFF arrives at 10 000 us, bytes that
// start up to 10 274 us (the one shifting and the one behind it in the holding register) are
// under way; later ones are late until the XON arrives at 20 000 us.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/qel/flow_watch.h"

namespace {

const uint8_t xon = 0x11;
const uint8_t xoff = 0x13;
const uint32_t rate = 57600;
const pc::Micros frame = 174;

struct Arrival {
  uint8_t byte;
  pc::Micros at;
  bool obeyed;
};

struct FlowCase {
  const char* name;
  std::vector<Arrival> arrivals;
  pc::Micros byte_start;
  bool late;
};

class FlowWatchTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowWatchTest, JudgesTheByte) {
  qel_fuzz::FlowWatch watch(100);
  for (const Arrival& arrival : GetParam().arrivals) watch.arrived(arrival.byte, arrival.at, arrival.obeyed);
  EXPECT_EQ(watch.sent(GetParam().byte_start + frame, rate), GetParam().late);
  EXPECT_EQ(watch.late_bytes(), GetParam().late ? 1u : 0u);
}

const std::vector<Arrival> held = {{xoff, 10000, true}, {xon, 20000, true}};

INSTANTIATE_TEST_SUITE_P(
    Timelines, FlowWatchTest,
    ::testing::Values(
        FlowCase{"no_flow_control", {}, 15000, false}, FlowCase{"started_before_the_xoff", held, 9950, false},
        FlowCase{"behind_it_in_the_holding_register", held, 10274, false},
        FlowCase{"started_after_those", held, 10275, true}, FlowCase{"started_just_before_the_xon", held, 19999, true},
        FlowCase{"started_with_the_xon", held, 20000, false},
        FlowCase{"never_released", {{xoff, 10000, true}}, 900000, true},
        FlowCase{"xoff_while_not_obeyed", {{xoff, 10000, false}}, 15000, false},
        FlowCase{"xon_while_not_obeyed_does_not_release", {{xoff, 10000, true}, {xon, 12000, false}}, 15000, true},
        FlowCase{"second_xoff_does_not_restart_the_hold", {{xoff, 10000, true}, {xoff, 14000, true}}, 14200, true},
        FlowCase{"xon_without_xoff", {{xon, 10000, true}}, 15000, false},
        FlowCase{"after_an_earlier_hold", {{xoff, 1000, true}, {xon, 2000, true}, {xoff, 10000, true}}, 1500, true}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

}  // namespace
