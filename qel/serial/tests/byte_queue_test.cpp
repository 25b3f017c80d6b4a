#include "qel/serial/byte_queue.h"

#include "qel/serial/serial_port.h"
#include "qel/serial/tests/serial_machine.h"

namespace {

using pc::PortAccess;

class ByteQueueTest : public SerialMachine {
 protected:
  void SetUp() override { serial_open(); }
  void idle_for(pc::Micros duration) { pc_.idle_until(pc_.now() + duration); }
  std::vector<uint8_t> bytes_written_to_thr() {
    std::vector<uint8_t> bytes;
    for (const PortAccess& access : take_trace())
      if (access.direction == PortAccess::out && access.port == 0x2F8) bytes.push_back(access.value);
    return bytes;
  }

  const uint32_t rate = 57600;
};

TEST_F(ByteQueueTest, TenPutsIntoAnIdleRingAreAllAcceptedAndSentInOrder) {
  take_trace();
  ASSERT_TRUE(serial_put('0'));
  EXPECT_EQ(bytes_written_to_thr(), std::vector<uint8_t>{'0'});  // straight to the UART
  for (uint8_t byte = '1'; byte <= '9'; ++byte) EXPECT_TRUE(serial_put(byte));
  EXPECT_LE(tx_waiting(), 9);
  idle_for(20'000);
  EXPECT_EQ(peer_.received_bytes(), (std::vector<uint8_t>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  for (const auto& received : peer_.received()) EXPECT_EQ(received.bit_rate, rate);
  EXPECT_FALSE(tx_busy);
  EXPECT_EQ(tx_waiting(), 0);
}

TEST_F(ByteQueueTest, PutWhilePausedAcceptsTenThenRefusesWithoutStoring) {
  remote_paused = true;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(serial_put('a')) << i;
  uint16_t head = tx_head;
  EXPECT_FALSE(serial_put('b'));
  EXPECT_EQ(tx_head, head);
  EXPECT_EQ(tx_waiting(), 10);
  idle_for(20'000);
  EXPECT_TRUE(peer_.received().empty());
}

TEST_F(ByteQueueTest, EnqueueIsBusyFromTheEleventhWaitingByteAndStoresIt) {
  remote_paused = true;
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(tx_enqueue(static_cast<uint8_t>(i))) << i;
  EXPECT_TRUE(tx_enqueue(11));
  EXPECT_EQ(tx_waiting(), 11);
  EXPECT_EQ(tx_ring[(tx_head - 1) & (TX_RING_SIZE - 1)], 11);
}

TEST_F(ByteQueueTest, EnqueueWrapsAroundTheEndOfTheRing) {
  remote_paused = true;
  tx_head = tx_tail = TX_RING_SIZE - 2;
  for (uint8_t byte : {'x', 'y', 'z'}) tx_enqueue(byte);
  EXPECT_EQ(tx_head, 1);
  remote_paused = false;
  tx_kick();
  idle_for(20'000);
  EXPECT_EQ(peer_.received_bytes(), (std::vector<uint8_t>{'x', 'y', 'z'}));
}

TEST_F(ByteQueueTest, XonAndXoffAreDataUnlessFlowControlIsOn) {
  struct Case {
    bool xon_xoff;
    std::vector<uint8_t> ring;
  };
  const Case cases[] = {
      {false, {'a', XOFF, 'b', XON, 'c'}},
      {true, {'a', 'b', 'c'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xon_xoff);
    xon_xoff = c.xon_xoff;
    pc::Micros start = pc_.now();
    for (uint8_t byte : {uint8_t{'a'}, XOFF, uint8_t{'b'}, XON, uint8_t{'c'}}) peer_.send_at(start, byte, rate);
    idle_for(5 * pc::frame_time(rate) + 100);
    EXPECT_EQ(drain_rx(), c.ring);
    EXPECT_FALSE(remote_paused);
  }
}

TEST_F(ByteQueueTest, XoffStopsSendingAfterTheByteInTheUartAndXonAloneDoesNotRestart) {
  xon_xoff = true;
  peer_.send_at(0, XOFF, rate);  // arrives as the first byte ends
  for (uint8_t byte = 1; byte <= 10; ++byte) serial_put(byte);
  idle_for(10'000);
  EXPECT_TRUE(remote_paused);
  EXPECT_EQ(peer_.received_bytes(), (std::vector<uint8_t>{1, 2}));
  EXPECT_FALSE(tx_busy);
  EXPECT_TRUE(drain_rx().empty());

  peer_.send_at(pc_.now(), XON, rate);
  idle_for(10'000);
  EXPECT_FALSE(remote_paused);
  EXPECT_EQ(tx_waiting(), 8);  // nobody kicked the transmitter
  EXPECT_EQ(peer_.received().size(), 2u);

  tx_kick();
  idle_for(10'000);
  EXPECT_EQ(peer_.received_bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ByteQueueTest, GetTakesBytesInOrderAndLeavesItsOutputAloneWhenEmpty) {
  uint8_t byte = 0x5A;
  EXPECT_FALSE(serial_get(byte));
  EXPECT_EQ(byte, 0x5A);
  EXPECT_FALSE(rx_dequeue(byte));
  EXPECT_EQ(byte, 0x5A);
  peer_.send_at(0, 0x00, rate);
  peer_.send_at(0, 0xFF, rate);
  idle_for(1000);
  EXPECT_TRUE(rx_dequeue(byte));
  EXPECT_EQ(byte, 0x00);
  EXPECT_TRUE(serial_get(byte));
  EXPECT_EQ(byte, 0xFF);
  EXPECT_FALSE(serial_get(byte));
}

TEST_F(ByteQueueTest, ByteArrivingAtAFullRingIsDroppedAndCounted) {
  const int sent = RX_RING_SIZE + 2;
  for (int i = 0; i < sent; ++i) peer_.send_at(0, static_cast<uint8_t>(i), rate);
  idle_for(sent * pc::frame_time(rate) + 1000);
  std::vector<uint8_t> kept = drain_rx();
  ASSERT_EQ(kept.size(), RX_RING_SIZE - 1u);
  for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i], static_cast<uint8_t>(i));
  EXPECT_EQ(rx_dropped, 3);
}

TEST_F(ByteQueueTest, LongTransferBothWaysLosesNothing) {
  const int count = 3000;
  for (int i = 0; i < count; ++i) peer_.send_at(0, static_cast<uint8_t>(i * 7), rate);
  const pc::Micros deadline = 2 * count * pc::frame_time(rate);
  std::vector<uint8_t> received;
  for (int i = 0; i < count; ++i) {
    while (!serial_put(static_cast<uint8_t>(i))) {
      ASSERT_LT(pc_.now(), deadline) << "transmitter stuck at byte " << i;
      pc_.wait_here();
    }
    uint8_t byte;
    while (serial_get(byte)) received.push_back(byte);
  }
  idle_for(20'000);
  for (uint8_t byte : drain_rx()) received.push_back(byte);
  ASSERT_EQ(peer_.received().size(), size_t{count});
  ASSERT_EQ(received.size(), size_t{count});
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(peer_.received()[i].byte, static_cast<uint8_t>(i));
    ASSERT_EQ(received[i], static_cast<uint8_t>(i * 7));
  }
  // The line never idled while bytes waited: one frame after another.
  EXPECT_EQ(peer_.received().back().time - peer_.received().front().time, (count - 1) * pc::frame_time(rate));
  EXPECT_EQ(rx_dropped, 0);
}

}  // namespace
