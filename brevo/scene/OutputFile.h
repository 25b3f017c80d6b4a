#pragma once
// One file of a scene output, written front to back: bytes, little-endian numbers and text. The
// first failure of a write, flush or close is kept, so the writer checks once at the end.

#include "brevo/support/Heap.h"
#include "brevo/support/Stream.h"

#include <cstdint>

class OutputFile : public HeapObject {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Closes the file if it is still open.
    ~OutputFile();

    // Creates `name` (kept, not copied), or writes over the file that is there, which Finish cuts to
    // what was written; false when it cannot be opened, with the reason in `error`.
    bool Create(const char* name);

    void Bytes(const void* data, std::int32_t n);
    void Byte(std::uint32_t value);  // low 8 bits
    void Word(std::uint32_t value);  // low 16 bits, little-endian
    void Long(std::uint32_t value);  // little-endian
    void Float(float value);         // its IEEE 754 bits, little-endian
    void Text(const char* text);
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Writes out what is buffered and closes the file; false when anything failed since Create.
    bool Finish();
    // Closes the file if open and removes it when this run created it.
    void Discard();

    const char* name = nullptr;
    int error = 0;  // the system's error number of the first failure, or 0
    bool created = false;

private:
    void Check(bool succeeded);
    Stream* file = nullptr;
    std::int64_t written = 0;  // bytes handed to the file since Create
};
