#include "rfc2217_line.h"

#include <cstdio>
#include <poll.h>
#include <time.h>

namespace line {
namespace {

// Escaped bytes held for the socket beyond which a write waits, like a full output queue.
constexpr std::size_t most_held_out = 4096;

long long monotonic_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

long long monotonic_ms() { return monotonic_us() / 1000; }

std::string command_text(rfc2217::Command command, uint32_t value) {
  static const char* const names[] = {"", "SET-BAUDRATE", "SET-DATASIZE", "SET-PARITY", "SET-STOPSIZE", "SET-CONTROL"};
  return std::string(names[static_cast<int>(command)]) + " " + std::to_string(value);
}

}  // namespace

std::unique_ptr<Rfc2217Line> Rfc2217Line::connect(const std::string& host, const std::string& port,
                                                  const std::string& shown, uint32_t bit_rate, int timeout_ms,
                                                  std::string& error) {
  int descriptor = connect_descriptor(host, port, shown, timeout_ms, error);
  if (descriptor < 0) return nullptr;
  std::unique_ptr<Rfc2217Line> line(new Rfc2217Line(descriptor, shown));
  if (!line->negotiate(bit_rate)) {
    error = line->failure_;
    return nullptr;
  }
  return line;
}

bool Rfc2217Line::negotiate(uint32_t bit_rate) {
  codec_.open(outgoing_);
  long long deadline = monotonic_ms() + rfc2217_answer_timeout_ms;
  if (!send_held(deadline)) return fail("the server takes nothing");
  auto pending = [this] {
    return codec_.com_port() == rfc2217::Answer::pending || codec_.binary_out() == rfc2217::Answer::pending ||
           codec_.binary_in() == rfc2217::Answer::pending;
  };
  while (pending()) {
    if (take_input(deadline)) continue;
    // The last answers may come with the server's goodbye: a refusal keeps its reason.
    if (!pending()) break;
    if (closed_) return fail("the server closed the connection");
    std::string within = " within " + std::to_string(rfc2217_answer_timeout_ms) + " ms";
    if (codec_.com_port() != rfc2217::Answer::pending) return fail("no answer to BINARY" + within);
    return fail("no answer to the COM-PORT-OPTION" + within + ": not a Telnet server with RFC 2217");
  }
  if (codec_.com_port() == rfc2217::Answer::refused)
    return fail("the server refuses the COM-PORT-OPTION (RFC 2217), so it cannot set the port's bit rate");
  if (codec_.binary_out() == rfc2217::Answer::refused || codec_.binary_in() == rfc2217::Answer::refused)
    return fail("the server refuses binary transmission");
  return command({{rfc2217::Command::set_baudrate, bit_rate},
                  {rfc2217::Command::set_datasize, 8},
                  {rfc2217::Command::set_parity, rfc2217::parity_none},
                  {rfc2217::Command::set_stopsize, rfc2217::stopsize_one},
                  {rfc2217::Command::set_control, rfc2217::control_no_flow_control}});
}

bool Rfc2217Line::command(const std::vector<std::pair<rfc2217::Command, uint32_t>>& commands) {
  codec_.take_acknowledgements();  // late answers to earlier commands prove nothing now
  long long sent_us = monotonic_us();
  for (const auto& command : commands) codec_.encode_command(command.first, command.second, outgoing_);
  long long deadline = monotonic_ms() + rfc2217_answer_timeout_ms;
  if (!send_held(deadline)) return fail(closed_ ? "the server closed the connection" : "the server takes nothing");
  std::vector<bool> answered(commands.size(), false);
  std::size_t left = commands.size();
  while (left > 0) {
    // Answers may come with the server's goodbye: a wrong one keeps its reason.
    bool more = take_input(deadline);
    for (const rfc2217::Acknowledgement& ack : codec_.take_acknowledgements()) {
      for (std::size_t i = 0; i < commands.size(); ++i) {
        if (answered[i] || commands[i].first != ack.command) continue;
        if (ack.value != commands[i].second)
          return fail("the server answered " + command_text(commands[i].first, commands[i].second) + " with " +
                      std::to_string(ack.value));
        answered[i] = true;
        --left;
        break;
      }
    }
    if (more || left == 0) continue;
    if (closed_) return fail("the server closed the connection");
    std::size_t first = 0;
    while (answered[first]) ++first;
    return fail("no acknowledgement of " + command_text(commands[first].first, commands[first].second) + " within " +
                std::to_string(rfc2217_answer_timeout_ms) + " ms");
  }
  char note[64];
  std::snprintf(note, sizeof note, "telnet acknowledged after %.3f ms", (monotonic_us() - sent_us) / 1000.0);
  notes_.push_back(note);
  return true;
}

std::vector<std::string> Rfc2217Line::take_events() {
  std::vector<std::string> events = codec_.take_events();
  events.insert(events.end(), notes_.begin(), notes_.end());
  notes_.clear();
  return events;
}

bool Rfc2217Line::take_input(long long deadline_ms) {
  if (closed_) return false;
  long long left = deadline_ms - monotonic_ms();
  if (left <= 0) return false;
  short events = outgoing_.empty() ? POLLIN : POLLIN | POLLOUT;
  pollfd wait{descriptor(), events, 0};
  if (::poll(&wait, 1, static_cast<int>(left)) <= 0) return false;
  if (wait.revents & POLLOUT) send_held(0);
  return read_available();
}

bool Rfc2217Line::read_available() {
  std::vector<uint8_t> data;
  uint8_t buffer[512];
  std::size_t count = 0;
  for (;;) {
    Transfer result = HostLine::read_bytes(buffer, sizeof buffer, count);
    if (result == Transfer::would_block) break;
    if (result == Transfer::closed) {
      closed_ = true;
      break;
    }
    codec_.decode(buffer, count, data, outgoing_);
  }
  incoming_.insert(incoming_.end(), data.begin(), data.end());
  if (!outgoing_.empty()) send_held(0);  // answers to the server's negotiation
  return !closed_;
}

bool Rfc2217Line::send_held(long long deadline_ms) {
  while (!outgoing_.empty() && !closed_) {
    std::size_t written = 0;
    Transfer result = HostLine::write_bytes(outgoing_.data(), outgoing_.size(), written);
    if (result == Transfer::closed) {
      closed_ = true;
      break;
    }
    if (result == Transfer::done) {
      outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(written));
      continue;
    }
    long long left = deadline_ms - monotonic_ms();
    if (left <= 0) return false;
    pollfd wait{descriptor(), POLLOUT, 0};
    ::poll(&wait, 1, static_cast<int>(left));
  }
  return !closed_;
}

bool Rfc2217Line::fail(const std::string& why) {
  failure_ = "Cannot use " + shown_ + ": " + why;
  return false;
}

Transfer Rfc2217Line::write_bytes(const uint8_t* bytes, std::size_t count, std::size_t& written) {
  written = 0;
  send_held(0);
  if (closed_) return Transfer::closed;
  if (outgoing_.size() >= most_held_out) return Transfer::would_block;
  codec_.encode_data(bytes, count, outgoing_);
  written = count;
  send_held(0);
  return Transfer::done;
}

Transfer Rfc2217Line::read_bytes(uint8_t* buffer, std::size_t capacity, std::size_t& count) {
  count = 0;
  send_held(0);  // what the socket had no room for when it was written
  if (incoming_.empty()) read_available();
  if (incoming_.empty()) return closed_ ? Transfer::closed : Transfer::would_block;
  while (count < capacity && !incoming_.empty()) {
    buffer[count++] = incoming_.front();
    incoming_.pop_front();
  }
  return Transfer::done;
}

Transfer Rfc2217Line::send_held_output() {
  send_held(0);
  return closed_ ? Transfer::closed : Transfer::done;
}

std::size_t Rfc2217Line::output_queued() const { return HostLine::output_queued() + outgoing_.size(); }

bool Rfc2217Line::set_bit_rate(uint32_t bit_rate) {
  failure_.clear();
  return command({{rfc2217::Command::set_baudrate, bit_rate}});
}

void Rfc2217Line::drain(int timeout_ms) {
  send_held(monotonic_ms() + timeout_ms);
  TcpSocket::drain(timeout_ms);
}

}  // namespace line
