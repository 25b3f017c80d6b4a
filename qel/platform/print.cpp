#include "qel/platform/print.h"

#include <stdarg.h>
#include <stdint.h>

#include "qel/platform/standard_output.h"

namespace {

// Collects the formatted text and hands it to standard output in pieces, not byte by byte.
struct OutputBuffer {
  char bytes[64];
  uint16_t count;
};

void flush(OutputBuffer& buffer) {
  if (buffer.count != 0) standard_output_write(buffer.bytes, buffer.count);
  buffer.count = 0;
}

void put(OutputBuffer& buffer, char character) {
  if (buffer.count == sizeof buffer.bytes) flush(buffer);
  buffer.bytes[buffer.count++] = character;
}

void put_padding(OutputBuffer& buffer, char pad, int count) {
  for (; count > 0; --count) put(buffer, pad);
}

// A number in base 10 or 16, right-aligned in the given width.
void put_number(OutputBuffer& buffer, unsigned long magnitude, bool negative, unsigned base, int width, bool zero_pad) {
  const char digits[] = "0123456789ABCDEF";
  char reversed[24];
  int length = 0;
  do {
    reversed[length++] = digits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  const int used = length + (negative ? 1 : 0);
  if (zero_pad) {
    if (negative) put(buffer, '-');
    put_padding(buffer, '0', width - used);
  } else {
    put_padding(buffer, ' ', width - used);
    if (negative) put(buffer, '-');
  }
  while (length > 0) put(buffer, reversed[--length]);
}

void put_text(OutputBuffer& buffer, const char* text, int width) {
  int length = 0;
  while (text[length] != '\0') ++length;
  put_padding(buffer, ' ', width - length);
  for (int i = 0; i < length; ++i) put(buffer, text[i]);
}

}  // namespace

void print(const char* format, ...) {
  OutputBuffer buffer;
  buffer.count = 0;
  va_list arguments;
  va_start(arguments, format);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      put(buffer, *p);
      continue;
    }
    ++p;
    const bool zero_pad = *p == '0';
    if (zero_pad) ++p;
    int width = 0;
    for (; *p >= '0' && *p <= '9'; ++p) width = width * 10 + (*p - '0');
    const bool is_long = *p == 'l';
    if (is_long) ++p;
    if (*p == '\0') break;
    switch (*p) {
      case 'd': {
        const long value = is_long ? va_arg(arguments, long) : va_arg(arguments, int);
        // From the unsigned magnitude, so the most negative value needs no special case.
        const unsigned long magnitude = static_cast<unsigned long>(value);
        put_number(buffer, value < 0 ? 0ul - magnitude : magnitude, value < 0, 10, width, zero_pad);
        break;
      }
      case 'X':
        put_number(buffer, is_long ? va_arg(arguments, unsigned long) : va_arg(arguments, unsigned), false, 16, width,
                   zero_pad);
        break;
      case 's': put_text(buffer, va_arg(arguments, const char*), width); break;
      case 'c':
        put_padding(buffer, ' ', width - 1);
        put(buffer, static_cast<char>(va_arg(arguments, int)));
        break;
      case '%': put(buffer, '%'); break;
      default:
        // A conversion this program never uses: its letter is shown rather than an argument misread.
        put(buffer, '%');
        put(buffer, *p);
        break;
    }
  }
  va_end(arguments);
  flush(buffer);
}

void print_char(char character) { standard_output_write(&character, 1); }
