/*
 * Loads an expected image as raw record bytes, the form in which the simulated modem compares it
 * with the stream. The first character decides: a colon sends the whole text through the Intel HEX
 * conversion, anything else is copied unchanged. Errors come back as text in the result, with the
 * path put in front when the image came from a file.
 */
#include "modem-sim/engine/image_file.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace modem_sim {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ImageFile failure(const std::string& text) {
  ImageFile image;
  image.error = text;
  return image;
}

}  // namespace

ImageFile raw_records_from_hex_text(const std::string& text) {
  ImageFile image;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank lines are counted too, so that error messages give the line's place in the text.
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty()) continue;
    // A colon and pairs of digits make an odd size; the shortest record, without data, is a colon
    // and 5 bytes, 11 characters.
    if (line[0] != ':' || line.size() % 2 == 0 || line.size() < 11) {
      return failure("line " + std::to_string(number) + " is not an Intel HEX record");
    }
    std::vector<uint8_t> record;
    for (std::size_t i = 1; i < line.size(); i += 2) {
      const int high = hex_digit(line[i]);
      const int low = hex_digit(line[i + 1]);
      if (high < 0 || low < 0) return failure("line " + std::to_string(number) + " has a non-hexadecimal digit");
      record.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    uint8_t sum = 0;
    for (uint8_t byte : record) sum = static_cast<uint8_t>(sum + byte);
    // The 5 are length, two offset bytes, type and checksum. For ":00000001FF" the size is 5 + 0
    // and the sum 0x01 + 0xFF wraps to 0.
    if (record.size() != 5u + record[0] || sum != 0) {
      return failure("line " + std::to_string(number) + " has a wrong length or checksum");
    }
    image.bytes.insert(image.bytes.end(), record.begin(), record.end());
  }
  // Reached only when no line failed; a text without records is accepted as an empty image.
  image.ok = true;
  return image;
}

ImageFile read_image_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return failure("cannot open " + path);
  const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!content.empty() && content[0] == ':') {
    ImageFile image = raw_records_from_hex_text(content);
    if (!image.ok) image.error = path + ": " + image.error;
    return image;
  }
  ImageFile image;
  image.ok = true;
  image.bytes.assign(content.begin(), content.end());
  return image;
}

}  // namespace modem_sim
