/*
 * Sends the console streams to two unnamed temporary files and reads them back on request.
 */
#include "brevo/testing/ConsoleCapture.h"

#include "brevo/support/Text.h"

#include <cstdio>

namespace {

// Takes the position after the flush as the length, then returns to the end so that later printing
// is appended.
std::string Contents(Stream* stream) {
    std::fflush(stream);
    const long end = std::ftell(stream);
    std::string text(static_cast<std::size_t>(end), '\0');
    std::rewind(stream);
    const std::size_t got = std::fread(text.data(), 1, text.size(), stream);
    text.resize(got);
    std::fseek(stream, 0, SEEK_END);
    return text;
}

}  // namespace

ConsoleCapture::ConsoleCapture() : output(std::tmpfile()), error(std::tmpfile()) { RedirectConsole(output, error); }

ConsoleCapture::~ConsoleCapture() {
    // Redirection ends before the files are closed.
    RedirectConsole(nullptr, nullptr);
    std::fclose(output);
    std::fclose(error);
}

std::string ConsoleCapture::Output() const { return Contents(output); }

std::string ConsoleCapture::Error() const { return Contents(error); }
