#pragma once
// Holding a serial device against every other program. qel's lock comes first (flock, which the
// kernel lets go however its holder ends), and only once the lock is ours the device's exclusive
// flag (TIOCEXCL), which keeps other programs from opening it at all: a run that loses the race for
// the lock touches nothing of the winner's. Nothing clears the flag of a run ended by SIGKILL, and
// a pseudo-terminal keeps it after the last close while its other side stays open; a flag found set
// while no other process has the device open is such a leftover, said and taken over.
#include <string>
#include <sys/types.h>
#include <vector>

#include "qel/platform/linux/line/host_line.h"

namespace line {

struct DeviceUser {
  pid_t pid;
  std::string command;
};

// The processes that have the character device open, but for our own descriptor own (-1: none),
// as far as /proc shows them (to root, every process).
std::vector<DeviceUser> device_users(dev_t device, int own);

// The end of the message for a device another program has: " (another program has the port: qel,
// process 42)", or without the names when /proc shows none.
std::string busy_hint(const std::vector<DeviceUser>& users);

// Takes the lock and then the flag on descriptor, open on path. False with error set (one line
// naming path, the reason and the holder) when another program has the device; nothing is changed.
bool take_device_hold(int descriptor, const std::string& path, LineNotes& notes, LineError& error);
// Clears the flag; the lock goes with the descriptor.
void release_device_hold(int descriptor);

}  // namespace line
