#pragma once
// Writes a scene as Wavefront OBJ, with its materials in the MTL file beside it: the output's name
// with its extension replaced by ".mtl", named by the OBJ file's mtllib line. One "o" group per
// object; quads stay four-cornered faces unless their two triangles differ in colour.

#include "brevo/scene/OutputFile.h"
#include "brevo/export/SceneWriter.h"

class WavefrontWriter : public SceneWriter {
public:
    // `prefix` may be null.
    explicit WavefrontWriter(const char* prefix) : prefix(prefix) {}
    ~WavefrontWriter() override;

    bool Create(const char* outputName) override;
    bool Write(const Scene& scene) override;
    bool Complete() override;
    void Discard() override;

private:
    const char* prefix;
    OutputFile objFile;
    OutputFile mtlFile;
    char* mtlName = nullptr;  // owned
};
