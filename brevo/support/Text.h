#pragma once
// Console and formatted text. Each call formats into one 256-character buffer (longer text is cut
// after 255 characters) and writes it as a block.

#include "brevo/support/Stream.h"

// The two console streams: standard output and standard error unless redirected.
Stream* StandardOutput();
Stream* StandardError();

// Test hook: sends console text to other streams; null restores the standard stream.
void RedirectConsole(Stream* output, Stream* error);

// The most characters one formatted call writes; longer text is cut there.
constexpr int formattedTextLength = 255;

// Formats into `buffer` of `size` characters, the terminating zero included; longer text is cut.
void FormatText(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

void FilePrintf(Stream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// FilePrintf to standard output.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Printf("%s%ld%s", text, number, end) to the byte, cut after 255 characters as well, without the
// formatting machinery: for a progress line printed once per part of a mesh, which may have tens
// of thousands.
void PrintNumbered(const char* text, long number, const char* end);

// The text and a line feed, to `stream` or to standard output.
void PutLine(Stream* stream, const char* text);
void PutLine(const char* text);
