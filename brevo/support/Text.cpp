#include "brevo/support/Text.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <utility>

namespace {

Stream* redirectedOutput = nullptr;
Stream* redirectedError = nullptr;

void FormatInto(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    std::vsnprintf(buffer, size, format, arguments);
}

void WriteFormatted(Stream* stream, const char* format, std::va_list arguments) {
    char buffer[formattedTextLength + 1];
    FormatInto(buffer, sizeof buffer, format, arguments);
    WriteBlock(stream, buffer, static_cast<std::int32_t>(std::strlen(buffer)));
}

}  // namespace

Stream* StandardOutput() { return redirectedOutput != nullptr ? redirectedOutput : stdout; }

Stream* StandardError() { return redirectedError != nullptr ? redirectedError : stderr; }

void RedirectConsole(Stream* output, Stream* error) {
    redirectedOutput = output;
    redirectedError = error;
}

void FormatText(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    FormatInto(buffer, size, format, arguments);
    va_end(arguments);
}

void FilePrintf(Stream* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    WriteFormatted(stream, format, arguments);
    va_end(arguments);
}

void Printf(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    WriteFormatted(StandardOutput(), format, arguments);
    va_end(arguments);
}

void PrintNumbered(const char* text, long number, const char* end) {
    // The number's characters, written from the back: a sign and up to 20 digits.
    char numberText[24];
    char* first = numberText + sizeof numberText;
    // By magnitude as an unsigned number, so that the most negative long has one too.
    unsigned long magnitude =
        number < 0 ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0) {
        *--first = '-';
    }

    char buffer[formattedTextLength];
    std::size_t length = 0;
    for (const auto& [part, size] : {std::pair<const char*, std::size_t>{text, std::strlen(text)},
                                     {first, static_cast<std::size_t>(numberText + sizeof numberText - first)},
                                     {end, std::strlen(end)}}) {
        const std::size_t kept = std::min(size, sizeof buffer - length);
        std::memcpy(buffer + length, part, kept);
        length += kept;
    }
    WriteBlock(StandardOutput(), buffer, static_cast<std::int32_t>(length));
}

void PutLine(Stream* stream, const char* text) { FilePrintf(stream, "%s\n", text); }

void PutLine(const char* text) { PutLine(StandardOutput(), text); }
