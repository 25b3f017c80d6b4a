#include "tools/qel_images/intel_hex.h"

#include <cstdio>

namespace {

int hex_value(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  return -1;
}

std::string hex_byte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// The checks of one line; empty when the record is sound.
std::string check_record(const std::string& line, std::vector<uint8_t>& bytes) {
  if (line.empty() || line[0] != ':') return "record does not begin with ':'";
  const size_t digits = line.size() - 1;
  for (size_t i = 1; i < line.size(); ++i) {
    if (hex_value(line[i]) < 0) return "'" + line.substr(i, 1) + "' is not a hexadecimal digit";
  }
  if (digits % 2 != 0) return "odd number of hexadecimal digits";
  for (size_t i = 1; i < line.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(hex_value(line[i]) * 16 + hex_value(line[i + 1])));
  }
  if (bytes.size() < 5) return "record too short";
  const size_t length = bytes[0];
  if (bytes.size() != length + 5) {
    return "length byte says " + std::to_string(length) + " data bytes, the record has " +
           std::to_string(bytes.size() - 5);
  }
  unsigned sum = 0;
  for (uint8_t byte : bytes) sum += byte;
  if (sum % 256 != 0) {
    const unsigned expected = (256 - (sum - bytes.back()) % 256) % 256;
    return "checksum " + hex_byte(bytes.back()) + ", expected " + hex_byte(expected);
  }
  const uint8_t type = bytes[3];
  const bool offset_zero = bytes[1] == 0 && bytes[2] == 0;
  switch (type) {
    case RECORD_DATA: return "";
    case RECORD_END_OF_FILE: return length == 0 ? "" : "end-of-file record with data";
    case RECORD_EXTENDED_SEGMENT_ADDRESS:
      return length == 2 && offset_zero ? "" : "extended segment address record needs 2 data bytes at offset 0";
    case RECORD_START_SEGMENT_ADDRESS: return length == 4 ? "" : "start segment address record needs 4 data bytes";
    default: return "record type " + hex_byte(type) + " is not one the boot monitor reads (00 to 03)";
  }
}

}  // namespace

std::string intel_hex_line(RecordType type, uint16_t offset, const std::vector<uint8_t>& data) {
  std::string line = ":";
  unsigned sum = 0;
  auto add = [&](uint8_t byte) {
    line += hex_byte(byte);
    sum += byte;
  };
  add(static_cast<uint8_t>(data.size()));
  add(static_cast<uint8_t>(offset >> 8));
  add(static_cast<uint8_t>(offset));
  add(type);
  for (uint8_t byte : data) add(byte);
  line += hex_byte(static_cast<uint8_t>(-sum));
  return line;
}

std::string convert_intel_hex(const std::string& text, const std::string& name, std::vector<uint8_t>& raw) {
  size_t line_number = 0;
  bool ended = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = name + ":" + std::to_string(line_number) + ": ";
    if (ended) {
      if (!line.empty()) return where + "text after the end-of-file record";
      continue;
    }
    std::vector<uint8_t> bytes;
    const std::string fault = check_record(line, bytes);
    if (!fault.empty()) return where + fault;
    raw.insert(raw.end(), bytes.begin(), bytes.end());
    ended = bytes[3] == RECORD_END_OF_FILE;
  }
  if (!ended) return name + ":" + std::to_string(line_number) + ": no end-of-file record";
  return "";
}
