#pragma once
// Writes the converted root object as a LightWave object file: FORM LWOB with the chunks SRFS (one
// surface, named prefix + object name), PNTS and POLS. Constructing the writer performs the whole
// output side of a conversion: create the file, run the mesh pipeline, write the body when the
// pipeline succeeded, and complete the file.

#include "IffFile.h"
#include "PolyFace.h"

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

    // `prefix` may be null: the surface is then named after the object alone.
    LightWaveWriter(const char* outputName, PolyFace* object, const char* prefix);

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
