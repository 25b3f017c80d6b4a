#pragma once
// Text built in memory before its length is known (the JSON of a binary glTF file). A failed
// growth is kept: the text is then incomplete and `failed` says so.

#include <cstdint>

class TextBuffer {
public:
    TextBuffer() = default;
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    ~TextBuffer();

    void Byte(std::uint32_t value);  // low 8 bits
    void Text(const char* text);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    char* bytes = nullptr;
    std::int32_t length = 0;
    bool failed = false;

private:
    bool Reserve(std::int32_t more);
    std::int32_t capacity = 0;
};
