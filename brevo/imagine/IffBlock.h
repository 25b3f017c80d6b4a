#pragma once
// Big-endian fields collected and handed to an IffFile a block at a time: a chunk of thousands of
// records costs a write call per few kilobytes instead of a checked call per byte. The bytes, and
// the chunk's count, are the same as written field by field; failures are the file's, as ever.

#include "IffFile.h"
#include "Single.h"

#include <cstdint>

class IffBlock {
public:
    explicit IffBlock(IffFile& file) : file(file) {}
    IffBlock(const IffBlock&) = delete;
    IffBlock& operator=(const IffBlock&) = delete;
    ~IffBlock() { Flush(); }

    void WriteWord(std::uint32_t value) {  // low 16 bits
        MakeRoom(2);
        Put(value >> 8);
        Put(value);
    }
    void WriteLong(std::uint32_t value) {
        MakeRoom(4);
        Put(value >> 24);
        Put(value >> 16);
        Put(value >> 8);
        Put(value);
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
    void MakeRoom(std::int32_t n) {
        if (used + n > blockBytes) {
            Flush();
        }
    }
    void Put(std::uint32_t value) { bytes[used++] = static_cast<unsigned char>(value & 0xFFu); }

    static constexpr std::int32_t blockBytes = 4096;
    IffFile& file;
    unsigned char bytes[blockBytes];
    std::int32_t used = 0;
};
