/*
 * Claims a serial device in steps and names whoever is in the way. take_device_hold tries the
 * lock, then reads the exclusive flag and only then sets it; when the lock or the flag is found
 * taken, device_users walks /proc for the holders and busy_hint turns them into the end of the
 * error text. The lock lasts as long as the descriptor stays open, and release_device_hold has to
 * run before it is closed.
 */
#include "qel/platform/linux/line/device_hold.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace line {
namespace {

// A name of /proc made only of digits, as a number; -1 otherwise.
long number_of(const char* name) {
  // Without this an empty name would come out as 0.
  if (*name == '\0') return -1;
  long value = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
  }
  return value;
}

std::string command_of(const std::string& process) {
  std::ifstream file(process + "/comm");
  std::string command;
  std::getline(file, command);
  // The process may have ended since it was listed, leaving nothing to read.
  return command.empty() ? "?" : command;
}

bool has_device_open(const std::string& process, bool ours, dev_t device, int own) {
  std::string folder = process + "/fd";
  DIR* descriptors = ::opendir(folder.c_str());
  // A process that has ended, or whose folder we may not read, counts as not having the device.
  if (descriptors == nullptr) return false;
  bool found = false;
  while (dirent* entry = ::readdir(descriptors)) {
    long number = number_of(entry->d_name);
    // Drops "." and "..", which give -1. Descriptor numbers belong to one process, so own is
    // skipped only in ours: the same number elsewhere is another open file.
    if (number < 0 || (ours && number == own)) continue;
    struct stat file {};
    std::string link = folder + "/" + entry->d_name;
    // stat follows the link to the device itself, and comparing device numbers finds it whatever
    // path it was opened by.
    if (::stat(link.c_str(), &file) == 0 && S_ISCHR(file.st_mode) && file.st_rdev == device) {
      found = true;
      break;
    }
  }
  ::closedir(descriptors);
  return found;
}

std::string busy(const std::string& path, const std::vector<DeviceUser>& users) {
  return "Cannot open " + path + ": " + std::strerror(EBUSY) + busy_hint(users);
}

}  // namespace

std::vector<DeviceUser> device_users(dev_t device, int own) {
  std::vector<DeviceUser> users;
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) return users;
  pid_t self = ::getpid();
  while (dirent* entry = ::readdir(processes)) {
    long pid = number_of(entry->d_name);
    if (pid <= 0) continue;
    std::string process = std::string("/proc/") + entry->d_name;
    if (has_device_open(process, pid == self, device, own))
      users.push_back({static_cast<pid_t>(pid), command_of(process)});
  }
  ::closedir(processes);
  return users;
}

std::string busy_hint(const std::vector<DeviceUser>& users) {
  std::string hint = " (another program has the port";
  for (std::size_t i = 0; i < users.size(); ++i)
    hint += (i == 0 ? ": " : "; ") + users[i].command + ", process " + std::to_string(users[i].pid);
  return hint + ")";
}

bool take_device_hold(int descriptor, const std::string& path, LineNotes& notes, LineError& error) {
  struct stat file {};
  dev_t device = ::fstat(descriptor, &file) == 0 ? file.st_rdev : 0;
  int locked;
  do {
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting; the
    // caller is told EBUSY.
    locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Kept before the search of /proc, whose calls can overwrite errno.
    int failure = errno;
    if (failure == EWOULDBLOCK)
      error = {EBUSY, busy(path, device_users(device, descriptor))};
    else
      error = {failure, "Cannot open " + path + ": " + std::strerror(failure)};
    return false;
  }
  // Root gets past another program's flag: look first, and leave a line in use alone.
  int held = 0;
  if (::ioctl(descriptor, TIOCGEXCL, &held) == 0 && held != 0) {
    // Our own descriptor is left out, or we would find ourselves and never take over a leftover
    // flag.
    std::vector<DeviceUser> users = device_users(device, descriptor);
    if (!users.empty()) {
      error = {EBUSY, busy(path, users)};
      return false;
    }
    notes.tell("qel: " + path + " was left held by a program that ended without giving it back; taking it");
    notes.setup("its exclusive hold was left set with no program on the line: taken over");
  }
  if (::ioctl(descriptor, TIOCEXCL) != 0) {
    int failure = errno;
    error = {failure, "Cannot open " + path + ": " + std::strerror(failure)};
    return false;
  }
  return true;
}

void release_device_hold(int descriptor) { ::ioctl(descriptor, TIOCNXCL); }

}  // namespace line
