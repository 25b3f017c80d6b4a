/*
 * Opens a serial device for exclusive raw use and puts its settings back on close. Opening goes in
 * a fixed order: check that it is a terminal, take the hold, save the settings found, register
 * them, then change them, so that a failure undoes just the steps already taken. found_ and
 * found_serial_ keep the original state for closing, while current_ follows the settings in force
 * and is the base of the next rate change. One table translates bit rates to termios codes and
 * back.
 */
#include "qel/platform/linux/line/serial_device.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qel/platform/linux/line/device_hold.h"
#include "qel/platform/linux/line/host_time.h"
#include "qel/platform/linux/process/endings.h"

namespace line {
namespace {

// On Linux a constant such as B9600 is a code, not the number 9600, so rates have to be looked up.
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

std::string open_failure(const std::string& path, int error) {
  std::string text = "Cannot open " + path + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM) text += " (is the user in the dialout group?)";
  if (error == EBUSY) {
    // Another program's flag keeps everyone but root out: name it if /proc shows it.
    struct stat file {};
    text += busy_hint(::stat(path.c_str(), &file) == 0 ? device_users(file.st_rdev, -1) : std::vector<DeviceUser>{});
  }
  return text;
}

termios raw_settings(const termios& found) {
  termios raw = found;
  cfmakeraw(&raw);
  // cfmakeraw leaves IXOFF and IXANY as found; with them cleared too, XON and XOFF bytes pass as
  // data in both directions.
  raw.c_iflag &= ~(IXON | IXOFF | IXANY);
  // CSIZE is a field of several bits and must be cleared before CS8 is set. CLOCAL makes the port
  // ignore the modem's carrier line.
  raw.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  raw.c_cflag |= CS8 | CLOCAL | CREAD;
  raw.c_cc[VMIN] = 1;  // with O_NONBLOCK: EAGAIN when empty, so 0 can only mean a hang-up
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

std::unique_ptr<SerialDevice> SerialDevice::open(const std::string& path, uint32_t bit_rate, LineNotes& notes,
                                                 LineError& error) {
  // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
  // becoming the program's controlling terminal.
  int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    int failure = errno;
    error = {failure, open_failure(path, failure)};
    return nullptr;
  }
  bool held = false;
  // Gives the hold back only if it was taken, and before the descriptor is closed, which the
  // release still needs.
  auto give_up = [&](int failure, std::string text) {
    if (held) release_device_hold(descriptor);
    ::close(descriptor);
    error = {failure, std::move(text)};
    return nullptr;
  };
  if (!isatty(descriptor)) return give_up(ENOTTY, "Cannot use " + path + ": not a serial device");
  LineError refused;
  if (!take_device_hold(descriptor, path, notes, refused)) {
    ::close(descriptor);
    error = refused;
    return nullptr;
  }
  held = true;
  termios found;
  if (tcgetattr(descriptor, &found) != 0) return give_up(errno, open_failure(path, errno));
  termios raw = raw_settings(found);
  speed_t code = B9600;
  // Checked before anything is changed, so an unsupported rate leaves the device's settings as
  // they were.
  if (!speed_code(bit_rate, code)) return give_up(EINVAL, "Cannot open " + path + ": unsupported bit rate");
  cfsetispeed(&raw, code);
  cfsetospeed(&raw, code);
  // Registered before the change, so that no ending can leave the device raw.
  process::device_held(descriptor, found);
  if (tcsetattr(descriptor, TCSANOW, &raw) != 0) {
    int failure = errno;
    process::device_released();
    tcsetattr(descriptor, TCSANOW, &found);
    return give_up(failure, open_failure(path, failure));
  }
  // A PC's UART holds nothing from before the program; neither should the host.
  tcflush(descriptor, TCIOFLUSH);
  std::unique_ptr<SerialDevice> device(new SerialDevice(descriptor, found, raw));
  notes.setup(device->ask_for_low_latency());
  return device;
}

SerialDevice::SerialDevice(int descriptor, const termios& found, const termios& raw)
    : DescriptorLine(descriptor), found_(found), current_(raw) {}

// A refusal ends up in the returned note and does not fail the open. serial_changed_ is set only
// after a successful change, so close leaves the driver's flags alone if low latency was already
// on.
std::string SerialDevice::ask_for_low_latency() {
  serial_struct serial{};
  if (::ioctl(descriptor(), TIOCGSERIAL, &serial) != 0)
    return std::string("low latency: not offered by the driver (") + std::strerror(errno) + ")";
  found_serial_ = serial;
  if (serial.flags & ASYNC_LOW_LATENCY) return "low latency: already on";
  serial.flags |= ASYNC_LOW_LATENCY;
  if (::ioctl(descriptor(), TIOCSSERIAL, &serial) != 0)
    return std::string("low latency: refused (") + std::strerror(errno) + ")";
  serial_changed_ = true;
  return "low latency: on";
}

// Settings go back while the descriptor is open and the hold still kept. They stay registered
// until then, so an ending halfway through can still restore them.
void SerialDevice::close() {
  if (descriptor() < 0) return;
  if (serial_changed_) ::ioctl(descriptor(), TIOCSSERIAL, &found_serial_);
  tcsetattr(descriptor(), TCSANOW, &found_);
  release_device_hold(descriptor());
  process::device_released();
  ::close(descriptor());
  forget_descriptor();
}

std::size_t SerialDevice::queued() const {
  int queued = 0;
  if (::ioctl(descriptor(), TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

Outcome SerialDevice::set_rate(uint32_t bit_rate) {
  speed_t code = B9600;
  if (!speed_code(bit_rate, code))
    return fail(Outcome::refused, EINVAL, "the line cannot run at " + std::to_string(bit_rate) + " bit/s");
  // An unchanged rate returns here without waiting for the output queue to empty, as TCSADRAIN
  // below would.
  if (cfgetospeed(&current_) == code) return Outcome::done;
  termios next = current_;
  cfsetispeed(&next, code);
  cfsetospeed(&next, code);
  // After the bytes already written: a new rate must not garble the last ones at the old rate.
  int changed;
  do {
    changed = tcsetattr(descriptor(), TCSADRAIN, &next);
  } while (changed != 0 && errno == EINTR);
  if (changed != 0)
    return fail(Outcome::refused, errno, "the line cannot run at " + std::to_string(bit_rate) + " bit/s");
  // Updated only on success, so after a refusal drain still reckons with the rate really in force.
  current_ = next;
  return Outcome::done;
}

void SerialDevice::drain(int timeout_ms) {
  for (int waited = 0; queued() > 0 && waited < timeout_ms; ++waited) sleep_micros(1000);
  // The kernel's queue is empty once the last bytes are in the port's own FIFO; give those
  // 16 bytes and the shift register the time to leave before the settings change.
  speed_t code = cfgetospeed(&current_);
  // Stands in if the code is not in the table and keeps the divisor below from being 0.
  uint32_t bit_rate = 9600;
  for (const Speed& speed : speeds)
    if (speed.code == code) bit_rate = speed.bit_rate;
  // 16 FIFO bytes and one in the shift register, ten bits each with start and stop bit: 170 bits,
  // or 17708 microseconds at 9600 bit/s. This pause comes on top of timeout_ms.
  sleep_micros(static_cast<int64_t>(17 * 10 * 1000000ULL / bit_rate));
}

}  // namespace line
