/*
 * Turns the program's arguments into a ProgramOptions and writes the help text, both from one
 * table of options. Each row of the table holds a handler that stores the value and returns an
 * empty text, or the reason when it refuses the value. parse_options sets its real-time defaults
 * first, runs the handlers in the order of the arguments, and afterwards fills in the defaults and
 * makes the checks that depend on several options together. A repeated option therefore replaces
 * its earlier value, except that replies add up, and the later of two transports wins.
 */
#include "modem-sim/program/sim_options.h"

#include <cstdlib>
#include <functional>

#include "modem-sim/engine/image_file.h"
#include "modem_sim/protocol_constants.h"

namespace modem_sim {
namespace {

using Handler = std::function<std::string(ProgramOptions&, const std::string&)>;

// `argument` decides how parse_options reads the option: with a name there, a value is required
// and the name appears in the help and in the "needs" error; with nullptr, a value is refused and
// the handler gets an empty text that it ignores.
struct Option {
  const char* name;
  const char* argument;  // nullptr for a switch
  const char* help;
  Handler handle;
};

// A leading sign is refused first because strtoull accepts "-1" and wraps it to a huge number.
// `value` may be written even when the text is refused, so callers use it only after a true
// result.
bool parse_number(const std::string& text, uint64_t limit, uint64_t& value) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  // Base 0 takes 0x-prefixed hexadecimal beside decimal, and reads a number with a leading zero as
  // octal.
  value = std::strtoull(text.c_str(), &end, 0);
  // Trailing text fails here: "12x" stops at the x. A number too large for strtoull comes back as
  // its largest value, which is above the limits the callers pass.
  return *end == '\0' && value <= limit;
}

// An empty text when the value is a byte.
std::string parse_byte(const std::string& text, uint8_t& byte) {
  uint64_t value = 0;
  if (!parse_number(text, 255, value)) return "'" + text + "' is not a byte (0 to 255, 0x00 to 0xFF)";
  // The caller's byte keeps its old value when the text was refused.
  byte = static_cast<uint8_t>(value);
  return "";
}

// The pointer to member lets one function serve the four identification options. It is captured by
// value because the handler lives on in the table after this call has returned.
Handler identification_byte(uint8_t Identification::*field) {
  return [field](ProgramOptions& o, const std::string& v) { return parse_byte(v, o.config.identification.*field); };
}

// The command line gives milliseconds and Config holds microseconds, so --erase-time 1000 is
// stored as 1000000. Zero is accepted, and the upper limit of 86400000 is one day.
Handler milliseconds(Micros Config::*field) {
  return [field](ProgramOptions& o, const std::string& v) {
    uint64_t value = 0;
    if (!parse_number(v, 86400000, value)) return "'" + v + "' is not a time in milliseconds";
    o.config.*field = value * 1000;
    return std::string();
  };
}

// Zero is refused here, unlike in milliseconds(), because a session whose time limit is zero would
// end on its first pass. --idle-limit 15 is stored as 15000000 microseconds, and the upper limit
// is one day.
Handler seconds(Micros ProgramOptions::*field) {
  return [field](ProgramOptions& o, const std::string& v) {
    uint64_t value = 0;
    if (!parse_number(v, 86400, value) || value == 0) return "'" + v + "' is not a time in seconds (1 or more)";
    o.*field = value * 1000000;
    return std::string();
  };
}

Handler count(uint32_t Config::*field, uint64_t minimum) {
  return [field, minimum](ProgramOptions& o, const std::string& v) {
    uint64_t value = 0;
    if (!parse_number(v, 100000000, value) || value < minimum) {
      return "'" + v + "' is not a number of at least " + std::to_string(minimum);
    }
    // The cast loses nothing, as the limit of 100000000 fits in 32 bits.
    o.config.*field = static_cast<uint32_t>(value);
    return std::string();
  };
}

// The file is read while the arguments are parsed, so one that cannot be read comes back as this
// option's error before any line is set up.
Handler image(ExpectedImage Config::*field) {
  return [field](ProgramOptions& o, const std::string& v) {
    const ImageFile file = read_image_file(v);
    if (!file.ok) return file.error;
    (o.config.*field).bytes = file.bytes;
    return std::string();
  };
}

// The CRC and the bytes are separate members of the expected image, so --loader and --loader-crc
// can be given together and neither clears the other.
Handler crc(ExpectedImage Config::*field) {
  return [field](ProgramOptions& o, const std::string& v) {
    uint64_t value = 0;
    if (!parse_number(v, 0xFFFF, value)) return "'" + v + "' is not a 16-bit CRC";
    (o.config.*field).crc = static_cast<uint16_t>(value);
    return std::string();
  };
}

struct FaultName {
  const char* name;
  FaultKind kind;
};

// fault() searches this table by exact name. The help text of --fault repeats the names by hand,
// so a new kind needs an entry in both places.
const FaultName kFaultNames[] = {
    {"silence", FaultKind::kSilence},
    {"wake-noise", FaultKind::kWakeNoise},
    {"wrong-platform", FaultKind::kWrongPlatform},
    {"wrong-country", FaultKind::kWrongCountry},
    {"nonzero-byte", FaultKind::kNonzeroByte},
    {"probe-answer", FaultKind::kWrongProbeAnswer},
    {"erase-report", FaultKind::kEraseReport},
    {"stream-byte", FaultKind::kStreamByte},
    {"xoff-forever", FaultKind::kXoffForever},
    {"bad-crc", FaultKind::kBadCrc},
    {"no-report", FaultKind::kNoReport},
};

// The last colon separates the port, so a host may contain colons itself: "::1:2323" gives the
// host "::1" and the port "2323". An empty host or an empty port is refused, and nothing is stored
// until both parts have passed.
std::string listen_address(ProgramOptions& o, const std::string& v) {
  const std::size_t colon = v.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == v.size()) return "'" + v + "' is not HOST:PORT";
  // Checked here: the resolver would take 99999 modulo 65536, or a service name.
  uint64_t port = 0;
  const std::string digits = v.substr(colon + 1);
  // The test for digits comes first because parse_number would also take "0x17", which is no port
  // number in the form the help promises.
  if (digits.find_first_not_of("0123456789") != std::string::npos || !parse_number(digits, 65535, port)) {
    return "'" + digits + "' is not a port number (1 to 65535, or 0 for a free one)";
  }
  o.transport = ProgramOptions::Transport::kListen;
  o.host = v.substr(0, colon);
  // The port stays a text because listen_tcp takes it as one.
  o.port = v.substr(colon + 1);
  return "";
}

// A text that is no byte and a byte that is not in kWakeReplies end in the same message, so the
// reason from parse_byte is dropped.
std::string wake_reply(ProgramOptions& o, const std::string& v) {
  uint8_t value = 0;
  if (parse_byte(v, value).empty()) {
    for (uint8_t reply : kWakeReplies) {
      if (reply == value) {
        o.config.wake_reply = reply;
        return "";
      }
    }
  }
  return "'" + v + "' is not one of the wake replies";
}

// Sets the kind alone. The stage, byte and count of the fault have their own options, which may
// come before or after this one; parse_options fills in a byte and a count that were not given.
std::string fault(ProgramOptions& o, const std::string& v) {
  for (const FaultName& fault : kFaultNames) {
    if (v == fault.name) {
      o.config.fault.kind = fault.kind;
      return "";
    }
  }
  return "unknown fault '" + v + "'";
}

std::string fault_stage(ProgramOptions& o, const std::string& v) {
  // Compares the text itself instead of parsing a number, so "0x1" and "01" are refused.
  if (v != "1" && v != "2") return "the fault stage is 1 or 2";
  o.config.fault.stage = v == "1" ? 1 : 2;
  return "";
}

std::string fault_byte(ProgramOptions& o, const std::string& v) { return parse_byte(v, o.config.fault.byte); }

std::string fault_count(ProgramOptions& o, const std::string& v) {
  uint64_t value = 0;
  if (!parse_number(v, 100000000, value)) return "'" + v + "' is not a count";
  o.config.fault.count = static_cast<uint32_t>(value);
  return "";
}

// The table is built on the first call and does not change afterwards, so parse_options can keep a
// pointer to a row. The order of the rows is the order in the help text.
const std::vector<Option>& options() {
  static const std::vector<Option> table = {
      {"--listen", "HOST:PORT",
       "serve one TCP connection (DOSBox's nullmodem); PORT 0 takes a free port;\n"
       "the first line of standard output is the address listened on",
       listen_address},
      {"--pty", nullptr, "create a pseudo-terminal; the first line of standard output is its path",
       [](ProgramOptions& o, const std::string&) {
         o.transport = ProgramOptions::Transport::kPty;
         return std::string();
       }},
      {"--country", "BYTE", "identification byte 1, the target country (default 0x00)",
       identification_byte(&Identification::country)},
      {"--platform", "BYTE", "identification byte 2, the platform (default 13)",
       identification_byte(&Identification::platform)},
      {"--zero-byte", "BYTE", "identification byte 3, zero on a good modem (default 0x00)",
       identification_byte(&Identification::zero)},
      {"--fourth-byte", "BYTE", "identification byte 4 (default 0x01)", identification_byte(&Identification::fourth)},
      {"--wake-reply", "BYTE", "the wake reply to send, one of QEL_WAKE_REPLIES (default the first)", wake_reply},
      {"--fault", "KIND",
       "misbehave once: silence, wake-noise, wrong-platform, wrong-country,\n"
       "nonzero-byte, probe-answer, erase-report, stream-byte, xoff-forever,\n"
       "bad-crc or no-report",
       fault},
      {"--fault-stage", "N", "the stage (and its handshake) the fault hits: 1 loader (default), 2 modem code",
       fault_stage},
      {"--fault-byte", "BYTE",
       "the byte the fault sends or identifies with (defaults: wake-noise 0xFF,\n"
       "wrong-platform 7, wrong-country 1, nonzero-byte 1, probe-answer 0x52,\n"
       "erase-report 27, stream-byte 25)",
       fault_byte},
      {"--fault-count", "N",
       "stream-byte and xoff-forever: act after N bytes of the stage (default 0:\n"
       "at once); wake-noise: the number of noise bytes (default 3)",
       fault_count},
      {"--loader", "FILE", "the expected loader image, Intel HEX text or raw records", image(&Config::loader)},
      {"--modem-code", "FILE", "the expected modem code image, Intel HEX text or raw records",
       image(&Config::modem_code)},
      {"--loader-crc", "CRC", "the expected CRC-16/MCRF4XX of the loader stream", crc(&Config::loader)},
      {"--modem-code-crc", "CRC", "the expected CRC-16/MCRF4XX of the modem code stream", crc(&Config::modem_code)},
      {"--reply-delay", "MS", "from a command to the modem's first answer (default 1)",
       milliseconds(&Config::reply_delay)},
      {"--probe-delay", "MS", "from the probe to its answer (default 150)", milliseconds(&Config::probe_answer_delay)},
      {"--id-delay", "MS", "from the probe answer to the identification (default 20)",
       milliseconds(&Config::identification_delay)},
      {"--erase-time", "MS", "flash erase time between the reports 21 and 22 (default 1000)",
       milliseconds(&Config::erase_time)},
      {"--gap-limit", "MS", "longest pause in a stream before report 26, XOFF pauses aside (default 1000)",
       milliseconds(&Config::gap_limit)},
      {"--verify-time", "MS", "CRC calculation after the last byte is written (default 50)",
       milliseconds(&Config::verify_time)},
      {"--reset-time", "MS", "restart between the two stages, deaf meanwhile (default 500)",
       milliseconds(&Config::reset_time)},
      {"--restart-time", "MS", "restart into the new modem code, deaf meanwhile (default 1000)",
       milliseconds(&Config::restart_time)},
      {"--xoff-grace", "MS", "bytes arriving this soon after an XOFF was sent were in transit (default 100)",
       milliseconds(&Config::xoff_grace)},
      {"--buffer-size", "BYTES", "receive buffer, XON when it has drained to a quarter (default 2048)",
       count(&Config::buffer_size, 16)},
      {"--xoff-margin", "BYTES", "XOFF when no more than this many buffer cells are free (default 1024)",
       count(&Config::xoff_margin, 1)},
      {"--write-speed", "BYTES",
       "bytes written to flash per second, draining the buffer (default 20000:\n"
       "it keeps up with 115200 bit/s)",
       count(&Config::write_speed, 1)},
      {"--reply", "TEXT",
       "the restarted modem's reply to a command line; give it again for the\n"
       "following lines, the last one repeats (default OK)",
       [](ProgramOptions& o, const std::string& v) {
         o.config.replies.push_back(v);
         return std::string();
       }},
      {"--silent", nullptr, "the restarted modem neither echoes nor replies",
       [](ProgramOptions& o, const std::string&) {
         o.config.silent = true;
         return std::string();
       }},
      {"--trace", "FILE",
       "write a timestamped trace of both directions: seconds, '<' from the PC\n"
       "or '>' to the PC, the byte in hex",
       [](ProgramOptions& o, const std::string& v) {
         o.trace_path = v;
         return std::string();
       }},
      {"--report", "FILE", "write the report of the session as JSON at the end",
       [](ProgramOptions& o, const std::string& v) {
         o.report_path = v;
         return std::string();
       }},
      {"--time-limit", "SECONDS", "end after this long in any case (default 600)",
       seconds(&ProgramOptions::time_limit)},
      {"--idle-limit", "SECONDS", "end after the line was quiet this long once the PC had spoken (default 15)",
       seconds(&ProgramOptions::idle_limit)},
      {"--help", nullptr, "show this text",
       [](ProgramOptions& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
      {"--version", nullptr, "show the version",
       [](ProgramOptions& o, const std::string&) {
         o.version = true;
         return std::string();
       }},
  };
  return table;
}

}  // namespace

// Stops at the first error and returns with ok still false; the options then hold whatever was
// stored up to that point. --help and --version do not end the parsing, so a bad argument beside
// them is still an error.
ParsedOptions parse_options(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  ProgramOptions& o = parsed.options;
  // In real time the pseudo-terminal or socket and the scheduler hold bytes back and release them in
  // bursts; the XOFF margin and the grace must cover what is on its way when an XOFF leaves.
  o.config.buffer_size = 2048;
  o.config.xoff_margin = 1024;
  o.config.xoff_grace = 100000;
  // A flash that keeps up with the fastest line (115200 bit/s, 11520 bytes a second) with room for
  // the bursts, so that a download takes the time of the line.
  o.config.write_speed = 20000;
  // These flags separate an option left out from one given with a value that equals a default:
  // --fault-count 0 with wake-noise must stay 0 and not become 3.
  bool fault_byte_given = false;
  bool fault_count_given = false;
  bool replies_given = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // "--name=value" or "--name value".
    const std::size_t equals = arguments[i].rfind("--", 0) == 0 ? arguments[i].find('=') : std::string::npos;
    // Without an equals sign the position is npos, and substr then takes the whole argument. With
    // one, the name ends at the first sign, so --reply=A=B gives the value "A=B".
    const std::string given = arguments[i].substr(0, equals);
    const Option* found = nullptr;
    for (const Option& option : options()) {
      // Names must match in full; abbreviations are not recognised. The names in the table are
      // distinct, so going on after a match does no harm.
      if (given == option.name) found = &option;
    }
    if (!found) {
      parsed.error = "unknown option '" + given + "'";
      return parsed;
    }
    std::string value;
    if (!found->argument && equals != std::string::npos) {
      parsed.error = given + " takes no value";
      return parsed;
    }
    if (found->argument && equals != std::string::npos) {
      value = arguments[i].substr(equals + 1);
    } else if (found->argument) {
      // The next argument is taken as the value whatever it looks like, so this error arises only
      // at the end of the list: "--trace --pty" names a file "--pty" and chooses no transport.
      if (i + 1 == arguments.size()) {
        parsed.error = std::string(found->name) + " needs " + found->argument;
        return parsed;
      }
      // Moving the index on keeps the loop from reading the value as an option of its own.
      value = arguments[++i];
    }
    const std::string name = found->name;
    fault_byte_given = fault_byte_given || name == "--fault-byte";
    fault_count_given = fault_count_given || name == "--fault-count";
    // The clearing must come before the handler appends and must happen once: --reply A --reply B
    // leaves A and B, where clearing each time would leave B alone.
    if (name == "--reply" && !replies_given) o.config.replies.clear();  // given replies replace the default
    replies_given = replies_given || name == "--reply";
    const std::string error = found->handle(o, value);
    if (!error.empty()) {
      parsed.error = std::string(found->name) + ": " + error;
      return parsed;
    }
  }
  // Waits until the loop is done because the default byte depends on the kind of fault, and
  // --fault may stand anywhere among the arguments.
  if (!fault_byte_given) o.config.fault.byte = default_fault_byte(o.config.fault.kind);
  if (!fault_count_given && o.config.fault.kind == FaultKind::kWakeNoise) o.config.fault.count = 3;
  // Compares the final values, so the two options can come in either order. Lowering the buffer
  // alone can fail: --buffer-size 1024 meets the default margin of 1024 and is refused until a
  // smaller --xoff-margin is given too.
  if (o.config.xoff_margin >= o.config.buffer_size) {
    parsed.error = "--xoff-margin must be below --buffer-size";
    return parsed;
  }
  // Help and version need no line, so they pass without a transport.
  if (!o.help && !o.version && o.transport == ProgramOptions::Transport::kNone) {
    parsed.error = "give --listen HOST:PORT or --pty";
    return parsed;
  }
  parsed.ok = true;
  return parsed;
}

// Builds the option list from the same table that parse_options searches, so a new row appears
// here by itself.
std::string usage_text() {
  std::string text =
      "Usage: modem-sim (--listen HOST:PORT | --pty) [options]\n"
      "       modem-sim --help | --version\n"
      "Plays a Velmont modem at the far end of qel's serial line, in real time: the boot monitor,\n"
      "the loader with its flash, and the restarted modem. It serves one session and ends when the\n"
      "PC hangs up, the line has been idle for the idle limit, or the time limit is reached.\n"
      "An option's value follows it as the next argument or after '=' (--write-speed=20000).\n"
      "BYTE, CRC and counts take decimal or 0x-prefixed hexadecimal.\n\nOptions:\n";
  for (const Option& option : options()) {
    std::string head = std::string("  ") + option.name + (option.argument ? std::string(" ") + option.argument : "");
    std::string help = option.help;
    std::string indented;
    // A line break in a help text is followed by 24 spaces, so its further lines stay in the help
    // column.
    for (char c : help) indented += c == '\n' ? std::string("\n") + std::string(24, ' ') : std::string(1, c);
    // A head of up to 23 characters is padded to the help column, which leaves at least one space:
    // "  --pty" has 7 and gets 17 more. From 24 on there would be no space left, so the help
    // starts on a line of its own.
    if (head.size() < 24)
      head += std::string(24 - head.size(), ' ');
    else
      head += "\n" + std::string(24, ' ');
    text += head + indented + "\n";
  }
  text +=
      "\nExit status: 0 after a session was served, 1 when the line, the trace or the report could not be\n"
      "set up, 2 for a bad command line, 3 when no PC connected within the time limit.\n";
  return text;
}

}  // namespace modem_sim
