// The emulated PC in virtual time with the simulated modem on its line, and the program's state as at
// load, for the download tests and the benchmark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modem-sim/pc/modem_line_peer.h"
#include "tests/support/scratch_directory.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/linux/pc/emulated_pc.h"

// Puts every program-wide value the download touches back to its value at load.
void reset_program_state();

// The embedded images as byte streams.
std::vector<uint8_t> loader_bytes();
std::vector<uint8_t> modem_code_bytes();

// Address to byte, for every data byte of a raw-byte Intel HEX stream, and for what a stage left on
// the simulated flash: the two compare equal when the image arrived whole.
std::map<uint32_t, uint8_t> data_of(const std::vector<uint8_t>& image);
std::map<uint32_t, uint8_t> data_of(const modem_sim::Flash& flash);

// A modem that accepts only the embedded images, byte for byte.
modem_sim::Config modem_expecting_images();

// Hands everything on to the modem and notes when each of the PC's bytes arrived.
class TimedModem : public pc::LinePeer {
 public:
  explicit TimedModem(modem_sim::Config config) : modem_(std::move(config)) {}

  void receive(uint8_t byte, uint32_t bit_rate, pc::Micros now) override;
  void advance(pc::Micros now, pc::LineOutput& out) override { modem_.advance(now, out); }

  const modem_sim::Report& report() const { return modem_.report(); }
  const std::vector<pc::Micros>& arrivals() const { return arrivals_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  modem_sim::ModemLinePeer modem_;
  std::vector<pc::Micros> arrivals_;
  std::vector<uint8_t> bytes_;
};

class Bench {
 public:
  explicit Bench(modem_sim::Config config = modem_expecting_images(), pc::PcConfig pc_config = {});
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  pc::EmulatedPc& pc() { return pc_; }
  const TimedModem& modem() const { return modem_; }
  const modem_sim::Report& report() const { return modem_.report(); }
  pc::Micros now() const { return pc_.now(); }

 private:
  pc::VirtualClock clock_;
  TimedModem modem_;
  pc::EmulatedPc pc_;
  pc::ActivePc active_;
};

// The vectors and the interrupt mask that a download takes over and must give back.
struct MachineHooks {
  FarPointer uart;
  FarPointer timer;
  FarPointer keyboard;
  uint8_t mask;

  bool operator==(const MachineHooks& other) const {
    return uart == other.uart && timer == other.timer && keyboard == other.keyboard && mask == other.mask;
  }
};

// The machine's hooks with the port at its default IRQ.
MachineHooks hooks_of(pc::EmulatedPc& machine);

// Microseconds as BIOS tick periods (1193182 / 65536 a second).
double in_ticks(pc::Micros duration);

// A scratch directory made the current one for as long as this lives, as the script is read from
// there.
class ScopedDirectory {
 public:
  ScopedDirectory();
  ~ScopedDirectory();
  ScopedDirectory(const ScopedDirectory&) = delete;
  ScopedDirectory& operator=(const ScopedDirectory&) = delete;

  void write(const std::string& name, const std::string& content) const;

 private:
  ScratchDirectory scratch_;
  std::filesystem::path previous_;
};
