// The emulated PC that the serial layer's tests run on, with the layer's state as at program load.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "qel/settings/settings.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"
#include "tests/support/scripted_peer.h"

pc::PcConfig traced_pc(int irq = 3);

// Puts the rings, flags, countdowns and settings back to their values at load.
void reset_serial_state();

class SerialMachine : public ::testing::Test {
 protected:
  explicit SerialMachine(pc::PcConfig config = traced_pc()) : pc_(clock_, peer_, config), active_(pc_) {
    reset_serial_state();
  }

  // The port accesses made since the last call.
  std::vector<pc::PortAccess> take_trace();
  // The bytes waiting in tx_ring.
  uint16_t tx_waiting() const;
  // Takes everything from rx_ring.
  std::vector<uint8_t> drain_rx();

  pc::VirtualClock clock_;
  pc::ScriptedPeer peer_;
  pc::EmulatedPc pc_;
  pc::ActivePc active_;
};
