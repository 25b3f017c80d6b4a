#include "Text.h"

#include <cstdarg>
#include <cstring>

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

void PutLine(Stream* stream, const char* text) { FilePrintf(stream, "%s\n", text); }

void PutLine(const char* text) { PutLine(StandardOutput(), text); }
