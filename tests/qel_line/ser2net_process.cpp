#include "tests/qel_line/ser2net_process.h"

#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace qel_line_test {

std::string free_port() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return std::to_string(ntohs(address.sin_port));
}

namespace {

// Whether the kernel lists a listening TCP socket on 127.0.0.1:port. Connecting to find out would
// make ser2net open the device.
bool listens_on(const std::string& port) {
  char wanted[32];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", static_cast<unsigned>(std::stoul(port)));
  std::ifstream table("/proc/net/tcp");
  std::string line;
  while (std::getline(table, line)) {
    if (line.find(wanted) != std::string::npos && line.find(" 0A ") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

Ser2netProcess::Ser2netProcess(const std::string& device, const std::string& device_settings, Accepter accepter)
    : scheme_(accepter == Accepter::rfc2217 ? "rfc2217://" : "socket://"), port_(free_port()) {
  // No UUCP lock files (-u), no mDNS; nodelay, or a small reply can wait for Nagle's algorithm.
  std::string telnet = accepter == Accepter::rfc2217 ? "telnet(rfc2217)," : "";
  std::string config =
      "connection: &modem#"
      "  accepter: " +
      telnet + "tcp(nodelay),127.0.0.1," + port_ +
      "#"
      "  connector: serialdev," +
      device + "," + device_settings +
      "#"
      "  options:#"
      "    mdns: false#";
  process_.reset(new ChildProcess(SER2NET_BIN, {"-n", "-u", "-Y", config}));
  for (int waited = 0; waited < 5000 && !listening_; waited += 10) {
    listening_ = listens_on(port_);
    if (!listening_) usleep(10000);
  }
}

}  // namespace qel_line_test
