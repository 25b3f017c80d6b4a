/*
 * Plays a scripted serial server to one client, in a thread that the constructor starts and the
 * destructor stops and joins. serve() accepts the connection, sends the opening offers and passes
 * each read to take(), which parses Telnet byte by byte, records data and com-port commands, and
 * gathers the answer that serve() writes back. The parser's state lives in members, so a sequence
 * split between two reads carries on. The records are shared with the test's thread: the mutex
 * guards them, and data() and commands() return copies.
 */
#include "tests/support/rfc2217_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace line {
namespace {

// RFC 854 commands and the options used here.
constexpr uint8_t IAC = 255, DONT = 254, DO = 253, WILL = 251, SB = 250, SE = 240;
constexpr uint8_t BINARY = 0, ECHO = 1, SGA = 3, COM_PORT = 44;
constexpr uint8_t SET_BAUDRATE = 1, NOTIFY_MODEMSTATE = 7;

// A 255 leads from data_state to iac_state; from there a verb takes one option byte, while SB
// collects bytes until an IAC that is not doubled.
enum State { data_state, iac_state, verb_state, sub_state, sub_iac_state };

// A 255 must be sent twice, or the receiver would take it for the start of a command.
void put_value(std::vector<uint8_t>& out, uint8_t byte) {
  out.push_back(byte);
  if (byte == IAC) out.push_back(IAC);
}

}  // namespace

std::vector<uint8_t> read_from_line(HostLine& line, std::size_t count, bool* closed) {
  std::vector<uint8_t> got;
  // 200 polls of 10 ms bound the wait at about two seconds. The read is tried even when a poll
  // times out, and as one read takes up to 64 bytes, the result can be longer than count.
  for (int tries = 0; got.size() < count && tries < 200; ++tries) {
    pollfd wait{line.descriptor(), POLLIN, 0};
    poll(&wait, 1, 10);
    uint8_t buffer[64];
    std::size_t n = 0;
    Outcome result = line.read(buffer, sizeof buffer, n);
    if (result == Outcome::lost) {
      if (closed != nullptr) *closed = true;
      break;
    }
    if (result == Outcome::done) got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

Rfc2217TestServer::Rfc2217TestServer(Rfc2217ServerScript script) : script_(std::move(script)) {
  thread_ = std::thread([this] { serve(); });
}

Rfc2217TestServer::~Rfc2217TestServer() {
  // serve() looks at this flag between polls of at most 20 ms; the join must finish before the
  // members it uses are destroyed.
  stop_ = true;
  thread_.join();
}

std::vector<uint8_t> Rfc2217TestServer::data() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_;
}

std::vector<ReceivedCommand> Rfc2217TestServer::commands() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

void Rfc2217TestServer::serve() {
  int client = -1;
  // Waiting in short slices lets the destructor end a server that no client ever reached.
  while (!stop_ && client < 0) {
    pollfd wait{listener_.descriptor, POLLIN, 0};
    if (poll(&wait, 1, 20) == 1) client = accept(listener_.descriptor, nullptr, nullptr);
  }
  if (client < 0) return;
  int on = 1;
  // Small answers go out at once instead of being held back to be joined with later ones.
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (!script_.silent) {
    std::vector<uint8_t> offer = {IAC, WILL, SGA,  IAC, DO, SGA,    IAC, WILL, ECHO,
                                  IAC, DONT, ECHO, IAC, DO, BINARY, IAC, WILL, BINARY};
    if (!script_.refuse_com_port) offer.insert(offer.end(), {IAC, DO, COM_PORT});
    // A server's com-port codes are the client's plus 100, so this notification is sent as 107.
    offer.insert(offer.end(), {IAC, SB, COM_PORT, 100 + NOTIFY_MODEMSTATE, 0x30, IAC, SE});
    if (write(client, offer.data(), offer.size()) < 0) stop_ = true;
  }
  while (!stop_) {
    pollfd wait{client, POLLIN, 0};
    if (poll(&wait, 1, 20) != 1) continue;
    uint8_t buffer[512];
    ssize_t got = read(client, buffer, sizeof buffer);
    if (got <= 0) break;
    std::vector<uint8_t> answer;
    // When take() asks for a drop, whatever answer it had gathered is discarded and the socket
    // closes.
    if (!take(buffer, static_cast<std::size_t>(got), answer)) break;
    if (!script_.silent && !answer.empty() && write(client, answer.data(), answer.size()) < 0) break;
  }
  close(client);
}

bool Rfc2217TestServer::take(const uint8_t* bytes, std::size_t count, std::vector<uint8_t>& answer) {
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t byte = bytes[i];
    switch (state_) {
      case data_state:
        if (byte == IAC) {
          state_ = iac_state;
        } else {
          std::lock_guard<std::mutex> lock(mutex_);
          data_.push_back(byte);
          if (script_.drop_after != 0 && data_.size() >= script_.drop_after) return false;
        }
        break;
      case iac_state:
        // Falling back to data_state by default passes over two-byte commands, which have no
        // option byte to wait for.
        state_ = data_state;
        if (byte == IAC) {
          std::lock_guard<std::mutex> lock(mutex_);
          data_.push_back(IAC);
        } else if (byte == SB) {
          sub_.clear();
          state_ = sub_state;
        } else if (byte >= WILL) {
          // Codes 251 to 254 arrive here, WONT (252) included; 255 was handled above.
          verb_ = byte;
          state_ = verb_state;
        }
        break;
      case verb_state:
        state_ = data_state;
        // Everything else the client says answers the offers above.
        if (verb_ == WILL && byte == COM_PORT && script_.refuse_com_port)
          answer.insert(answer.end(), {IAC, DONT, COM_PORT});
        break;
      case sub_state:
        if (byte == IAC)
          state_ = sub_iac_state;
        else
          sub_.push_back(byte);
        break;
      case sub_iac_state:
        // Inside a subnegotiation a doubled IAC is one value byte; an IAC followed by another byte
        // ends the block.
        if (byte == IAC) {
          sub_.push_back(IAC);
          state_ = sub_state;
        } else {
          state_ = data_state;
          command_received(answer);
        }
        break;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Replies go out once each, in list order, so one with a high `after` holds back those behind
  // it. They are looked at after the whole read is parsed: their data follows any acknowledgements
  // from that read, and even `after` 0 waits for the client's first bytes.
  for (; replies_sent_ < script_.replies.size() && data_.size() >= script_.replies[replies_sent_].after;
       ++replies_sent_)
    for (uint8_t byte : script_.replies[replies_sent_].bytes) put_value(answer, byte);
  return true;
}

void Rfc2217TestServer::command_received(std::vector<uint8_t>& answer) {
  if (sub_.size() < 3 || sub_[0] != COM_PORT) return;
  ReceivedCommand command{sub_[1], 0, 0};
  // The value comes high byte first: 00 00 25 80 becomes 0x2580, which is 9600.
  for (std::size_t i = 2; i < sub_.size(); ++i) command.value = (command.value << 8) | sub_[i];
  {
    // The lock ends with this block, before the delay below, so the test can read the records
    // while an answer is held back. A command is recorded even if it then gets no answer.
    std::lock_guard<std::mutex> lock(mutex_);
    command.data_before = data_.size();
    commands_.push_back(command);
  }
  if (command.command == SET_BAUDRATE && command.value == script_.unacknowledged_rate) return;
  // The delay runs in the server's only thread, so several commands in one read add up their
  // delays before anything is written.
  if (script_.acknowledgement_delay_ms > 0) usleep(static_cast<useconds_t>(script_.acknowledgement_delay_ms) * 1000);
  answer.insert(answer.end(), {IAC, SB, COM_PORT, static_cast<uint8_t>(command.command + 100)});
  // The value is echoed through put_value() because a 255 in it must be doubled again.
  for (std::size_t i = 2; i < sub_.size(); ++i) put_value(answer, sub_[i]);
  answer.insert(answer.end(), {IAC, SE});
  ++acknowledgements_sent_;
}

}  // namespace line
