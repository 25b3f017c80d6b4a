#pragma once
// Big-endian fields collected and handed to an IffFile a block at a time: a chunk of thousands of
// records costs a write call per few kilobytes instead of a checked call per byte. The bytes, and
// the chunk's count, are the same as written field by field; failures are the file's, as ever.

#include "brevo/imagine/IffFile.h"
#include "brevo/support/Single.h"

#include <cstdint>

class IffBlock {
public:
    explicit IffBlock(IffFile& file) : file(file) {}
    IffBlock(const IffBlock&) = delete;
    IffBlock& operator=(const IffBlock&) = delete;
    ~IffBlock() { Flush(); }

    void WriteWord(std::uint32_t value) {  // low 16 bits
        unsigned char* at = Take(2);
        at[0] = Byte(value >> 8);
        at[1] = Byte(value);
    }
    void WriteLong(std::uint32_t value) {
        unsigned char* at = Take(4);
        at[0] = Byte(value >> 24);
        at[1] = Byte(value >> 16);
        at[2] = Byte(value >> 8);
        at[3] = Byte(value);
    }
    void WriteFloat(float value) { WriteLong(SingleBits(value)); }  // its IEEE 754 bits

    // Hands what is collected to the file.
    void Flush() {
        if (used > 0) {
            file.WriteBlock(bytes, used);
            used = 0;
        }
    }

private:
    // The next n bytes of the block, handing the block to the file first if they do not fit. The
    // bytes are stored through the pointer taken once, so that the compiler may join them.
    unsigned char* Take(std::int32_t n) {
        if (used + n > blockBytes) {
            Flush();
        }
        unsigned char* at = bytes + used;
        used += n;
        return at;
    }
    static unsigned char Byte(std::uint32_t value) { return static_cast<unsigned char>(value & 0xFFu); }

    static constexpr std::int32_t blockBytes = 4096;
    IffFile& file;
    unsigned char bytes[blockBytes];
    std::int32_t used = 0;
};
