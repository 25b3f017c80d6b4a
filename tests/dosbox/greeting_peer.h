// A TCP peer for DOSBox's nullmodem: answers "HELLO" with a line of its own and keeps what it got.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/loopback_listener.h"

class GreetingPeer {
 public:
  static constexpr const char* reply = "HI FROM THE PEER\r\n";

  GreetingPeer();  // listens on 127.0.0.1, on a port of the system's choice
  ~GreetingPeer();
  GreetingPeer(const GreetingPeer&) = delete;
  GreetingPeer& operator=(const GreetingPeer&) = delete;

  uint16_t port() const { return static_cast<uint16_t>(std::stoi(listener_.port)); }
  std::string received() const;

 private:
  void serve();

  line::LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};
