// Intel HEX text and its raw-byte form: each record's fields as binary bytes, with no colon and no
// line end, records one after another.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

enum RecordType : uint8_t {
  RECORD_DATA = 0x00,
  RECORD_END_OF_FILE = 0x01,
  RECORD_EXTENDED_SEGMENT_ADDRESS = 0x02,
  RECORD_START_SEGMENT_ADDRESS = 0x03,
};

// One record as a text line, with its checksum, without a line end.
std::string intel_hex_line(RecordType type, uint16_t offset, const std::vector<uint8_t>& data);

// Checks every record of an Intel HEX text and appends the raw form of each to `raw`. Returns an
// empty text on success, otherwise one message naming the file (`name`) and the line.
std::string convert_intel_hex(const std::string& text, const std::string& name, std::vector<uint8_t>& raw);
