/*
 * Drives a far serial port through one TCP socket, with the codec translating between the port's
 * bytes and Telnet's. Connecting negotiates the options and then sends the first settings; a later
 * rate change runs the same exchange of command and acknowledgement. Input is decoded into
 * arrived_ for the program and control_ for replies, also while a command waits for its answer.
 * Bytes left in control_ must go out before new data, so writing flushes them first. Once the
 * socket is lost, closed_ stays set and ends the waits.
 */
#include "qel/platform/linux/line/rfc2217_line.h"

#include <cstdio>
#include <cstring>

#include "qel/platform/linux/line/descriptor_io.h"
#include "qel/platform/linux/line/host_time.h"
#include "qel/platform/linux/line/tcp_connection.h"

namespace line {
namespace {

constexpr uint8_t iac = 0xFF;
// What one read takes from the socket, and how much of the port's data may wait for the next
// read of the line: a flood is read in bounded steps and what overflows is dropped.
constexpr std::size_t read_size = 4096;
constexpr std::size_t most_arrived = 16 * read_size;

// The command's number is the index, so the empty first entry fills the unused 0 and a new command
// needs its name at its own number.
std::string command_text(rfc2217::Command command, uint32_t value) {
  static const char* const names[] = {"", "SET-BAUDRATE", "SET-DATASIZE", "SET-PARITY", "SET-STOPSIZE", "SET-CONTROL"};
  return std::string(names[static_cast<int>(command)]) + " " + std::to_string(value);
}

// An absolute time in microseconds, so several waits can share one budget. Widening comes before
// the multiplication: as int, 2147484 ms times 1000 would overflow.
int64_t deadline_in(int milliseconds) { return host_micros() + int64_t{milliseconds} * 1000; }

}  // namespace

std::unique_ptr<Rfc2217Line> Rfc2217Line::connect(const std::string& host, const std::string& port,
                                                  const std::string& shown, uint32_t bit_rate, int timeout_ms,
                                                  LineNotes& notes, LineError& error) {
  int descriptor = connect_tcp(host, port, shown, timeout_ms, error);
  if (descriptor < 0) return nullptr;
  std::unique_ptr<Rfc2217Line> line(new Rfc2217Line(descriptor, notes));
  if (!line->negotiate(bit_rate)) {
    error = {line->error().system, "Cannot use " + shown + ": " + line->error().text};
    return nullptr;
  }
  return line;
}

// Leaves closed_ alone: after a wrong or missing answer the socket may still be open, and the
// error number is then 0.
bool Rfc2217Line::refuse(const std::string& why) {
  fail(Outcome::lost, closed_ ? closed_failure_ : 0, why);
  return false;
}

Outcome Rfc2217Line::gone(int failure) {
  closed_ = true;
  closed_failure_ = failure;
  return fail(Outcome::lost, failure, failure == 0 ? "the other end closed it" : std::strerror(failure));
}

void Rfc2217Line::pass_on_events() {
  for (const std::string& event : codec_.take_events()) notes_.trace(event);
}

bool Rfc2217Line::negotiate(uint32_t bit_rate) {
  codec_.open(control_);
  pass_on_events();
  // One deadline covers sending and the three answers together, so a server that trickles other
  // input cannot stretch the wait.
  int64_t deadline = deadline_in(rfc2217_answer_timeout_ms);
  if (!send_control(deadline)) return refuse("the server takes nothing");
  auto pending = [this] {
    return codec_.com_port() == rfc2217::Answer::pending || codec_.binary_out() == rfc2217::Answer::pending ||
           codec_.binary_in() == rfc2217::Answer::pending;
  };
  while (pending()) {
    if (take_input(deadline)) continue;
    // The last answers may come with the server's goodbye: a refusal keeps its reason.
    if (!pending()) break;
    if (closed_) return refuse("the server closed the connection");
    std::string within = " within " + std::to_string(rfc2217_answer_timeout_ms) + " ms";
    if (codec_.com_port() != rfc2217::Answer::pending) return refuse("no answer to BINARY" + within);
    return refuse("no answer to the COM-PORT-OPTION" + within + ": not a Telnet server with RFC 2217");
  }
  if (codec_.com_port() == rfc2217::Answer::refused)
    return refuse("the server refuses the COM-PORT-OPTION (RFC 2217), so it cannot set the port's bit rate");
  if (codec_.binary_out() == rfc2217::Answer::refused || codec_.binary_in() == rfc2217::Answer::refused)
    return refuse("the server refuses binary transmission");
  return command({{rfc2217::Command::set_baudrate, bit_rate},
                  {rfc2217::Command::set_datasize, 8},
                  {rfc2217::Command::set_parity, rfc2217::parity_none},
                  {rfc2217::Command::set_stopsize, rfc2217::stopsize_one},
                  {rfc2217::Command::set_control, rfc2217::control_no_flow_control}});
}

// Matches acknowledgements to commands by number and then compares the value, so the server may
// answer in another order. One wrong value ends the exchange at once.
bool Rfc2217Line::command(const std::vector<std::pair<rfc2217::Command, uint32_t>>& commands) {
  codec_.take_acknowledgements();  // late answers to earlier commands prove nothing now
  int64_t sent_at = host_micros();
  for (const auto& command : commands) codec_.encode_command(command.first, command.second, control_);
  pass_on_events();
  int64_t deadline = deadline_in(rfc2217_answer_timeout_ms);
  if (!send_control(deadline)) return refuse(closed_ ? "the server closed the connection" : "the server takes nothing");
  std::vector<bool> answered(commands.size(), false);
  std::size_t left = commands.size();
  while (left > 0) {
    // Answers may come with the server's goodbye: a wrong one keeps its reason.
    bool more = take_input(deadline);
    for (const rfc2217::Acknowledgement& ack : codec_.take_acknowledgements()) {
      for (std::size_t i = 0; i < commands.size(); ++i) {
        // An acknowledgement of a command outside this batch, or a repeated one for a command
        // already answered, matches nothing and is passed over.
        if (answered[i] || commands[i].first != ack.command) continue;
        if (ack.value != commands[i].second)
          return refuse("the server answered " + command_text(commands[i].first, commands[i].second) + " with " +
                        std::to_string(ack.value));
        answered[i] = true;
        --left;
        break;
      }
    }
    if (more || left == 0) continue;
    if (closed_) return refuse("the server closed the connection");
    std::size_t first = 0;
    while (answered[first]) ++first;
    return refuse("no acknowledgement of " + command_text(commands[first].first, commands[first].second) + " within " +
                  std::to_string(rfc2217_answer_timeout_ms) + " ms");
  }
  char note[64];
  std::snprintf(note, sizeof note, "telnet acknowledged after %.3f ms",
                static_cast<double>(host_micros() - sent_at) / 1000.0);
  notes_.trace(note);
  return true;
}

// True means the connection still stands, not that an answer came: callers check the codec again
// and loop.
bool Rfc2217Line::take_input(int64_t deadline) {
  if (closed_) return false;
  int64_t left = deadline - host_micros();
  if (left <= 0) return false;
  // POLLOUT is asked for only while control_ holds bytes: an idle socket is usually writable, and
  // the wait would return at once over and over.
  pollfd wait{descriptor_, static_cast<short>(control_.empty() ? POLLIN : POLLIN | POLLOUT), 0};
  if (wait_ready(&wait, 1, left) <= 0) return false;
  if (wait.revents & POLLOUT) send_control(0);
  return read_available();
}

// Goes on decoding when arrived_ is full, so acknowledgements are still seen during a flood of
// data.
bool Rfc2217Line::read_available() {
  uint8_t buffer[read_size];
  std::size_t dropped = 0;
  for (std::size_t taken = 0; taken < most_arrived && !closed_;) {
    std::size_t count = 0;
    int failure = 0;
    Outcome result = read_descriptor(descriptor_, buffer, sizeof buffer, count, failure);
    if (result == Outcome::would_block) break;
    if (result == Outcome::lost) {
      gone(failure);
      break;
    }
    taken += count;
    std::size_t before = arrived_.size();
    codec_.decode(buffer, count, arrived_, control_);
    // The newest bytes go: with 65000 waiting and 1000 more decoded, 464 are dropped and 65536
    // kept.
    if (arrived_.size() > most_arrived) {
      dropped += arrived_.size() - std::max(before, most_arrived);
      arrived_.resize(std::max(before, most_arrived));
    }
  }
  pass_on_events();
  if (dropped > 0) notes_.trace("overrun: " + std::to_string(dropped) + " bytes dropped while the line was not read");
  if (!control_.empty()) send_control(0);  // answers to the server's negotiation
  return !closed_;
}

// Tries to write before it looks at the deadline, so 0 still sends what the socket takes at once.
// A partial write leaves the rest at the front for the next call.
bool Rfc2217Line::send_control(int64_t deadline) {
  while (!control_.empty() && !closed_) {
    std::size_t written = 0;
    int failure = 0;
    Outcome result = write_descriptor(descriptor_, control_.data(), control_.size(), written, failure);
    if (result == Outcome::lost) {
      gone(failure);
      break;
    }
    if (result == Outcome::done) {
      control_.erase(control_.begin(), control_.begin() + static_cast<std::ptrdiff_t>(written));
      continue;
    }
    int64_t left = deadline - host_micros();
    if (left <= 0) return false;
    pollfd wait{descriptor_, POLLOUT, 0};
    wait_ready(&wait, 1, left);
  }
  return !closed_;
}

Outcome Rfc2217Line::write(const uint8_t* bytes, std::size_t count, std::size_t& written) {
  written = 0;
  if (closed_) return fail(Outcome::lost, closed_failure_, error().text);
  // Telnet's own bytes go first: an answer, or the rest of an IAC, stays ahead of later data.
  if (!send_control(0)) return closed_ ? Outcome::lost : Outcome::would_block;
  // What the socket does not take is not kept; the caller learns from written where to resume.
  encoded_.clear();
  codec_.encode_data(bytes, count, encoded_);
  std::size_t sent = 0;
  int failure = 0;
  Outcome result = write_descriptor(descriptor_, encoded_.data(), encoded_.size(), sent, failure);
  if (result == Outcome::lost) return gone(failure);
  if (result == Outcome::would_block) return result;
  // The bytes begun on the wire are written: one wire byte each, two for an IAC.
  std::size_t wire = 0;
  while (written < count && wire < sent) wire += bytes[written++] == iac ? 2 : 1;
  // Data 41 FF 42 is encoded as 41 FF FF 42. If the socket takes two bytes, the loop stops with
  // written at 2 and wire at 3, and the missing FF is queued.
  if (wire > sent) control_.push_back(iac);
  return Outcome::done;
}

Outcome Rfc2217Line::read(uint8_t* buffer, std::size_t capacity, std::size_t& count) {
  count = 0;
  // The socket is read only when nothing waits. Data that came together with the close is handed
  // out before the loss is reported.
  if (arrived_.empty()) read_available();
  count = std::min(capacity, arrived_.size());
  if (count > 0) {
    std::memcpy(buffer, arrived_.data(), count);
    arrived_.erase(arrived_.begin(), arrived_.begin() + static_cast<std::ptrdiff_t>(count));
    return Outcome::done;
  }
  return closed_ ? Outcome::lost : Outcome::would_block;
}

// Data accepted by write is already in the socket, except for an IAC's second half, which sits
// ahead of the command in control_; so the new rate follows that data on the wire.
Outcome Rfc2217Line::set_rate(uint32_t bit_rate) {
  return command({{rfc2217::Command::set_baudrate, bit_rate}}) ? Outcome::done : Outcome::lost;
}

std::size_t Rfc2217Line::queued() const { return unsent_bytes(descriptor_) + control_.size(); }

// control_ goes first, as drain_tcp sees only what the socket has taken. Both steps get the full
// timeout, so together they can take twice as long.
void Rfc2217Line::drain(int timeout_ms) {
  send_control(deadline_in(timeout_ms));
  drain_tcp(descriptor_, timeout_ms);
}

void Rfc2217Line::close() {
  if (descriptor_ < 0) return;
  close_tcp(descriptor_);
  descriptor_ = -1;
}

}  // namespace line
