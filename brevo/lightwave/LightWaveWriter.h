#pragma once
// Writes a prepared root object as a LightWave object file: FORM LWOB with the chunks SRFS (one
// surface, named prefix + object name), PNTS and POLS. The caller creates the file, runs the mesh
// pipeline on the object, writes the body only when the pipeline succeeded, and completes the file.

#include "brevo/imagine/IffFile.h"
#include "brevo/mesh/PolyFace.h"

#include <cstddef>
#include <cstdint>

enum class WriteOutcome {
    Written,     // the whole object was written
    Abandoned,   // a mesh stage failed (its line is printed); the file is the empty LWOB form
    NotCreated,  // the output file could not be created; nothing ran
    NotWritten,  // a write, flush or close of the output failed (WriteError, and `created` says
                 // whether the file is this run's own)
};

class LightWaveWriter : public IffFile {
public:
    // The surface name keeps at most this many characters of prefix + object name.
    static constexpr int surfaceNameLength = 255;

    // Writes prefix + object name, cut at surfaceNameLength characters, and a terminating zero into
    // `buffer` of surfaceNameLength + 1 characters; returns the length. `prefix` may be null.
    static std::size_t SurfaceName(const char* prefix, const char* objectName, char* buffer);

    // `prefix` may be null: the surface is then named after the object alone.
    explicit LightWaveWriter(const char* prefix) : prefix(prefix) {}

    // Creates the file with its FORM header; false (CreateError tells why) when it cannot be.
    bool CreateOutput(const char* outputName);
    // Writes the body of a prepared object, or prints "Out of memory" and leaves the form empty.
    void Write(PolyFace* object);
    // Completes the file (pad, FORM size, close) and settles the outcome.
    void Complete();

    WriteOutcome Outcome() const { return outcome; }
    // The system's error number when the file could not be created.
    int CreateError() const { return createError; }
    // The system's error number of the first failed write, flush or close.
    int WriteError() const { return writeError; }

    void WriteBody(PolyFace* object);
    void WriteSurfaces(PolyFace* object, std::int32_t& surfaceCounter);
    void WritePoints(PolyFace* object, std::int32_t& pointBase);
    void WritePolygons(PolyFace* object);

    const char* prefix;

private:
    WriteOutcome outcome = WriteOutcome::Abandoned;
    int createError = 0;
};
