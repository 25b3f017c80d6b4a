#include "brevo/support/Stream.h"

#include "brevo/support/SystemError.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The standard streams' own buffers (4 KiB) make an object file cost hundreds of system calls. A
// file opened here gets a larger buffer of its own from a few kept for the run, so no allocation
// is involved and none can fail: brevo has one object file open at a time, tests a few. Without a
// free one, the stream keeps its standard buffer: the same bytes either way.
constexpr std::size_t fileBufferBytes = 64 * 1024;
constexpr int fileBufferCount = 4;

char fileBuffers[fileBufferCount][fileBufferBytes];
Stream* fileBufferUsers[fileBufferCount];  // the stream each buffer serves; null when free

void GiveLargeBuffer(Stream* stream) {
    for (int i = 0; i < fileBufferCount; ++i) {
        if (fileBufferUsers[i] == nullptr) {
            if (std::setvbuf(stream, fileBuffers[i], _IOFBF, fileBufferBytes) == 0) {
                fileBufferUsers[i] = stream;
            }
            return;
        }
    }
}

// The buffer of these that serves `stream`, or -1.
int BufferOf(const Stream* stream) {
    for (int i = 0; i < fileBufferCount; ++i) {
        if (stream != nullptr && fileBufferUsers[i] == stream) {
            return i;
        }
    }
    return -1;
}

}  // namespace

Stream* OpenFile(const char* name, const char* mode) {
    Stream* stream = std::fopen(name, mode);
    if (stream != nullptr) {
        GiveLargeBuffer(stream);
    }
    return stream;
}

Stream* CreateFile(const char* name, bool& created) {
    // Exclusive first: only a failure to create tells that the file was there before. A file that
    // is there is written over and cut to length at the end, not emptied first: emptying makes the
    // file system free its blocks at once and write the new ones out when it is closed, which
    // costs a small conversion a sixth of its time.
    ClearSystemError();
    Stream* stream = OpenFile(name, "w+xb");
    created = stream != nullptr;
    if (stream == nullptr && IsAlreadyThere(LastSystemError())) {
        stream = OpenFile(name, "r+b");
    }
    return stream;
}

int CloseFile(Stream* stream) {
    // Found before closing: the buffer serves the stream until fclose has flushed it.
    const int buffer = BufferOf(stream);
    const int closed = std::fclose(stream) == 0 ? 0 : -1;
    if (buffer >= 0) {
        fileBufferUsers[buffer] = nullptr;
    }
    return closed;
}

int FlushFile(Stream* stream) { return std::fflush(stream) == 0 ? 0 : -1; }

int PatchLong(Stream* stream, std::int64_t offset, std::uint32_t value) {
    if (std::fflush(stream) != 0) {
        return -1;
    }
    const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    return pwrite(fileno(stream), bytes, sizeof bytes, static_cast<off_t>(offset)) == static_cast<ssize_t>(sizeof bytes)
               ? 0
               : -1;
}

int CutFile(Stream* stream, std::int64_t length) {
    if (std::fflush(stream) != 0) {
        return -1;
    }
    const int descriptor = fileno(stream);
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return -1;
    }
    if (!S_ISREG(status.st_mode) || status.st_size <= length) {
        return 0;
    }
    return ftruncate(descriptor, static_cast<off_t>(length)) == 0 ? 0 : -1;
}

int RemoveFile(const char* name) { return std::remove(name) == 0 ? 0 : -1; }

int SeekFile(Stream* stream, std::int32_t offset, int origin) {
    static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) {
        return -1;
    }
    return std::fseek(stream, offset, origins[origin]) == 0 ? 0 : -1;
}

std::int32_t ReadBlock(Stream* stream, void* buffer, std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(std::fread(buffer, 1, static_cast<std::size_t>(n), stream));
}

std::int32_t WriteBlock(Stream* stream, const void* buffer, std::int32_t n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(std::fwrite(buffer, 1, static_cast<std::size_t>(n), stream));
}
