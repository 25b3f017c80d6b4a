/*
 * Repeats a system call until it gives a result other than an interruption, and sorts that into
 * done, would_block or lost. The two free functions make the calls and hand back the error number;
 * the DescriptorLine methods run them on their own descriptor and send only a loss through lost(),
 * which stores the number and its text for error().
 */
#include "qel/platform/linux/line/descriptor_io.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace line {

Outcome read_descriptor(int descriptor, uint8_t* buffer, std::size_t capacity, std::size_t& count, int& failure) {
  count = 0;
  for (;;) {
    ssize_t got = ::read(descriptor, buffer, capacity);
    if (got > 0) {
      count = static_cast<std::size_t>(got);
      return Outcome::done;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::would_block;
    // A result of 0 does not set errno, so a stale value must not be reported as the cause.
    failure = got < 0 ? errno : 0;
    return Outcome::lost;  // end of file, hang-up (EIO on a pseudo-terminal) or a lost device
  }
}

Outcome write_descriptor(int descriptor, const uint8_t* bytes, std::size_t count, std::size_t& written, int& failure) {
  written = 0;
  for (;;) {
    ssize_t done = ::write(descriptor, bytes, count);
    if (done > 0) {
      // May be less than count: of 256 bytes offered the system may take 100, and the caller has
      // to offer the other 156 again.
      written = static_cast<std::size_t>(done);
      return Outcome::done;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Outcome::would_block;
    failure = done < 0 ? errno : 0;
    return Outcome::lost;
  }
}

Outcome DescriptorLine::lost(int failure) {
  return fail(Outcome::lost, failure, failure == 0 ? "the other end closed it" : std::strerror(failure));
}

Outcome DescriptorLine::read(uint8_t* buffer, std::size_t capacity, std::size_t& count) {
  int failure = 0;
  Outcome outcome = read_descriptor(descriptor_, buffer, capacity, count, failure);
  return outcome == Outcome::lost ? lost(failure) : outcome;
}

Outcome DescriptorLine::write(const uint8_t* bytes, std::size_t count, std::size_t& written) {
  int failure = 0;
  Outcome outcome = write_descriptor(descriptor_, bytes, count, written, failure);
  return outcome == Outcome::lost ? lost(failure) : outcome;
}

}  // namespace line
