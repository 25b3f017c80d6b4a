/*
 * Sets the program-wide download state to fixed starting values and wires the virtual clock, modem
 * and emulated PC together around it. The embedded images and the simulated flash are both turned
 * into address-to-byte maps, so that a test can compare what was sent with what was stored
 * whatever the record or extent sizes. ScopedDirectory separately moves the whole process into a
 * scratch directory and back.
 */
#include "tests/support/download_bench.h"

#include <fstream>

#include "qel/control/boot_handshake.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/hardware/bios_vectors.h"
#include "qel/hardware/pic8259_registers.h"
#include "qel/images/crc16.h"
#include "qel/images/images.h"
#include "qel/platform/memory.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"

void reset_program_state() {
  settings = default_settings;
  status = STATUS_CONTINUE;
  platform_ok = country_ok = false;
  crc_accumulator = 0xFFFF;
  rx_head = rx_tail = 0;
  tx_head = tx_tail = 0;
  tx_busy = remote_paused = xon_xoff = false;
  rx_dropped = 0;
  timeout_ticks = delay_ticks = gap_ticks = 0;
}

std::vector<uint8_t> loader_bytes() { return std::vector<uint8_t>(loader_image, loader_image + loader_length); }

std::vector<uint8_t> modem_code_bytes() {
  std::vector<uint8_t> bytes;
  for (unsigned chunk = 0; chunk < chunk_count; ++chunk) {
    for (uint16_t offset = 0; offset < chunk_table.lengths[chunk]; ++offset) {
      bytes.push_back(far_byte(chunk_table.segments[chunk], offset));
    }
  }
  return bytes;
}

// Each record is a length byte, two offset bytes, a type, the data and a checksum, which is
// skipped without being checked. The bytes 02 00 10 00 AA BB and a checksum put AA at base + 0x10
// and BB at base + 0x11, then at moves on by 5 + 2.
std::map<uint32_t, uint8_t> data_of(const std::vector<uint8_t>& image) {
  std::map<uint32_t, uint8_t> data;
  uint32_t base = 0;
  for (size_t at = 0; at + 5 <= image.size();) {
    const uint8_t length = image[at];
    const uint32_t offset = static_cast<uint32_t>(image[at + 1] << 8 | image[at + 2]);
    const uint8_t type = image[at + 3];
    if (type == 0x00) {
      // A record's data stays within its segment.
      for (uint8_t i = 0; i < length; ++i) data[base + ((offset + i) & 0xFFFF)] = image[at + 4 + i];
    } else if (type == 0x02) {
      // A segment of 0x1000 gives base 0x10000, which holds for the data records after it until
      // the next type 02.
      base = static_cast<uint32_t>(image[at + 4] << 8 | image[at + 5]) * 16;
    }
    at += 5u + length;
  }
  return data;
}

std::map<uint32_t, uint8_t> data_of(const modem_sim::Flash& flash) {
  std::map<uint32_t, uint8_t> data;
  for (const modem_sim::FlashExtent& extent : flash.extents()) {
    for (size_t i = 0; i < extent.bytes.size(); ++i) data[extent.address + static_cast<uint32_t>(i)] = extent.bytes[i];
  }
  return data;
}

modem_sim::Config modem_expecting_images() {
  modem_sim::Config config;
  config.loader.bytes = loader_bytes();
  config.modem_code.bytes = modem_code_bytes();
  return config;
}

MachineHooks hooks_of(pc::EmulatedPc& machine) {
  // A PC's first interrupt controller maps IRQ n to vector 8 + n, so 0x0B is IRQ 3. The order must
  // follow the fields of MachineHooks.
  return {machine.vector(0x0B), machine.vector(VECTOR_USER_TICK), machine.vector(VECTOR_KEYBOARD),
          machine.pic().read(PIC_IMR)};
}

void TimedModem::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) {
  // Noted before the modem sees the byte; arrivals_ and bytes_ grow together, so one index serves
  // both.
  arrivals_.push_back(now);
  bytes_.push_back(byte);
  modem_.receive(byte, bit_rate, now);
}

Bench::Bench(modem_sim::Config config, pc::PcConfig pc_config)
    : modem_(std::move(config)), pc_(clock_, modem_, pc_config), active_(pc_) {
  // This state is shared by the whole program: making a second Bench resets what the first is
  // using.
  reset_program_state();
}

// One second, 1000000 microseconds, gives about 18.2 ticks.
double in_ticks(pc::Micros duration) { return static_cast<double>(duration) * 1193182.0 / 65536.0 / 1e6; }

ScopedDirectory::ScopedDirectory() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(scratch_.path());
}

// The scratch directory goes after this, once it is no longer the current one.
ScopedDirectory::~ScopedDirectory() { std::filesystem::current_path(previous_); }

void ScopedDirectory::write(const std::string& name, const std::string& content) const {
  // The temporary stream closes at the end of this statement, so the file is complete on return.
  std::ofstream(scratch_.path() / name, std::ios::binary) << content;
}
