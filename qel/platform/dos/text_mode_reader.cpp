#include "qel/platform/dos/text_mode_reader.h"

namespace {

const int16_t no_byte = -1;
const char end_of_file_mark = 0x1A;  // Ctrl-Z

int16_t next_raw(TextModeReader& reader) {
  if (reader.held_back != no_byte) {
    const int16_t byte = reader.held_back;
    reader.held_back = no_byte;
    return byte;
  }
  if (reader.ended) return no_byte;
  if (reader.position == reader.count) {
    const int16_t count = reader.source(reader.buffer, sizeof reader.buffer);
    if (count <= 0) {
      reader.ended = true;
      return no_byte;
    }
    reader.count = static_cast<uint16_t>(count);
    reader.position = 0;
  }
  const char byte = reader.buffer[reader.position++];
  if (byte == end_of_file_mark) {
    reader.ended = true;
    return no_byte;
  }
  return static_cast<uint8_t>(byte);
}

int16_t next_text(TextModeReader& reader) {
  const int16_t byte = next_raw(reader);
  if (byte != '\r') return byte;
  const int16_t following = next_raw(reader);
  if (following == '\n') return '\n';
  reader.held_back = following;  // a lone carriage return stays what it is
  return byte;
}

}  // namespace

void text_mode_reader_start(TextModeReader& reader, RawBytesSource source) {
  reader.source = source;
  reader.position = 0;
  reader.count = 0;
  reader.held_back = no_byte;
  reader.ended = false;
}

bool text_mode_read_line(TextModeReader& reader, char* line, uint16_t size) {
  if (size == 0) return false;
  uint16_t length = 0;
  while (length + 1 < size) {
    const int16_t character = next_text(reader);
    if (character == no_byte) break;
    line[length++] = static_cast<char>(character);
    if (character == '\n') break;
  }
  line[length] = '\0';
  return length > 0;
}
