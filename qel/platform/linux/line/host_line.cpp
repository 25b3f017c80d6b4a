/*
 * Moves bytes through a descriptor that the object owns and closes when it is destroyed. Reads and
 * writes return after the first call that moves something, so a caller with more to move calls
 * again until it gets would_block; closed leaves the cause in failure_.
 */
#include "host_line.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

namespace line {

HostLine::~HostLine() { ::close(descriptor_); }

Transfer HostLine::write_bytes(const uint8_t* bytes, std::size_t count, std::size_t& written) {
  written = 0;
  for (;;) {
    ssize_t done = ::write(descriptor_, bytes, count);
    if (done > 0) {
      written = static_cast<std::size_t>(done);
      return Transfer::done;
    }
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Transfer::would_block;
    // 0 marks an end without a system error, when errno would be stale.
    failure_ = done < 0 ? errno : 0;
    return Transfer::closed;
  }
}

Transfer HostLine::read_bytes(uint8_t* buffer, std::size_t capacity, std::size_t& count) {
  count = 0;
  for (;;) {
    ssize_t got = ::read(descriptor_, buffer, capacity);
    if (got > 0) {
      count = static_cast<std::size_t>(got);
      return Transfer::done;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Transfer::would_block;
    failure_ = got < 0 ? errno : 0;
    return Transfer::closed;  // end of file, hang-up (EIO on a pseudo-terminal) or a lost device
  }
}

std::size_t HostLine::output_queued() const {
  int queued = 0;
  // A descriptor that cannot report its queue counts as having nothing queued.
  if (::ioctl(descriptor_, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}

}  // namespace line
