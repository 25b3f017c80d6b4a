#pragma once
// Big-endian fields taken from an IffFile a block at a time: a list of thousands of records costs a
// read call per few kilobytes instead of a call per byte. It takes exactly the `bytes` it is given
// from the file, and the fields it hands out are those the file's own reads would give, a missing
// byte past the end of the file reading as 0xFF; the chunk's count falls by as much.

#include "brevo/imagine/IffFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

class IffBlockReader {
public:
    IffBlockReader(IffFile& file, std::int64_t bytes) : file(file), left(bytes) {}
    IffBlockReader(const IffBlockReader&) = delete;
    IffBlockReader& operator=(const IffBlockReader&) = delete;

    std::uint32_t ReadWord() {  // 0 to 65535
        const unsigned char* at = Take(2);
        return (std::uint32_t{at[0]} << 8) | at[1];
    }
    std::uint32_t ReadLong() {
        const unsigned char* at = Take(4);
        return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
    }
    // A FRACT, as IffFile::ReadFract computes it.
    float ReadFract() { return IffFile::FractValue(static_cast<std::int32_t>(ReadLong())); }

private:
    // The next n bytes (n at most 4, and never more than were given in all).
    const unsigned char* Take(std::int32_t n) {
        if (used + n > filled) {
            Refill();
        }
        const unsigned char* at = bytes + used;
        used += n;
        return at;
    }
    // Keeps what is left of the block and reads on behind it; what the file does not have reads 0xFF.
    void Refill() {
        const std::int32_t kept = filled - used;
        std::memmove(bytes, bytes + used, static_cast<std::size_t>(kept));
        const std::int32_t wanted = static_cast<std::int32_t>(std::min<std::int64_t>(left, blockBytes - kept));
        const std::int32_t got = std::max(file.ReadBlock(bytes + kept, wanted), 0);
        std::memset(bytes + kept + got, 0xFF, static_cast<std::size_t>(wanted - got));
        left -= wanted;
        filled = kept + wanted;
        used = 0;
    }

    static constexpr std::int32_t blockBytes = 4096;
    IffFile& file;
    std::int64_t left;  // bytes given and not yet read from the file
    unsigned char bytes[blockBytes];
    std::int32_t filled = 0;
    std::int32_t used = 0;
};
