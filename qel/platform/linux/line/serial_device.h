#pragma once
// A serial device (a real port, a USB adapter or a pseudo-terminal), held exclusively
// (device_hold.h) and raw, its driver asked for low latency: a USB adapter then hands over what it
// receives at once instead of holding it for its latency timer (16 ms by default), which the
// modem's XOFF cannot wait for.
#include <linux/serial.h>
#include <memory>
#include <string>
#include <termios.h>

#include "qel/platform/linux/line/descriptor_io.h"

namespace line {

class SerialDevice : public DescriptorLine {
 public:
  // Opens path raw, 8N1, without kernel flow control, at bit_rate. On failure error holds one
  // line that names the device, the system's reason and its likely cause.
  static std::unique_ptr<SerialDevice> open(const std::string& path, uint32_t bit_rate, LineNotes& notes,
                                            LineError& error);
  ~SerialDevice() override { close(); }

  // Refused for a rate the host's driver has no setting for.
  Outcome set_rate(uint32_t bit_rate) override;
  std::size_t queued() const override;
  void drain(int timeout_ms) override;
  // Every setting found at open is put back, and the exclusive hold given up.
  void close() override;

 private:
  SerialDevice(int descriptor, const termios& found, const termios& raw);
  std::string ask_for_low_latency();
  termios found_;
  termios current_;
  serial_struct found_serial_{};
  bool serial_changed_ = false;
};

}  // namespace line
