#pragma once
// File and byte-order routines over the standard buffered streams. Files are big-endian and read or
// written one byte at a time; failures are plain values (null, 0, -1).

#include <cstdint>
#include <cstdio>

using Stream = std::FILE;

// Null when the file cannot be opened. `mode` is a stdio mode text; object files use "rb"/"w+b".
// The stream moves data in large blocks, so a whole object takes a few dozen system calls.
Stream* OpenFile(const char* name, const char* mode);

// 0, or -1 on failure.
int CloseFile(Stream* stream);

// origin: 0 start, 1 current position, 2 end. 0, or -1 on failure.
int SeekFile(Stream* stream, std::int32_t offset, int origin);

// Bytes actually transferred (fewer at the end of the file).
std::int32_t ReadBlock(Stream* stream, void* buffer, std::int32_t n);
std::int32_t WriteBlock(Stream* stream, const void* buffer, std::int32_t n);

// The byte routines are inline: an object file is read and written a byte at a time. brevo is
// single-threaded, so they take the stream without locking it each time, which would be most of
// the cost of a one-byte read or write.

// 0 to 255, or -1 at the end of the file or on an error.
inline std::int32_t ReadByte(Stream* stream) {
    const int c = getc_unlocked(stream);
    return c == EOF ? -1 : c;
}

// Big-endian. Past the end of the file each missing byte reads as 0xFF; no error is reported.
inline std::uint16_t ReadWord(Stream* stream) {
    const std::uint32_t high = static_cast<std::uint32_t>(ReadByte(stream)) & 0xFFu;
    const std::uint32_t low = static_cast<std::uint32_t>(ReadByte(stream)) & 0xFFu;
    return static_cast<std::uint16_t>((high << 8) | low);
}

inline std::uint32_t ReadLong(Stream* stream) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | (static_cast<std::uint32_t>(ReadByte(stream)) & 0xFFu);
    }
    return value;
}

// The byte written (low 8 bits of value), or -1 on an error.
inline std::int32_t WriteByte(Stream* stream, std::int32_t value) {
    const int c = putc_unlocked(value & 0xFF, stream);
    return c == EOF ? -1 : c;
}

// Big-endian: most significant byte first.
inline void WriteWord(Stream* stream, std::uint32_t value) {
    WriteByte(stream, static_cast<std::int32_t>((value >> 8) & 0xFFu));
    WriteByte(stream, static_cast<std::int32_t>(value & 0xFFu));
}

inline void WriteLong(Stream* stream, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        WriteByte(stream, static_cast<std::int32_t>((value >> shift) & 0xFFu));
    }
}
