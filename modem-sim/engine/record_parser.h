// Reads raw-byte Intel HEX records one byte at a time, as they come off the line.
#pragma once

#include <cstdint>

namespace modem_sim {

enum RecordType : uint8_t {
  kDataRecord = 0x00,
  kEndOfFileRecord = 0x01,
  kExtendedSegmentAddressRecord = 0x02,
  kStartSegmentAddressRecord = 0x03,
};

struct Record {
  uint8_t length = 0;
  uint16_t offset = 0;
  uint8_t type = 0;
  uint8_t data[255] = {};
};

class RecordParser {
 public:
  enum class Result {
    kNeedMore,     // the record is not complete yet
    kComplete,     // record() holds a whole, well-formed record
    kBadChecksum,  // the record's bytes do not add up to 0
    kMalformed,    // unknown type, or a length or offset that the type does not allow
  };

  Result feed(uint8_t byte);
  const Record& record() const { return record_; }

 private:
  Result check_header() const;

  Record record_;
  int position_ = 0;  // bytes of the current record taken so far
  uint8_t sum_ = 0;
};

}  // namespace modem_sim
