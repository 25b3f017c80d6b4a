/*
 * Measures the line before printing and cuts the middle out of a name that would overrun
 * formattedTextLength.
 */
#include "brevo/program/FileErrorLine.h"

#include "brevo/support/Text.h"

#include <cstring>

void PrintFileError(const char* name, const char* reason) {
    static const char ellipsis[] = "...";
    const std::size_t others = std::strlen("Error: ") + std::strlen(": ") + std::strlen(reason) + std::strlen("\n");
    const std::size_t nameLength = std::strlen(name);
    const std::size_t limit = formattedTextLength;
    if (others + nameLength <= limit) {
        FilePrintf(StandardError(), "Error: %s: %s\n", name, reason);
        return;
    }
    // With a limit of 255 and a 25-character reason, others is 35 and kept 217: 108 characters of
    // head and 109 of tail. A reason that fills the line leaves 0.
    const std::size_t kept = others + std::strlen(ellipsis) < limit ? limit - others - std::strlen(ellipsis) : 0;
    const std::size_t head = kept / 2;
    const std::size_t tail = kept - head;
    FilePrintf(StandardError(), "Error: %.*s%s%s: %s\n", static_cast<int>(head), name, ellipsis,
               name + nameLength - tail, reason);
}
