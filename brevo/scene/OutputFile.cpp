/*
 * Writes one output file through a stream and remembers the first error, so callers need no test
 * after each write. Numbers and text funnel into Bytes, which counts what it hands over; Finish
 * cuts the file to that count. Create comes first, then the writes, then Finish, with Discard to
 * drop a failed file.
 */
#include "brevo/scene/OutputFile.h"

#include "brevo/support/Single.h"
#include "brevo/support/SystemError.h"
#include "brevo/support/Text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

OutputFile::~OutputFile() {
    if (file != nullptr) {
        CloseFile(file);
    }
}

bool OutputFile::Create(const char* outputName) {
    name = outputName;
    written = 0;
    file = CreateFile(outputName, created);
    if (file == nullptr) {
        error = LastSystemError() != 0 ? LastSystemError() : ShortWriteError();
        return false;
    }
    return true;
}

void OutputFile::Check(bool succeeded) {
    if (!succeeded && error == 0) {
        // A failure without a system error number still gets a nonzero code, since Finish takes 0
        // as success.
        error = LastSystemError() != 0 ? LastSystemError() : ShortWriteError();
    }
}

void OutputFile::Bytes(const void* data, std::int32_t n) {
    Check(WriteBlock(file, data, n) == n);
    written += n;
}

void OutputFile::Byte(std::uint32_t value) {
    Check(WriteByte(file, static_cast<std::int32_t>(value & 0xFFu)) >= 0);
    written += 1;
}

void OutputFile::Word(std::uint32_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    Bytes(bytes, 2);
}

void OutputFile::Long(std::uint32_t value) {
    // Shifts fix the byte order whatever the host's: 0x11223344 goes out as 44 33 22 11.
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    Bytes(bytes, 4);
}

void OutputFile::Float(float value) { Long(SingleBits(value)); }

void OutputFile::Text(const char* text) { Bytes(text, static_cast<std::int32_t>(std::strlen(text))); }

void OutputFile::Format(const char* format, ...) {
    char buffer[formattedTextLength + 1];
    std::va_list arguments;
    va_start(arguments, format);
    // Text beyond formattedTextLength characters is cut here without an error.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    Text(buffer);
}

bool OutputFile::Finish() {
    // Whatever an older file held behind what was written goes (CutFile writes out the buffer).
    Check(CutFile(file, written) == 0);
    Check(CloseFile(file) == 0);
    // Cleared even when the close failed, so neither Discard nor the destructor closes the stream
    // again.
    file = nullptr;
    return error == 0;
}

void OutputFile::Discard() {
    if (file != nullptr) {
        CloseFile(file);
        file = nullptr;
    }
    if (created) {
        // A file that existed before Create stays, though its contents may already be overwritten.
        RemoveFile(name);
        created = false;
    }
}
