#pragma once
// A serial device (a real port, a USB adapter or a pseudo-terminal), held exclusively and raw.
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
    ~SerialDevice() override; // every setting found at open is put back

    bool set_bit_rate(uint32_t bit_rate) override;
    void drain(int timeout_ms) override;

private:
    SerialDevice(int descriptor, const termios& found, const termios& raw);

    termios found_;
    termios current_;
};

} // namespace line
