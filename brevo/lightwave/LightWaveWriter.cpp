#include "brevo/lightwave/LightWaveWriter.h"

#include "brevo/imagine/IffBlock.h"
#include "brevo/support/SystemError.h"
#include "brevo/support/Text.h"

bool LightWaveWriter::CreateOutput(const char* outputName) {
    ClearSystemError();
    if (Create(outputName, IffId("LWOB")) == 0) {
        createError = LastSystemError();
        outcome = WriteOutcome::NotCreated;
        return false;
    }
    return true;
}

void LightWaveWriter::Write(PolyFace* object) {
    // The body nests one chunk deep; holding that slot now means no write can fail half-way.
    if (sizes.depth < sizes.capacity || sizes.Extend(StackStep)) {
        WriteBody(object);
        outcome = WriteOutcome::Written;
    } else {
        PutLine(OutOfMemoryMessage);
    }
}

void LightWaveWriter::Complete() {
    Finish();
    if (writeError != 0) {
        outcome = WriteOutcome::NotWritten;
    }
}

void LightWaveWriter::WriteBody(PolyFace* object) {
    BeginChunk(IffId("SRFS"));
    std::int32_t surfaceCounter = 0;
    WriteSurfaces(object, surfaceCounter);
    EndChunk();

    BeginChunk(IffId("PNTS"));
    std::int32_t pointBase = 0;
    WritePoints(object, pointBase);
    EndChunk();

    BeginChunk(IffId("POLS"));
    WritePolygons(object);
    EndChunk();
}

std::size_t LightWaveWriter::SurfaceName(const char* prefix, const char* objectName, char* buffer) {
    std::size_t length = 0;
    for (const char* part : {prefix, objectName}) {
        for (; part != nullptr && *part != '\0' && length < surfaceNameLength; ++part) {
            buffer[length++] = *part;
        }
    }
    buffer[length] = '\0';
    return length;
}

// The name, its terminating zero and, for an even length, one more zero so the chunk stays even.
void LightWaveWriter::WriteSurfaces(PolyFace* object, std::int32_t& surfaceCounter) {
    Printf("Writing surfaces of '%s'\n", object->name);
    ++surfaceCounter;
    object->surface = surfaceCounter;

    char surfaceName[surfaceNameLength + 1] = {};
    const std::size_t length = SurfaceName(prefix, object->name, surfaceName);
    WriteBlock(surfaceName, static_cast<std::int32_t>((length + 2) & ~static_cast<std::size_t>(1)));
}

// A stored point (x, y, z) is written as (x, -y, z).
void LightWaveWriter::WritePoints(PolyFace* object, std::int32_t& pointBase) {
    Printf("Writing points of '%s'\n", object->name);
    object->firstPoint = pointBase;
    IffBlock block(*this);
    for (std::int32_t i = 0; i < object->vertices.count; ++i) {
        const PolyVertex& vertex = object->vertices[i];
        block.WriteFloat(vertex.x);
        block.WriteFloat(-vertex.y);
        block.WriteFloat(vertex.z);
    }
    pointBase += object->vertices.count;
}

// One polygon per triangle in index order: a quad where the triangle absorbed a neighbour, nothing
// for a triangle absorbed into another's quad.
void LightWaveWriter::WritePolygons(PolyFace* object) {
    Printf("Writing polygons of '%s'\n", object->name);
    const std::uint32_t surface = static_cast<std::uint32_t>(object->surface);
    const std::int32_t firstPoint = object->firstPoint;
    IffBlock block(*this);
    for (std::int32_t i = 0; i < object->triangles.count; ++i) {
        const PolyTriangle& triangle = object->triangles[i];
        if (triangle.merged) {
            continue;
        }
        if (triangle.HasQuad()) {
            const PolyQuad quad = triangle.Quad();
            block.WriteWord(4);
            for (const std::int32_t corner : {quad.vert0, quad.vert1, quad.vert2, quad.vert3}) {
                block.WriteWord(static_cast<std::uint32_t>(firstPoint + corner));
            }
        } else {
            block.WriteWord(3);
            for (const std::int32_t corner : {triangle.vert0, triangle.vert1, triangle.vert2}) {
                block.WriteWord(static_cast<std::uint32_t>(firstPoint + corner));
            }
        }
        block.WriteWord(surface);
    }
}
