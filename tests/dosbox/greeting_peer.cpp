/*
 * Serves one connection on a background thread, gathering its bytes under a mutex so that
 * received() can be called meanwhile.
 */
#include "tests/dosbox/greeting_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

// thread_ is declared last, so the members serve() uses exist before it starts.
GreetingPeer::GreetingPeer() : thread_([this] { serve(); }) {}

GreetingPeer::~GreetingPeer() {
  stopping_ = true;
  thread_.join();
}

std::string GreetingPeer::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void GreetingPeer::serve() {
  const int poll_ms = 20;
  int connection = -1;
  bool answered = false;
  while (!stopping_) {
    pollfd watched{connection < 0 ? listener_.descriptor : connection, POLLIN, 0};
    // The short timeout lets the loop notice stopping_, so the destructor's join returns soon.
    if (poll(&watched, 1, poll_ms) <= 0) continue;
    if (connection < 0) {
      connection = accept(listener_.descriptor, nullptr, nullptr);
      continue;
    }
    char buffer[256];
    const ssize_t count = read(connection, buffer, sizeof buffer);
    if (count <= 0) break;
    std::lock_guard<std::mutex> lock(mutex_);
    received_.append(buffer, static_cast<size_t>(count));
    // Searches all bytes so far, since "HELLO" may arrive in pieces.
    if (!answered && received_.find("HELLO") != std::string::npos) {
      answered = write(connection, reply, std::strlen(reply)) > 0;
    }
  }
  if (connection >= 0) close(connection);
}
