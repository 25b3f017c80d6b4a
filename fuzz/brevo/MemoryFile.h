#pragma once
// A file that lives only in memory (a Linux memfd) and has a path while it lives, so code that
// opens files by name can run a whole conversion without touching the disk.

#include <string>

class MemoryFile {
public:
    MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile();

    // A name that opens this file, for reading or for writing with truncation.
    const char* Path() const { return path; }
    // Makes `bytes` the whole content.
    void Replace(const std::string& bytes);
    std::string Contents() const;

private:
    int descriptor;
    char path[40];
};
