/*
 * Drives a fresh controller in each test through its command and mask ports: a raised line becomes
 * a request, acknowledge puts it in service, and an EOI must end that before deliverable offers
 * another.
 */
#include "qel/platform/linux/pc/pic8259.h"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Pic8259Test, LowerLineFirstAndOneInServiceAtATime) {
  Pic8259 pic;
  pic.write(PIC_IMR, 0x00);
  pic.set_line(4, true);
  pic.set_line(3, true);
  ASSERT_EQ(pic.deliverable(), 3);
  pic.acknowledge(3);
  pic.set_line(0, true);
  EXPECT_EQ(pic.deliverable(), Pic8259::none);  // even a higher priority waits for the EOI
  pic.write(PIC_COMMAND, OCW2_EOI);
  EXPECT_EQ(pic.deliverable(), 0);
  pic.acknowledge(0);
  pic.write(PIC_COMMAND, OCW2_EOI);
  EXPECT_EQ(pic.deliverable(), 4);
}

TEST(Pic8259Test, MaskedRequestWaitsUntilUnmasked) {
  Pic8259 pic;
  pic.write(PIC_IMR, 0x08);
  pic.set_line(3, true);
  EXPECT_EQ(pic.deliverable(), Pic8259::none);
  EXPECT_EQ(pic.read(PIC_IMR), 0x08);
  pic.write(PIC_IMR, 0x00);
  EXPECT_EQ(pic.deliverable(), 3);
}

TEST(Pic8259Test, OnlyARisingEdgeRequests) {
  Pic8259 pic;
  pic.write(PIC_IMR, 0x00);
  pic.set_line(3, true);
  pic.acknowledge(3);
  pic.write(PIC_COMMAND, OCW2_EOI);
  pic.set_line(3, true);  // still high: no new request
  EXPECT_EQ(pic.deliverable(), Pic8259::none);
  pic.set_line(3, false);
  pic.set_line(3, true);
  EXPECT_EQ(pic.deliverable(), 3);
}

TEST(Pic8259Test, SpecificEndOfInterruptNamesTheLine) {
  Pic8259 pic;
  pic.write(PIC_IMR, 0x00);
  pic.set_line(1, true);
  pic.acknowledge(1);
  pic.write(PIC_COMMAND, OCW2_SPECIFIC_EOI | 0);  // line 0: not the one in service
  EXPECT_EQ(pic.in_service(), 0x02);
  pic.write(PIC_COMMAND, OCW2_SPECIFIC_EOI | 1);
  EXPECT_EQ(pic.in_service(), 0x00);
}

}  // namespace
}  // namespace pc
