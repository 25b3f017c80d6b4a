#pragma once
// Redirects brevo's console streams into temporary files while alive, for checking printed text.

#include "brevo/support/Stream.h"

#include <string>

class ConsoleCapture {
public:
    ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    ~ConsoleCapture();

    // Everything written to standard output / standard error since construction.
    std::string Output() const;
    std::string Error() const;

private:
    Stream* output;
    Stream* error;
};
