#pragma once
// A serial device (a real port, a USB adapter or a pseudo-terminal), held exclusively and raw, its
// driver asked for low latency: a USB adapter then hands over what it receives at once instead of
// holding it for its latency timer (16 ms by default), which the modem's XOFF cannot wait for.
#include <linux/serial.h>
#include <memory>
#include <string>
#include <termios.h>

#include "host_line.h"

namespace line {

class SerialDevice : public HostLine {
 public:
  // Opens path raw, 8N1, without kernel flow control, at bit_rate. On failure error holds one
  // line that names the device, the system's reason and its likely cause.
  static std::unique_ptr<SerialDevice> open(const std::string& path, uint32_t bit_rate, std::string& error);
  ~SerialDevice() override;  // every setting found at open is put back

  std::string setup_note() const override { return low_latency_; }
  bool paced() const override { return true; }
  bool set_bit_rate(uint32_t bit_rate) override;
  void drain(int timeout_ms) override;

 private:
  SerialDevice(int descriptor, const termios& found, const termios& raw);
  void ask_for_low_latency();

  termios found_;
  termios current_;
  serial_struct found_serial_{};
  bool serial_changed_ = false;
  std::string low_latency_;
};

}  // namespace line
