/*
 * Keeps a file's bytes in a memfd and names it through /proc/self/fd, a name that leads to it only
 * while the descriptor stays open. Positioned reads and writes leave the descriptor's own offset
 * alone.
 */
#include "fuzz/brevo/MemoryFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

MemoryFile::MemoryFile() : descriptor(memfd_create("brevo", 0)) {
    if (descriptor < 0) {
        std::perror("memfd_create");
        std::abort();
    }
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
}

MemoryFile::~MemoryFile() { close(descriptor); }

void MemoryFile::Replace(const std::string& bytes) {
    // Without this, replacing ten bytes by four would leave six old ones behind.
    if (ftruncate(descriptor, 0) != 0) {
        std::abort();
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            pwrite(descriptor, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
        if (n <= 0) {
            std::abort();
        }
        written += static_cast<std::size_t>(n);
    }
}

std::string MemoryFile::Contents() const {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // The length gathered so far is also the next offset.
        const ssize_t n = pread(descriptor, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (n <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}
