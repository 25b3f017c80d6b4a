#pragma once
// File and byte-order routines over the standard buffered streams. Files are big-endian and read or
// written one byte at a time; failures are plain values (null, 0, -1), with the system's reason in
// errno.

#include <cstdint>
#include <cstdio>

using Stream = std::FILE;

// Null when the file cannot be opened. `mode` is a stdio mode text; object files use "rb"/"w+b",
// and "w+xb" creates a file only where none exists.
// The stream moves data in large blocks, so a whole object takes a few dozen system calls.
Stream* OpenFile(const char* name, const char* mode);

// Opens `name` for binary writing and update, creating it where none exists and otherwise keeping
// what it holds, to be written over: the writer cuts it to what it wrote with CutFile at the end.
// Null when it cannot be opened. `created` tells whether the file is new, so that a failed
// conversion knows whether the file is its own to remove.
Stream* CreateFile(const char* name, bool& created);

// 0, or -1 on failure (a write of buffered bytes that failed included).
int CloseFile(Stream* stream);

// Writes out the buffered bytes: 0, or -1 on failure.
int FlushFile(Stream* stream);

// Writes out the buffered bytes, then `value` big-endian into the 4 bytes at `offset` from the
// start, without moving the stream: a size field patched where a seek back and forth would cost a
// flush, two moves and a read of the buffer again. 0, or -1 on failure.
int PatchLong(Stream* stream, std::int64_t offset, std::uint32_t value);

// Writes out the buffered bytes and, when the stream is a regular file longer than `length` bytes,
// cuts it there; other files are left as they are. 0, or -1 on failure.
int CutFile(Stream* stream, std::int64_t length);

// 0, or -1 when the file cannot be removed.
int RemoveFile(const char* name);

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

// Big-endian: most significant byte first. 0, or -1 when a byte could not be written.
inline std::int32_t WriteWord(Stream* stream, std::uint32_t value) {
    const std::int32_t high = WriteByte(stream, static_cast<std::int32_t>((value >> 8) & 0xFFu));
    const std::int32_t low = WriteByte(stream, static_cast<std::int32_t>(value & 0xFFu));
    return (high | low) < 0 ? -1 : 0;
}

inline std::int32_t WriteLong(Stream* stream, std::uint32_t value) {
    std::int32_t results = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        results |= WriteByte(stream, static_cast<std::int32_t>((value >> shift) & 0xFFu));
    }
    return results < 0 ? -1 : 0;
}
