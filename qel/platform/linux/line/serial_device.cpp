#include "serial_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include "restore_on_signal.h"

namespace line {
namespace {

struct Speed {
  uint32_t bit_rate;
  speed_t code;
};

const Speed speeds[] = {
    {300, B300},   {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool speed_code(uint32_t bit_rate, speed_t& code) {
  for (const Speed& speed : speeds) {
    if (speed.bit_rate == bit_rate) {
      code = speed.code;
      return true;
    }
  }
  return false;
}

std::string likely_cause(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return " (is the user in the dialout group?)";
    case EBUSY: return " (another program has the port; ModemManager?)";
    default: return "";
  }
}

std::string open_failure(const std::string& path, int error) {
  return "Cannot open " + path + ": " + std::strerror(error) + likely_cause(error);
}

termios raw_settings(const termios& found) {
  termios raw = found;
  cfmakeraw(&raw);
  raw.c_iflag &= ~(IXON | IXOFF | IXANY);
  raw.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  raw.c_cflag |= CS8 | CLOCAL | CREAD;
  raw.c_cc[VMIN] = 1;  // with O_NONBLOCK: EAGAIN when empty, so 0 can only mean a hang-up
  raw.c_cc[VTIME] = 0;
  return raw;
}

void sleep_micros(long micros) {
  timespec pause{micros / 1000000, (micros % 1000000) * 1000};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace

std::unique_ptr<SerialDevice> SerialDevice::open(const std::string& path, uint32_t bit_rate, std::string& error) {
  int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = open_failure(path, errno);
    return nullptr;
  }
  bool held_by_us = false;
  auto fail = [&](std::string text) {
    if (held_by_us) ::ioctl(descriptor, TIOCNXCL);
    ::close(descriptor);
    error = std::move(text);
    return nullptr;
  };
  if (!isatty(descriptor)) return fail("Cannot use " + path + ": not a serial device");
  // Root gets past another program's TIOCEXCL: look first, and leave such a line alone. Our own
  // TIOCEXCL keeps other programs out; the lock also keeps out a second qel run by root.
  int held = 0;
  if (::ioctl(descriptor, TIOCGEXCL, &held) == 0 && held != 0) return fail(open_failure(path, EBUSY));
  if (::ioctl(descriptor, TIOCEXCL) != 0) return fail(open_failure(path, errno));
  held_by_us = true;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    return fail(open_failure(path, errno == EWOULDBLOCK ? EBUSY : errno));
  termios found;
  if (tcgetattr(descriptor, &found) != 0) return fail(open_failure(path, errno));
  termios raw = raw_settings(found);
  speed_t code = B9600;
  if (!speed_code(bit_rate, code)) return fail("Cannot open " + path + ": unsupported bit rate");
  cfsetispeed(&raw, code);
  cfsetospeed(&raw, code);
  if (tcsetattr(descriptor, TCSANOW, &raw) != 0) return fail(open_failure(path, errno));
  // A PC's UART holds nothing from before the program; neither should the host.
  tcflush(descriptor, TCIOFLUSH);
  return std::unique_ptr<SerialDevice>(new SerialDevice(descriptor, found, raw));
}

SerialDevice::SerialDevice(int descriptor, const termios& found, const termios& raw)
    : HostLine(descriptor), found_(found), current_(raw) {
  restore_on_signal_arm(descriptor, found_);
  ask_for_low_latency();
}

void SerialDevice::ask_for_low_latency() {
  serial_struct serial{};
  if (::ioctl(descriptor(), TIOCGSERIAL, &serial) != 0) {
    low_latency_ = std::string("low latency: not offered by the driver (") + std::strerror(errno) + ")";
    return;
  }
  found_serial_ = serial;
  if (serial.flags & ASYNC_LOW_LATENCY) {
    low_latency_ = "low latency: already on";
    return;
  }
  serial.flags |= ASYNC_LOW_LATENCY;
  if (::ioctl(descriptor(), TIOCSSERIAL, &serial) != 0) {
    low_latency_ = std::string("low latency: refused (") + std::strerror(errno) + ")";
    return;
  }
  serial_changed_ = true;
  low_latency_ = "low latency: on";
}

SerialDevice::~SerialDevice() {
  restore_on_signal_disarm();
  if (serial_changed_) ::ioctl(descriptor(), TIOCSSERIAL, &found_serial_);
  tcsetattr(descriptor(), TCSANOW, &found_);
  ::ioctl(descriptor(), TIOCNXCL);
}

bool SerialDevice::set_bit_rate(uint32_t bit_rate) {
  speed_t code = B9600;
  if (!speed_code(bit_rate, code)) return false;
  if (cfgetospeed(&current_) == code) return true;
  termios next = current_;
  cfsetispeed(&next, code);
  cfsetospeed(&next, code);
  // After the bytes already written: a new rate must not garble the last ones at the old rate.
  if (tcsetattr(descriptor(), TCSADRAIN, &next) != 0) return false;
  current_ = next;
  return true;
}

void SerialDevice::drain(int timeout_ms) {
  for (int waited = 0; output_queued() > 0 && waited < timeout_ms; ++waited) sleep_micros(1000);
  // The kernel's queue is empty once the last bytes are in the port's own FIFO; give those
  // 16 bytes and the shift register the time to leave before the settings change.
  speed_t code = cfgetospeed(&current_);
  uint32_t bit_rate = 9600;
  for (const Speed& speed : speeds)
    if (speed.code == code) bit_rate = speed.bit_rate;
  sleep_micros(static_cast<long>(17 * 10 * 1000000ULL / bit_rate));
}

}  // namespace line
