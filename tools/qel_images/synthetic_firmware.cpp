#include "tools/qel_images/synthetic_firmware.h"

#include <stdint.h>

#include <vector>

#include "tools/qel_images/intel_hex.h"

namespace {

// xorshift32: the same bytes on every machine, from the seed "VELM".
class ByteSource {
 public:
  uint8_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<uint8_t>(state_ >> 24);
  }

 private:
  uint32_t state_ = 0x56454C4D;
};

// One address block: an extended segment address record, then data records back to back.
struct Block {
  uint16_t paragraph;
  std::vector<uint8_t> record_lengths;
};

const std::string line_end = "\r\n";

std::string segment_record(uint16_t paragraph) {
  return intel_hex_line(RECORD_EXTENDED_SEGMENT_ADDRESS, 0,
                        {static_cast<uint8_t>(paragraph >> 8), static_cast<uint8_t>(paragraph)}) +
         line_end;
}

std::string firmware_hex(const std::vector<Block>& blocks, uint16_t start_segment, uint16_t start_offset,
                         ByteSource& bytes) {
  std::string text;
  for (const Block& block : blocks) {
    text += segment_record(block.paragraph);
    uint16_t offset = 0;
    for (uint8_t length : block.record_lengths) {
      std::vector<uint8_t> data(length);
      for (uint8_t& byte : data) byte = bytes.next();
      text += intel_hex_line(RECORD_DATA, offset, data) + line_end;
      offset = static_cast<uint16_t>(offset + length);
    }
  }
  text += intel_hex_line(RECORD_START_SEGMENT_ADDRESS, 0,
                         {static_cast<uint8_t>(start_segment >> 8), static_cast<uint8_t>(start_segment),
                          static_cast<uint8_t>(start_offset >> 8), static_cast<uint8_t>(start_offset)}) +
          line_end;
  text += intel_hex_line(RECORD_END_OF_FILE, 0, {}) + line_end;
  return text;
}

std::vector<uint8_t> full_records(size_t count) { return std::vector<uint8_t>(count, 16); }

}  // namespace

std::string synthetic_loader_hex() {
  std::vector<Block> blocks;
  for (uint16_t block = 0; block < 4; ++block) {
    blocks.push_back({static_cast<uint16_t>(0x2000 + block * 0x100), full_records(73)});
  }
  blocks.back().record_lengths.push_back(8);
  ByteSource bytes;
  return firmware_hex(blocks, 0x2000, 0x0000, bytes);
}

std::string synthetic_modem_code_hex() {
  // 15360 full records over 17 blocks (nine of 904, eight of 903); the first twelve blocks end in a
  // short record, 98 bytes in all.
  const uint8_t short_records[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32};
  std::vector<Block> blocks;
  for (uint16_t block = 0; block < 17; ++block) {
    blocks.push_back({static_cast<uint16_t>(0x4000 + block * 0x400), full_records(block < 9 ? 904 : 903)});
    if (block < 12) blocks.back().record_lengths.push_back(short_records[block]);
  }
  ByteSource bytes;
  for (int skip = 0; skip < 4096; ++skip) bytes.next();  // not the loader's bytes
  return firmware_hex(blocks, 0x4000, 0x0100, bytes);
}

std::string small_synthetic_loader_hex() {
  std::vector<Block> blocks = {{0x2000, full_records(3)}};
  blocks.back().record_lengths.push_back(8);
  ByteSource bytes;
  return firmware_hex(blocks, 0x2000, 0x0000, bytes);
}

std::string small_synthetic_modem_code_hex() {
  std::vector<Block> blocks = {{0x4000, full_records(7)}, {0x4400, full_records(5)}};
  blocks.front().record_lengths.push_back(15);
  ByteSource bytes;
  for (int skip = 0; skip < 4096; ++skip) bytes.next();
  return firmware_hex(blocks, 0x4000, 0x0100, bytes);
}
