// serial_put when the modem has held the line off and let it go again: a refused put restarts the
// transmitter, so a caller that keeps offering its byte gets through.
#include "qel/serial/byte_queue.h"

#include "qel/serial/serial_port.h"
#include "qel/serial/tests/serial_machine.h"

namespace {

class PutAfterXon : public SerialMachine {
 protected:
  void SetUp() override {
    serial_open();
    xon_xoff = true;
  }
  void idle_for(pc::Micros duration) { pc_.idle_until(pc_.now() + duration); }

  const uint32_t rate = 57600;
};

TEST_F(PutAfterXon, RefusedPutRestartsTheBacklogAndTheRetriedByteFollowsIt) {
  remote_paused = true;
  for (uint8_t byte = 1; byte <= TX_BUSY_LIMIT; ++byte) ASSERT_TRUE(serial_put(byte));
  peer_.send_at(pc_.now(), XON, rate);
  idle_for(10'000);
  ASSERT_FALSE(remote_paused);
  ASSERT_EQ(tx_waiting(), TX_BUSY_LIMIT);  // the XON alone starts nothing
  EXPECT_TRUE(peer_.received().empty());

  const uint16_t head = tx_head;
  EXPECT_FALSE(serial_put(11));  // still ten waiting: refused, nothing stored
  EXPECT_EQ(tx_head, head);
  EXPECT_TRUE(tx_busy);

  const pc::Micros deadline = pc_.now() + 2 * pc::frame_time(rate);
  while (!serial_put(11)) {
    ASSERT_LT(pc_.now(), deadline) << "the backlog did not move";
    pc_.wait_here();
  }
  idle_for(20'000);
  EXPECT_EQ(peer_.received_bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(tx_waiting(), 0);
  EXPECT_FALSE(tx_busy);
}

}  // namespace
