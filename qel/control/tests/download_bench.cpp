/*
 * Sets up the simulated modem, the emulated PC and the program's globals for download tests. A
 * Bench joins a clock, a modem that records the arrival of each byte, and the PC, then resets the
 * globals so that nothing carries over from an earlier test. The modem's expected bytes come from
 * the program's own images, so both sides agree on them.
 */
#include "qel/control/tests/download_bench.h"

#include <unistd.h>

#include <fstream>

#include "qel/control/boot_handshake.h"
#include "qel/control/settings.h"
#include "qel/control/status.h"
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
  // Equal head and tail leave a ring empty, so bytes queued by an earlier test are dropped.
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

modem_sim::Config modem_expecting_images() {
  modem_sim::Config config;
  config.loader.bytes = loader_bytes();
  config.modem_code.bytes = modem_code_bytes();
  return config;
}

void TimedModem::receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) {
  // Time and byte are stored together, so the same index in both lists means the same byte.
  arrivals_.push_back(now);
  bytes_.push_back(byte);
  modem_.receive(byte, bit_rate, now);
}

Bench::Bench(modem_sim::Config config, pc::PcConfig pc_config)
    : modem_(std::move(config)), pc_(clock_, modem_, pc_config), active_(pc_) {
  reset_program_state();
}

double in_ticks(pc::Micros duration) { return static_cast<double>(duration) * 1193182.0 / 65536.0 / 1e6; }

ScopedDirectory::ScopedDirectory() : previous_(std::filesystem::current_path()) {
  std::string name = (std::filesystem::temp_directory_path() / "qel_download_XXXXXX").string();
  // mkdtemp fills in the X characters in place, which is why name is a modifiable string.
  path_ = mkdtemp(name.data());
  std::filesystem::current_path(path_);
}

ScopedDirectory::~ScopedDirectory() {
  // Leaves the directory before deleting it, so the process does not stand in a removed one.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void ScopedDirectory::write(const std::string& name, const std::string& content) const {
  std::ofstream(path_ / name, std::ios::binary) << content;
}
