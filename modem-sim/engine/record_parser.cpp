#include "modem-sim/engine/record_parser.h"

namespace modem_sim {

RecordParser::Result RecordParser::feed(uint8_t byte) {
  sum_ = static_cast<uint8_t>(sum_ + byte);
  const int data_end = 4 + record_.length;
  Result result = Result::kNeedMore;
  if (position_ == 0) {
    record_.length = byte;
  } else if (position_ == 1) {
    record_.offset = static_cast<uint16_t>(byte << 8);
  } else if (position_ == 2) {
    record_.offset = static_cast<uint16_t>(record_.offset | byte);
  } else if (position_ == 3) {
    record_.type = byte;
    result = check_header();
  } else if (position_ < data_end) {
    record_.data[position_ - 4] = byte;
  } else {
    result = sum_ == 0 ? Result::kComplete : Result::kBadChecksum;
  }
  ++position_;
  if (result != Result::kNeedMore) {
    position_ = 0;
    sum_ = 0;
  }
  return result;
}

// Rejected as soon as the header shows it, so a broken stream is reported without waiting for more.
RecordParser::Result RecordParser::check_header() const {
  switch (record_.type) {
    case kDataRecord: return Result::kNeedMore;
    case kEndOfFileRecord: return record_.length == 0 ? Result::kNeedMore : Result::kMalformed;
    case kExtendedSegmentAddressRecord:
      return record_.length == 2 && record_.offset == 0 ? Result::kNeedMore : Result::kMalformed;
    case kStartSegmentAddressRecord: return record_.length == 4 ? Result::kNeedMore : Result::kMalformed;
    default: return Result::kMalformed;
  }
}

}  // namespace modem_sim
