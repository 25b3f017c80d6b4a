// Arbitrary bytes from an RFC 2217 server into qel's client: first into the codec's decoder, whole,
// byte by byte and in chunks the input's first byte chooses, then over a loopback connection into the
// line. The codec must deliver exactly the server's data with IAC IAC undoubled (by a small decoder
// of its own here), whatever the chunks; answer only the server's negotiation, agreeing only to
// what a raw serial line needs; and take acknowledgements only from com-port answers. The line must
// deliver the same data when it connects, and otherwise end with one line that names it and the
// reason, which the server's bytes bear out; as the server closes after its bytes, no wait may run
// out. AddressSanitizer watches every read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/qel/rfc2217_line_drive.h"
#include "qel/platform/linux/line/rfc2217_codec.h"

namespace {

using line::rfc2217::Acknowledgement;
using line::rfc2217::Answer;
using line::rfc2217::ClientCodec;
using line::rfc2217::Command;
using Bytes = std::vector<uint8_t>;

const uint8_t iac = 255, dont = 254, do_ = 253, wont = 252, will = 251, sb = 250, se = 240;
const uint8_t binary = 0, suppress_go_ahead = 3, com_port_option = 44;
const uint32_t bit_rate = 57600;
const char shown[] = "rfc2217://fuzz";
// Long enough for any loaded machine to deliver the end of a loopback connection.
const long long goodbye_noticed_ms = 500;

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "qel rfc2217: %s\n%s\n", what, detail.c_str());
  std::abort();
}

// What the server's bytes say, read the way Telnet reads them (RFC 854, 855): data with IAC IAC as
// one 255; IAC and a verb and an option; IAC SB, an option and its payload up to IAC SE, with IAC
// IAC as 255 there too. An IAC and any other byte inside a payload leaves it unfinished and counts as
// that command; other commands mean nothing on a serial line.
struct Verb {
  uint8_t verb;
  uint8_t option;
};
struct ServerSays {
  Bytes data;
  std::vector<Verb> verbs;
  std::vector<Acknowledgement> acknowledgements;  // com-port answers 101 to 105, complete
};

class TelnetReader {
 public:
  explicit TelnetReader(const Bytes& in) : in_(in) {
    for (size_t at = 0; at < in_.size();) {
      if (in_[at] == iac) {
        at = command(at + 1);
      } else {
        says_.data.push_back(in_[at++]);
      }
    }
  }
  const ServerSays& says() const { return says_; }

 private:
  // The command after an IAC, from `at`; returns where what follows it begins.
  size_t command(size_t at) {
    if (at >= in_.size()) return at;
    const uint8_t byte = in_[at];
    if (byte == iac) {
      says_.data.push_back(iac);
      return at + 1;
    }
    if (byte >= will) {
      if (at + 1 < in_.size()) says_.verbs.push_back({byte, in_[at + 1]});
      return at + 2;
    }
    return byte == sb ? subnegotiation(at + 1) : at + 1;
  }

  size_t subnegotiation(size_t at) {
    if (at >= in_.size()) return at;
    const uint8_t option = in_[at++];
    Bytes payload;
    while (at < in_.size()) {
      if (in_[at] != iac) {
        payload.push_back(in_[at++]);
      } else if (at + 1 < in_.size() && in_[at + 1] == iac) {
        payload.push_back(iac);
        at += 2;
      } else if (at + 1 < in_.size() && in_[at + 1] == se) {
        acknowledge(option, payload);
        return at + 2;
      } else {
        return command(at + 1);  // unfinished: the byte after this IAC is a command of its own
      }
    }
    return at;
  }

  void acknowledge(uint8_t option, const Bytes& payload) {
    if (option != com_port_option || payload.empty() || payload[0] < 101 || payload[0] > 105) return;
    uint32_t value = 0;
    for (size_t v = 1; v < payload.size() && v <= 4; ++v) value = value << 8 | payload[v];
    says_.acknowledgements.push_back({static_cast<Command>(payload[0] - 100), value});
  }

  const Bytes& in_;
  ServerSays says_;
};

struct Decoded {
  Bytes data;
  Bytes wire;
  std::vector<Acknowledgement> acknowledgements;
  line::rfc2217::Answer com_port, binary_out, binary_in;
};

// The codec as the line uses it: opened, then fed the server's bytes in chunks of the given sizes
// (cycled; 0 for all at once).
Decoded decode(const Bytes& in, const std::vector<size_t>& chunks) {
  ClientCodec codec;
  Bytes opening;
  codec.open(opening);
  Decoded out;
  size_t at = 0;
  for (size_t n = 0; at < in.size(); ++n) {
    const size_t chunk = chunks.empty() ? in.size() : chunks[n % chunks.size()];
    const size_t count = chunk < in.size() - at ? chunk : in.size() - at;
    // A copy of just this chunk, so that a read beyond it is a read beyond a heap block.
    const Bytes piece(in.begin() + static_cast<std::ptrdiff_t>(at),
                      in.begin() + static_cast<std::ptrdiff_t>(at + count));
    codec.decode(piece.data(), piece.size(), out.data, out.wire);
    at += count;
  }
  out.acknowledgements = codec.take_acknowledgements();
  out.com_port = codec.com_port();
  out.binary_out = codec.binary_out();
  out.binary_in = codec.binary_in();
  codec.take_events();
  return out;
}

bool same(const std::vector<Acknowledgement>& a, const std::vector<Acknowledgement>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].command != b[i].command || a[i].value != b[i].value) return false;
  }
  return true;
}

// The client's answers are IAC, a verb and an option each, in the order of the server's verbs they
// answer (DO or DONT to WILL or WONT, and WILL or WONT to DO or DONT, for the same option), never
// more than one each, and agree only to binary, no go-ahead and, on the client's side, the
// com-port option: the server echoing the modem's bytes back would garble them.
void check_answers(const Bytes& wire, const std::vector<Verb>& verbs) {
  if (wire.size() % 3 != 0) fail("the client's answers are not whole commands");
  size_t next = 0;
  for (size_t i = 0; i < wire.size(); i += 3) {
    const uint8_t verb = wire[i + 1], option = wire[i + 2];
    if (wire[i] != iac || verb < will) fail("the client sent something other than an answer");
    const bool about_server = verb == do_ || verb == dont;
    const bool agrees = verb == do_ || verb == will;
    if (agrees && option != binary && option != suppress_go_ahead && (about_server || option != com_port_option)) {
      fail("the client agreed to an option a serial line must not have", std::to_string(option));
    }
    bool answers_one = false;
    while (!answers_one && next < verbs.size()) {
      const Verb& said = verbs[next++];
      answers_one = said.option == option && (said.verb == will || said.verb == wont) == about_server;
    }
    if (!answers_one) fail("the client answered what the server never said", std::to_string(option));
  }
}

// A refusal, a wrong acknowledgement or the server's going: the reason must be one of these, and
// what it says must be in the server's bytes.
// `named`: the line's own name comes first, as it does in a failure to connect.
void check_refusal(const std::string& error, bool named, const ServerSays& says, long long goodbye_ahead_ms) {
  const std::string start = named ? std::string("Cannot use ") + shown + ": " : "";
  if (error.compare(0, start.size(), start) != 0 || error.find('\n') != std::string::npos) {
    fail("the line's failure is not one line that names it", error);
  }
  const std::string why = error.substr(start.size());
  auto said = [&](uint8_t verb, uint8_t option) {
    for (const Verb& v : says.verbs) {
      if (v.verb == verb && v.option == option) return true;
    }
    return false;
  };
  if (why == "the server closed the connection" || why == "the other end closed it") return;
  auto starts = [&why](const std::string& text) { return why.compare(0, text.size(), text) == 0; };
  if (starts("the server refuses the COM-PORT-OPTION")) {
    if (!said(dont, com_port_option)) fail("a refusal the server never made", error);
    return;
  }
  if (why == "the server refuses binary transmission") {
    if (!said(dont, binary) && !said(wont, binary)) fail("a refusal the server never made", error);
    return;
  }
  if (starts("the server answered")) {
    if (says.acknowledgements.empty()) fail("an answer the server never gave", error);
    return;
  }
  // A wait that ran out while the server had long said goodbye: the line did not see it go. (One
  // that ran out before, on a machine too busy to run the server's thread in time, proves nothing.)
  if (why.find(" within ") != std::string::npos && goodbye_ahead_ms < goodbye_noticed_ms) return;
  fail("the line ended for a reason the server's bytes do not give", error);
}

// The server sends its first round on connecting. The second goes at once, unless the first answers
// everything the client asked at its opening: then the client sends its com-port commands (or gives
// up on a refusal), and the second round, with any acknowledgements, answers them. The server says
// goodbye at once, unless the second round acknowledges every command as asked: then it waits for
// the rate change that follows the data.
void check_line(const Bytes& in, size_t first_round, const ServerSays& says) {
  qel_fuzz::ServerRounds rounds;
  rounds.first.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(first_round));
  rounds.second.assign(in.begin() + static_cast<std::ptrdiff_t>(first_round), in.end());
  ClientCodec codec;
  Bytes ignored;
  codec.open(ignored);
  codec.decode(rounds.first.data(), rounds.first.size(), ignored, ignored);
  rounds.await_commands = codec.com_port() != Answer::pending && codec.binary_out() != Answer::pending &&
                          codec.binary_in() != Answer::pending;
  codec.take_acknowledgements();
  codec.decode(rounds.second.data(), rounds.second.size(), ignored, ignored);
  const std::vector<Acknowledgement> acknowledged = codec.take_acknowledgements();
  const uint32_t asked[] = {bit_rate, 8, 1, 1, 1};
  rounds.await_rate_change = rounds.await_commands;
  for (uint8_t command = 1; command <= 5; ++command) {
    // The line takes the first answer to each command.
    bool as_asked = false;
    for (auto ack = acknowledged.rbegin(); ack != acknowledged.rend(); ++ack) {
      if (static_cast<uint8_t>(ack->command) == command) as_asked = ack->value == asked[command - 1];
    }
    rounds.await_rate_change = rounds.await_rate_change && as_asked;
  }
  const qel_fuzz::LineOutcome outcome = qel_fuzz::drive_rfc2217_line(rounds, says.data.size(), bit_rate, shown);
  if (!outcome.connected) {
    check_refusal(outcome.error, true, says, outcome.goodbye_ahead_ms);
    return;
  }
  if (outcome.data != says.data) fail("the line delivered other data than the server sent");
  // The far port was set: the server acknowledged the rate and the framing as asked.
  bool rate_acknowledged = false;
  for (const Acknowledgement& ack : says.acknowledgements) {
    rate_acknowledged = rate_acknowledged || (ack.command == Command::set_baudrate && ack.value == bit_rate);
  }
  if (!rate_acknowledged) fail("connected without the rate acknowledged");
  if (outcome.rate_changed) fail("a rate changed on a server that had gone");
  check_refusal(outcome.unusable_reason, false, says, outcome.goodbye_ahead_ms);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte: the sizes of the chunks the decoder gets; the second: the length of the server's
  // first round; the rest: what the server sends.
  const std::vector<size_t> chunks = {size_t{1} + data[0] % 7, size_t{1} + data[0] / 7 % 5};
  const Bytes in(data + 2, data + size);
  const size_t first_round = data[1] < in.size() ? data[1] : in.size();
  const ServerSays says = TelnetReader(in).says();

  const Decoded whole = decode(in, {});
  if (whole.data != says.data) fail("the decoder's data is not the server's data, IAC IAC undoubled");
  if (!same(whole.acknowledgements, says.acknowledgements)) fail("acknowledgements other than the server's answers");
  check_answers(whole.wire, says.verbs);
  for (const std::vector<size_t>& pieces : {std::vector<size_t>{1}, chunks}) {
    const Decoded split = decode(in, pieces);
    if (split.data != whole.data || split.wire != whole.wire || !same(split.acknowledgements, whole.acknowledgements) ||
        split.com_port != whole.com_port || split.binary_out != whole.binary_out ||
        split.binary_in != whole.binary_in) {
      fail("the decoder's result depends on how the bytes were split");
    }
  }

  // The client's own data, IAC doubled, comes back as it was.
  ClientCodec client;
  Bytes wire, back, answers;
  client.encode_data(in.data(), in.size(), wire);
  ClientCodec reader;
  reader.decode(wire.data(), wire.size(), back, answers);
  if (back != in || !answers.empty()) fail("data with IAC doubled does not decode to itself");

  check_line(in, first_round, says);
  return 0;
}
