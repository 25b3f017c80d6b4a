/*
 * Speaks the client side of telnet and its com-port option without doing any I/O. Encoders append
 * to wire, while decode() splits received bytes into line data, replies for wire, acknowledgements
 * and event texts; the last two collect until they are taken. open() offers the options and marks
 * them as asked, and verb() settles each as the server answers. The parser's state lives in
 * members, so a command may be split across decode() calls. The caller has to send what decode()
 * adds to wire, or the server gets no reply.
 */
#include "qel/platform/linux/line/rfc2217_codec.h"

#include <utility>

namespace line {
namespace rfc2217 {
namespace {

constexpr uint8_t iac = 255;
constexpr uint8_t dont = 254;
constexpr uint8_t do_ = 253;
constexpr uint8_t wont = 252;
constexpr uint8_t will = 251;
constexpr uint8_t sb = 250;
constexpr uint8_t se = 240;
constexpr uint8_t suppress_go_ahead = 3;
constexpr uint8_t server_answer = 100;  // added to a command's number in the server's answer
// A com-port subnegotiation holds a command and at most four value bytes; more is not kept.
constexpr std::size_t longest_subnegotiation = 16;

std::string option_name(uint8_t option) {
  switch (option) {
    case 0: return "BINARY";
    case 1: return "ECHO";
    case suppress_go_ahead: return "SUPPRESS-GO-AHEAD";
    case 44: return "COM-PORT-OPTION";
    default: return "OPTION " + std::to_string(option);
  }
}

std::string verb_name(uint8_t verb) {
  switch (verb) {
    case will: return "WILL";
    case wont: return "WONT";
    case do_: return "DO";
    default: return "DONT";
  }
}

// The position in the table is the command's number: 1 gives SET-BAUDRATE, and 13 or more falls
// through to the numbered form.
std::string command_name(uint8_t command) {
  static const char* const names[] = {
      "SIGNATURE",          "SET-BAUDRATE",        "SET-DATASIZE",      "SET-PARITY",          "SET-STOPSIZE",
      "SET-CONTROL",        "NOTIFY-LINESTATE",    "NOTIFY-MODEMSTATE", "FLOWCONTROL-SUSPEND", "FLOWCONTROL-RESUME",
      "SET-LINESTATE-MASK", "SET-MODEMSTATE-MASK", "PURGE-DATA"};
  if (command < sizeof names / sizeof names[0]) return names[command];
  return "COMMAND " + std::to_string(command);
}

// A lone 255 would be read as the start of a command, so as data it goes out as 255 255.
void put_escaped(uint8_t byte, std::vector<uint8_t>& wire) {
  wire.push_back(byte);
  if (byte == iac) wire.push_back(iac);
}

}  // namespace

// Off stands both for an option the server refused and for one never asked for, so both read as
// refused.
Answer ClientCodec::answer(State state) {
  if (state == State::on) return Answer::accepted;
  return state == State::asked ? Answer::pending : Answer::refused;
}

void ClientCodec::open(std::vector<uint8_t>& wire) {
  // Marked as asked so that verb() takes the server's agreement as an answer and sends nothing
  // back.
  ours_[com_port_option] = State::asked;
  say(will, com_port_option, wire);
  ours_[binary] = State::asked;
  say(will, binary, wire);
  theirs_[binary] = State::asked;
  say(do_, binary, wire);
}

void ClientCodec::encode_data(const uint8_t* bytes, std::size_t count, std::vector<uint8_t>& wire) const {
  for (std::size_t i = 0; i < count; ++i) put_escaped(bytes[i], wire);
}

void ClientCodec::encode_command(Command command, uint32_t value, std::vector<uint8_t>& wire) {
  uint8_t number = static_cast<uint8_t>(command);
  // The framing is inserted unescaped, since its 255 must stay single; value bytes go through
  // put_escaped().
  wire.insert(wire.end(), {iac, sb, com_port_option, number});
  if (command == Command::set_baudrate) {
    // The rate takes four bytes, highest first: 9600 goes out as 0 0 37 128. Other commands send
    // only the low byte of value.
    for (int shift = 24; shift >= 0; shift -= 8) put_escaped(static_cast<uint8_t>(value >> shift), wire);
  } else {
    put_escaped(static_cast<uint8_t>(value), wire);
  }
  wire.insert(wire.end(), {iac, se});
  events_.push_back("telnet sent " + command_name(number) + " " + std::to_string(value));
}

void ClientCodec::decode(const uint8_t* bytes, std::size_t count, std::vector<uint8_t>& data,
                         std::vector<uint8_t>& wire) {
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t byte = bytes[i];
    switch (parse_) {
      case Parse::data:
        if (byte == iac)
          parse_ = Parse::iac;
        else
          data.push_back(byte);
        break;
      case Parse::iac: command(byte, data); break;
      case Parse::verb:
        parse_ = Parse::data;
        verb(verb_, byte, wire);
        break;
      case Parse::sub_option:
        sub_option_ = byte;
        // Drops whatever an earlier subnegotiation left behind, including one that was never
        // closed.
        sub_.clear();
        parse_ = Parse::sub_data;
        break;
      case Parse::sub_data:
        // Bytes past the limit are dropped but still parsed, so an overlong subnegotiation ends at
        // its own IAC SE and the buffer stays bounded.
        if (byte == iac)
          parse_ = Parse::sub_iac;
        else if (sub_.size() < longest_subnegotiation)
          sub_.push_back(byte);
        break;
      case Parse::sub_iac:
        // A doubled 255 inside a subnegotiation is one value byte, as it is in the data.
        if (byte == iac) {
          if (sub_.size() < longest_subnegotiation) sub_.push_back(iac);
          parse_ = Parse::sub_data;
        } else if (byte == se) {
          subnegotiation_end();
          parse_ = Parse::data;
        } else {
          command(byte, data);  // a subnegotiation never closed: dropped, the byte taken as a command
        }
        break;
    }
  }
}

void ClientCodec::command(uint8_t byte, std::vector<uint8_t>& data) {
  parse_ = Parse::data;
  // Tested first because 255 would also pass the range test for the four verbs, 251 to 254.
  if (byte == iac) {
    data.push_back(iac);
  } else if (byte >= will) {
    verb_ = byte;
    parse_ = Parse::verb;
  } else if (byte == sb) {
    parse_ = Parse::sub_option;
  }  // any other command (NOP, GA, ...) means nothing on a serial line
}

void ClientCodec::verb(uint8_t verb, uint8_t option, std::vector<uint8_t>& wire) {
  events_.push_back("telnet received " + verb_name(verb) + " " + option_name(option));
  bool theirs = verb == will || verb == wont;
  bool enable = verb == will || verb == do_;
  // WILL and WONT speak of the server's side of an option, DO and DONT of ours; the two sides are
  // settled separately.
  State& state = theirs ? theirs_[option] : ours_[option];
  // Only what a raw serial line needs: binary both ways, no go-ahead, and on our side the option.
  // The server echoing our bytes back would garble the modem's replies.
  bool wanted = option == binary || option == suppress_go_ahead || (!theirs && option == com_port_option);
  // A reply uses the opposite pair. WILL ECHO (255 251 1) arriving while that option is off is
  // answered DONT ECHO (255 254 1), and the state stays off.
  uint8_t yes = theirs ? do_ : will;
  uint8_t no = theirs ? dont : wont;
  // A request for an option that is already on gets no reply, which keeps the two ends from
  // confirming each other for ever.
  if (enable) {
    if (state == State::asked) {
      state = State::on;  // the answer to our own request
    } else if (state == State::off) {
      if (wanted) state = State::on;
      say(wanted ? yes : no, option, wire);
    }
  } else {
    // Only a change from on is confirmed; a refusal of our own request needs no reply.
    if (state == State::on) say(no, option, wire);
    state = State::off;  // an option we asked for and were refused, or one now switched off
  }
}

void ClientCodec::say(uint8_t verb, uint8_t option, std::vector<uint8_t>& wire) {
  wire.insert(wire.end(), {iac, verb, option});
  events_.push_back("telnet sent " + verb_name(verb) + " " + option_name(option));
}

void ClientCodec::subnegotiation_end() {
  if (sub_option_ != com_port_option || sub_.empty()) return;
  // An answer to SET-BAUDRATE arrives as 101 and becomes 1; a number below 100 is kept as it came.
  uint8_t number = sub_[0] >= server_answer ? static_cast<uint8_t>(sub_[0] - server_answer) : sub_[0];
  uint32_t value = 0;
  // Folds up to four bytes, highest first: 0 0 37 128 gives 9600. With no value bytes the result
  // is 0.
  for (std::size_t i = 1; i < sub_.size() && i <= 4; ++i) value = (value << 8) | sub_[i];
  events_.push_back("telnet received " + command_name(number) + " " + std::to_string(value));
  // The signature answer, exactly 100, and notices such as NOTIFY-MODEMSTATE (107) are recorded as
  // events but acknowledge no setting.
  if (sub_[0] > server_answer && number <= static_cast<uint8_t>(Command::set_control))
    acknowledgements_.push_back(Acknowledgement{static_cast<Command>(number), value});
}

// The exchange leaves an empty list behind, so each acknowledgement is handed out once.
std::vector<Acknowledgement> ClientCodec::take_acknowledgements() { return std::exchange(acknowledgements_, {}); }

std::vector<std::string> ClientCodec::take_events() { return std::exchange(events_, {}); }

}  // namespace rfc2217
}  // namespace line
