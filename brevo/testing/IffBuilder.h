#pragma once
// Builds IFF files in memory for tests, so every fixture is readable code. Chunks nest with
// Begin/End; End writes the true body size and the pad byte of an odd body. Sizes may be forced to
// lie, and the result can be cut short, to build hostile files.

#include "tests/support/scratch_directory.h"

#include <cstdint>
#include <string>
#include <vector>

class IffBuilder {
public:
    // Opens a chunk: its ID and a size placeholder.
    IffBuilder& Begin(const char* id);
    // "FORM" chunk whose body starts with the form type.
    IffBuilder& BeginForm(const char* formType);
    // Closes the innermost chunk with its true body size and a pad byte when the size is odd.
    IffBuilder& End();
    // Closes the innermost chunk but stores `size` in its size field, adding no pad byte.
    IffBuilder& EndWithSize(std::uint32_t size);

    IffBuilder& Id(const char* id);
    IffBuilder& U1(std::uint32_t value);
    IffBuilder& U2(std::uint32_t value);
    IffBuilder& U4(std::uint32_t value);
    // A 16.16 fixed-point number, rounded to the nearest step.
    IffBuilder& Fract(double value);
    IffBuilder& Vector(double x, double y, double z);
    IffBuilder& Text(const std::string& text);

    // The bytes so far; open chunks still carry their placeholder size.
    const std::string& Bytes() const { return bytes; }
    // Drops everything after the first `length` bytes.
    IffBuilder& Truncate(std::size_t length);

private:
    std::string bytes;
    std::vector<std::size_t> openSizeFields;
};

// Writes `bytes` to a fresh file that is removed when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& bytes = std::string());
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const char* Path() const { return path.c_str(); }
    // The file's current content.
    std::string Read() const;

private:
    ScratchDirectory directory;  // the file's own, removed with it
    std::string path;
};
