#include "brevo/imagine/IffFile.h"

#include "brevo/support/Single.h"

#include "brevo/support/SystemError.h"

namespace {

constexpr std::int32_t formId = IffId("FORM");

}  // namespace

IffFile::~IffFile() { Close(); }

void IffFile::Fail(const char* message) {
    if (error == nullptr) {
        error = message;
    }
}

std::int64_t IffFile::ReadChunkSize() {
    // Unsigned: a size of 2^31 or more must not read as negative and so enlarge the parent.
    const std::int64_t size = static_cast<std::uint32_t>(ReadLong());
    return (size + 1) & ~static_cast<std::int64_t>(1);
}

std::int32_t IffFile::Open(const char* name) {
    Close();
    file = OpenFile(name, "rb");
    error = nullptr;
    level = 0;
    chunkBytes = 8;
    readPosition = 0;
    sizes.Clear();
    if (file == nullptr) {
        return 0;
    }
    if (ReadLong() != formId) {
        Close();
        return 0;
    }
    chunkBytes = IffSaturate(ReadChunkSize());
    chunkId = ReadLong();
    return chunkId;
}

std::int32_t IffFile::EnterChunk() {
    chunkId = ReadLong();
    const std::int64_t size = ReadChunkSize();
    Consume(size);
    if (!sizes.Push(chunkBytes)) {
        Fail("Out of memory");
    }
    chunkBytes = IffSaturate(size);
    ++level;
    return chunkId;
}

void IffFile::LeaveChunk() {
    if (chunkBytes > 0) {
        Skip(chunkBytes);
    }
    chunkBytes = sizes.Pop();
    --level;
}

// A read past the end of the file counts its bytes as consumed but leaves the stream at the end, so
// a move relative to the stream would land short of the chunk's end and read the same chunk again,
// as many times as the enclosing count allows (up to a billion). The move therefore starts from
// where reading has got to.
void IffFile::Skip(std::int32_t n) {
    // Nothing to move: the stream is where reading has got to, or at the end of the file short of
    // it, where every further byte is missing either way. Asking costs a system call.
    if (n == 0) {
        return;
    }
    readPosition += n;
    if (readPosition >= 0 && readPosition <= INT32_MAX) {
        SeekFile(file, static_cast<std::int32_t>(readPosition), 0);
    } else {
        // Beyond what the stream routines address: every byte there is missing.
        SeekFile(file, 0, 2);
    }
    Consume(n);
}

void IffFile::SkipRest() { Skip(chunkBytes); }

std::int32_t IffFile::ReadBlock(void* buffer, std::int32_t n) {
    Consume(n);
    readPosition += n;
    return ::ReadBlock(file, buffer, n);
}

float IffFile::ReadFract() { return FractValue(ReadLong()); }

void IffFile::Close() {
    if (file != nullptr) {
        CloseFile(file);
        file = nullptr;
    }
}

std::int32_t IffFile::Create(const char* name, std::int32_t formType) {
    Close();
    file = CreateFile(name, created);
    error = nullptr;
    writeError = 0;
    level = 0;
    chunkBytes = 0;
    writePosition = 0;
    sizes.Clear();
    if (file == nullptr) {
        return 0;
    }
    WriteLong(static_cast<std::uint32_t>(formId));
    WriteLong(0);
    chunkBytes = 0;
    WriteLong(static_cast<std::uint32_t>(formType));
    return 1;
}

void IffFile::BeginChunk(std::int32_t id) {
    Pad();
    WriteLong(static_cast<std::uint32_t>(id));
    WriteLong(0);
    if (!sizes.Push(chunkBytes)) {
        Fail("Out of memory");
    }
    chunkBytes = 0;
    ++level;
}

void IffFile::EndChunk() {
    Pad();
    const std::int32_t length = chunkBytes;
    CheckWrite(PatchLong(file, writePosition - length - 4, static_cast<std::uint32_t>(length)) == 0);
    chunkBytes = IffSaturate(static_cast<std::int64_t>(sizes.Pop()) + length);
    --level;
}

void IffFile::Pad() {
    if (chunkBytes % 2 != 0) {
        WriteByte(0);
    }
}

void IffFile::WriteFloat(float value) { WriteLong(SingleBits(value)); }

void IffFile::WriteBlock(const void* buffer, std::int32_t n) {
    CheckWrite(::WriteBlock(file, buffer, n) == (n > 0 ? n : 0));
    Produce(n > 0 ? n : 0);
}

void IffFile::Finish() {
    if (file == nullptr) {
        return;
    }
    Pad();
    CheckWrite(PatchLong(file, writePosition - chunkBytes - 4, static_cast<std::uint32_t>(chunkBytes)) == 0);
    // The form's header and body: whatever an older file held behind them goes.
    CheckWrite(CutFile(file, std::int64_t{8} + chunkBytes) == 0);
    CheckWrite(CloseFile(file) == 0);
    file = nullptr;
}

void IffFile::NoteWriteFailure() { writeError = LastSystemError() != 0 ? LastSystemError() : ShortWriteError(); }
