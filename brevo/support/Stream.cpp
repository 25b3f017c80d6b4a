#include "Stream.h"

Stream* OpenFile(const char* name, const char* mode) {
    return std::fopen(name, mode);
}

int CloseFile(Stream* stream) {
    return std::fclose(stream) == 0 ? 0 : -1;
}

int FlushFile(Stream* stream) {
    return std::fflush(stream) == 0 ? 0 : -1;
}

int RemoveFile(const char* name) {
    return std::remove(name) == 0 ? 0 : -1;
}

int SeekFile(Stream* stream, std::int32_t offset, int origin) {
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) {
        return -1;
    }
    return std::fseek(stream, offset, origins[origin]) == 0 ? 0 : -1;
}

std::int32_t ReadBlock(Stream* stream, void* buffer, std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(std::fread(buffer, 1, static_cast<std::size_t>(n), stream));
}

std::int32_t WriteBlock(Stream* stream, const void* buffer, std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(std::fwrite(buffer, 1, static_cast<std::size_t>(n), stream));
}

// brevo is single-threaded: the byte routines take the stream without locking it each time, which
// is most of the cost of a one-byte read or write.
std::int32_t ReadByte(Stream* stream) {
    const int c = getc_unlocked(stream);
    return c == EOF ? -1 : c;
}

std::uint16_t ReadWord(Stream* stream) {
    const std::uint32_t high = static_cast<std::uint32_t>(ReadByte(stream)) & 0xFFu;
    const std::uint32_t low = static_cast<std::uint32_t>(ReadByte(stream)) & 0xFFu;
    return static_cast<std::uint16_t>((high << 8) | low);
}

std::uint32_t ReadLong(Stream* stream) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | (static_cast<std::uint32_t>(ReadByte(stream)) & 0xFFu);
    }
    return value;
}

std::int32_t WriteByte(Stream* stream, std::int32_t value) {
    const int c = putc_unlocked(value & 0xFF, stream);
    return c == EOF ? -1 : c;
}

std::int32_t WriteWord(Stream* stream, std::uint32_t value) {
    const std::int32_t high = WriteByte(stream, static_cast<std::int32_t>((value >> 8) & 0xFFu));
    const std::int32_t low = WriteByte(stream, static_cast<std::int32_t>(value & 0xFFu));
    return (high | low) < 0 ? -1 : 0;
}

std::int32_t WriteLong(Stream* stream, std::uint32_t value) {
    std::int32_t results = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        results |= WriteByte(stream, static_cast<std::int32_t>((value >> shift) & 0xFFu));
    }
    return results < 0 ? -1 : 0;
}
