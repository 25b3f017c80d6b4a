#pragma once
// File and byte-order routines over the standard buffered streams. Files are big-endian and read or
// written one byte at a time; failures are plain values (null, 0, -1), with the system's reason in
// errno.

#include <cstdint>
#include <cstdio>

using Stream = std::FILE;

// Null when the file cannot be opened. `mode` is a stdio mode text; object files use "rb"/"w+b",
// and "w+xb" creates a file only where none exists.
Stream* OpenFile(const char* name, const char* mode);

// 0, or -1 on failure (a write of buffered bytes that failed included).
int CloseFile(Stream* stream);

// Writes out the buffered bytes: 0, or -1 on failure.
int FlushFile(Stream* stream);

// 0, or -1 when the file cannot be removed.
int RemoveFile(const char* name);

// origin: 0 start, 1 current position, 2 end. 0, or -1 on failure.
int SeekFile(Stream* stream, std::int32_t offset, int origin);

// Bytes actually transferred (fewer at the end of the file).
std::int32_t ReadBlock(Stream* stream, void* buffer, std::int32_t n);
std::int32_t WriteBlock(Stream* stream, const void* buffer, std::int32_t n);

// 0 to 255, or -1 at the end of the file or on an error.
std::int32_t ReadByte(Stream* stream);

// Big-endian. Past the end of the file each missing byte reads as 0xFF; no error is reported.
std::uint16_t ReadWord(Stream* stream);
std::uint32_t ReadLong(Stream* stream);

// The byte written (low 8 bits of value), or -1 on an error.
std::int32_t WriteByte(Stream* stream, std::int32_t value);

// Big-endian: most significant byte first. 0, or -1 when a byte could not be written.
std::int32_t WriteWord(Stream* stream, std::uint32_t value);
std::int32_t WriteLong(Stream* stream, std::uint32_t value);
