// Builds small raw-byte record streams for the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace modem_sim_test {

// Calls chain because each adds a record and returns the builder. Nothing checks that the records
// make sense together, which lets tests build faulty streams.
class ImageBuilder {
 public:
  // Lays out length, offset with the high byte first, type, data and checksum. The length is cut
  // to one byte, so data must not exceed 255 bytes.
  ImageBuilder& record(uint8_t type, uint16_t offset, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(offset >> 8),
                                  static_cast<uint8_t>(offset), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (uint8_t byte : bytes) sum = static_cast<uint8_t>(sum + byte);
    // The checksum brings the sum of the record to zero modulo 256: the end record is 00 00 00 01
    // FF.
    bytes.push_back(static_cast<uint8_t>(-sum));
    image_.insert(image_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  ImageBuilder& segment(uint16_t paragraph) {
    return record(0x02, 0, {static_cast<uint8_t>(paragraph >> 8), static_cast<uint8_t>(paragraph)});
  }
  ImageBuilder& data(uint16_t offset, const std::vector<uint8_t>& bytes) { return record(0x00, offset, bytes); }
  ImageBuilder& start(uint16_t segment, uint16_t offset) {
    return record(0x03, 0,
                  {static_cast<uint8_t>(segment >> 8), static_cast<uint8_t>(segment), static_cast<uint8_t>(offset >> 8),
                   static_cast<uint8_t>(offset)});
  }
  ImageBuilder& end() { return record(0x01, 0, {}); }
  // Data records of 16 bytes covering `count` bytes of a counting pattern from `offset` on.
  ImageBuilder& pattern(uint16_t offset, uint32_t count) {
    for (uint32_t done = 0; done < count; done += 16) {
      std::vector<uint8_t> bytes;
      // The value depends on the position in the pattern, not on the offset: byte 39 is 276 modulo
      // 256, or 20.
      for (uint32_t i = done; i < count && i < done + 16; ++i) bytes.push_back(static_cast<uint8_t>(i * 7 + 3));
      data(static_cast<uint16_t>(offset + done), bytes);
    }
    return *this;
  }

  std::vector<uint8_t> bytes() const { return image_; }

 private:
  std::vector<uint8_t> image_;
};

// A well-formed image: one segment, `count` pattern bytes, start address, end of file.
inline std::vector<uint8_t> small_image(uint16_t paragraph, uint32_t count) {
  // For 40 bytes this gives 7 + 21 + 21 + 13 + 9 + 5 = 76 bytes in the stream.
  return ImageBuilder().segment(paragraph).pattern(0, count).start(paragraph, 0).end().bytes();
}

}  // namespace modem_sim_test
