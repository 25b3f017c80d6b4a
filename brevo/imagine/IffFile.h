#pragma once
// Reads and writes IFF files chunk by chunk. For the chunk being read or written it keeps a running
// byte count, and a stack of the counts of the enclosing chunks, so a reader always finds the end
// of the current chunk and a writer patches each chunk's size when it closes the chunk.
//
// Reading:  Open, then EnterChunk/LeaveChunk pairs, then Close. Every read subtracts the bytes it
//           consumes from chunkBytes; reads past the end of the file give 0xFF bytes.
// Writing:  Create, then BeginChunk/EndChunk pairs, then Finish. Every write adds its bytes to
//           chunkBytes. A chunk's size field is its length after padding, always even.

#include "brevo/support/Heap.h"
#include "brevo/support/Single.h"
#include "brevo/support/Stack.h"
#include "brevo/support/Stream.h"

#include <cstdint>

// An IFF ID as the 32-bit number whose bytes, most significant first, are its four characters.
constexpr std::int32_t IffId(const char (&id)[5]) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(id[0])) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(id[1])) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(id[2])) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(id[3])));
}

// Keeps a byte count within 32 bits whatever a hostile header claims.
inline std::int32_t IffSaturate(std::int64_t value) {
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

class IffFile : public HeapObject {
public:
    IffFile() = default;
    IffFile(const IffFile&) = delete;
    IffFile& operator=(const IffFile&) = delete;
    // Closes the file if it is still open.
    virtual ~IffFile();

    // Records the first failure in `error`; later ones are ignored. Derived classes add their own
    // clean-up. IffFile itself fails only with "Out of memory", when the stack of enclosing counts
    // cannot grow; the counts are then meaningless and the caller must stop.
    virtual void Fail(const char* message);

    // --- Reading ---
    // Opens `name` for binary reading; returns the form type, or 0 when the file cannot be opened
    // or does not start with a FORM chunk.
    std::int32_t Open(const char* name);
    // Reads the next chunk header inside the current chunk and makes that chunk current.
    std::int32_t EnterChunk();
    // Moves forward to the end of the current chunk and returns to the enclosing one.
    void LeaveChunk();
    // Moves the file position by n bytes (either way) and subtracts n from chunkBytes.
    void Skip(std::int32_t n);
    // Skip(chunkBytes): to the current chunk's end, backwards too after reading past it.
    void SkipRest();
    // Inline, as the byte routines below them: an object is read a field at a time.
    std::int32_t ReadByte() {  // 0 to 255, or -1 at the end of the file
        Consume(1);
        readPosition += 1;
        return ::ReadByte(file);
    }
    std::int32_t ReadWord() {  // 0 to 65535, big-endian
        Consume(2);
        readPosition += 2;
        return ::ReadWord(file);
    }
    std::int32_t ReadLong() {  // big-endian
        Consume(4);
        readPosition += 4;
        return static_cast<std::int32_t>(::ReadLong(file));
    }
    std::int32_t ReadBlock(void* buffer, std::int32_t n);  // bytes actually read; n is consumed
    float ReadFract();                                     // signed 16.16 fixed point, rounded to float
    // The value of a FRACT's 32 bits: times 2^-16 in double precision, rounded to float.
    static float FractValue(std::int32_t raw) { return AsSingle(static_cast<double>(raw) * 1.52587890625e-05); }
    // Closes the file if it is open.
    void Close();

    // --- Writing ---
    // Creates `name`, or writes over the file that is there (Finish cuts it to the form's length), and
    // writes the FORM header; 1 on success, 0 when it cannot be opened. `created` then tells whether
    // the file is new.
    std::int32_t Create(const char* name, std::int32_t formType);
    // Opens a chunk inside the current one.
    void BeginChunk(std::int32_t id);
    // Pads, patches the chunk's size and returns to the enclosing chunk.
    void EndChunk();
    // One zero byte when chunkBytes is odd.
    void Pad();
    void WriteByte(std::int32_t value) {
        CheckWrite(::WriteByte(file, value) >= 0);
        Produce(1);
    }
    void WriteWord(std::uint32_t value) {  // low 16 bits, big-endian
        CheckWrite(::WriteWord(file, value) == 0);
        Produce(2);
    }
    void WriteLong(std::uint32_t value) {  // big-endian
        CheckWrite(::WriteLong(file, value) == 0);
        Produce(4);
    }
    void WriteFloat(float value);  // its IEEE 754 bits, big-endian
    void WriteBlock(const void* buffer, std::int32_t n);
    // Pads, patches the FORM size, writes out what is buffered and closes the file.
    void Finish();

    Stack<std::int32_t> sizes;  // chunkBytes of each enclosing chunk
    Stream* file = nullptr;
    const char* error = nullptr;  // first failure message, or null
    std::int32_t chunkBytes = 0;  // reading: bytes left (negative after over-reading); writing: bytes written
    std::int32_t level = 0;       // chunks entered and not yet left, below the FORM
    std::int32_t chunkId = 0;     // reading: ID of the chunk entered last; after Open, the form type
    // Writing: the system's error number of the first write, seek, flush or close that failed, or 0.
    int writeError = 0;
    bool created = false;  // writing: Create made a new file rather than writing over one

private:
    void Consume(std::int64_t n) { chunkBytes = IffSaturate(chunkBytes - n); }
    void Produce(std::int32_t n) {
        Consume(-static_cast<std::int64_t>(n));
        writePosition += n;
    }
    // Keeps the reason of the first failure of a write, seek, flush or close (-1 or a short count).
    void CheckWrite(bool succeeded) {
        if (!succeeded && writeError == 0) {
            NoteWriteFailure();
        }
    }
    void NoteWriteFailure();
    // Reading: bytes consumed since the start of the file, those read past its end included.
    std::int64_t readPosition = 0;
    // Writing: bytes written since the start of the file, where each chunk's size field is found.
    std::int64_t writePosition = 0;
    // The header's size rounded up to even, as an unsigned 32-bit number.
    std::int64_t ReadChunkSize();
};
