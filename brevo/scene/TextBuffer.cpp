/*
 * Byte and Text append through Reserve, which makes room first or has the whole append dropped;
 * Format goes through Text. Once a growth fails, every later append is dropped too. No terminating
 * zero is stored, so readers go by length.
 */
#include "brevo/scene/TextBuffer.h"

#include "brevo/support/Heap.h"
#include "brevo/support/Text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

TextBuffer::~TextBuffer() { HeapFree(bytes); }

bool TextBuffer::Reserve(std::int32_t more) {
    if (failed) {
        return false;
    }
    if (length + more <= capacity) {
        return true;
    }
    // Doubling in 64 bits cannot overflow before the INT32_MAX check: a capacity of 4096 holding
    // 4000 bytes and asked for 5000 more grows to 16384.
    std::int64_t grown = capacity == 0 ? 4096 : 2 * static_cast<std::int64_t>(capacity);
    while (grown < length + more) {
        grown *= 2;
    }
    char* block = grown > INT32_MAX ? nullptr : static_cast<char*>(HeapAllocate(static_cast<std::size_t>(grown)));
    if (block == nullptr) {
        failed = true;
        return false;
    }
    if (length > 0) {
        std::memcpy(block, bytes, static_cast<std::size_t>(length));
    }
    HeapFree(bytes);
    bytes = block;
    capacity = static_cast<std::int32_t>(grown);
    return true;
}

void TextBuffer::Byte(std::uint32_t value) {
    if (Reserve(1)) {
        bytes[length++] = static_cast<char>(value & 0xFFu);
    }
}

void TextBuffer::Text(const char* text) {
    const auto n = static_cast<std::int32_t>(std::strlen(text));
    if (Reserve(n)) {
        std::memcpy(bytes + length, text, static_cast<std::size_t>(n));
        length += n;
    }
}

void TextBuffer::Format(const char* format, ...) {
    char buffer[formattedTextLength + 1];
    std::va_list arguments;
    va_start(arguments, format);
    // Output longer than formattedTextLength is cut there, still terminated for Text.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    Text(buffer);
}
