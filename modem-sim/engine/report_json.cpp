#include "modem-sim/engine/report_json.h"

#include <cstdio>

namespace modem_sim {
namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string hex_bytes(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

std::string string_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + quoted(texts[i]);
  return out + "]";
}

std::string stage_json(const StageReport& s) {
  std::string out = "{";
  out += "\"stage\": " + std::to_string(s.stage);
  out += ", \"bit_rate\": " + std::to_string(s.bit_rate);
  out += ", \"probe_rate\": " + std::to_string(s.probe_rate);
  out += ", \"command\": [" + std::to_string(s.stage_byte) + ", " + std::to_string(s.letter) + ", " +
         std::to_string(s.guard) + "]";
  out += std::string(", \"accepted\": ") + (s.accepted ? "true" : "false");
  out += ", \"records\": {\"data\": " + std::to_string(s.records[0]) +
         ", \"end_of_file\": " + std::to_string(s.records[1]) +
         ", \"extended_segment_address\": " + std::to_string(s.records[2]) +
         ", \"start_segment_address\": " + std::to_string(s.records[3]) + "}";
  out += ", \"bytes\": " + std::to_string(s.bytes);
  out += ", \"checksum_errors\": " + std::to_string(s.checksum_errors);
  out += ", \"malformed_records\": " + std::to_string(s.malformed_records);
  out += ", \"xoff_sent\": " + std::to_string(s.xoff_sent);
  out += ", \"bytes_while_xoff\": " + std::to_string(s.bytes_while_xoff);
  out += ", \"overruns\": " + std::to_string(s.overruns);
  out += ", \"rate_errors\": " + std::to_string(s.rate_errors);
  out += ", \"crc\": " + std::to_string(s.crc);
  out += ", \"final_report\": " + std::to_string(s.final_report);
  out += ", \"flash\": [";
  const std::vector<FlashExtent> extents = s.flash.extents();
  for (std::size_t i = 0; i < extents.size(); ++i) {
    out += (i ? ", " : "");
    out +=
        "{\"address\": " + std::to_string(extents[i].address) + ", \"data\": \"" + hex_bytes(extents[i].bytes) + "\"}";
  }
  return out + "]}";
}

}  // namespace

std::string report_json(const Report& report) {
  std::string out = "{\n";
  out += "  \"bit_rate\": " + std::to_string(report.bit_rate) + ",\n";
  out += std::string("  \"refused\": ") + (report.refused ? "true" : "false") + ",\n";
  out += "  \"stages\": [";
  for (std::size_t i = 0; i < report.stages.size(); ++i)
    out += (i ? ",\n    " : "\n    ") + stage_json(report.stages[i]);
  out += "\n  ],\n";
  out += "  \"command_lines\": " + string_list(report.command_lines) + ",\n";
  out += "  \"violations\": " + string_list(report.violations) + "\n";
  return out + "}\n";
}

}  // namespace modem_sim
