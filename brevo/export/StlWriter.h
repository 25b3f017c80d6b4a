#pragma once
// Writes a scene as binary STL: one solid of every object's triangles, each with the unit normal of
// its written winding (zero for a degenerate triangle).

#include "brevo/scene/OutputFile.h"
#include "brevo/export/SceneWriter.h"

class StlWriter : public SceneWriter {
public:
    bool Create(const char* outputName) override { return Opened(file, outputName); }
    bool Write(const Scene& scene) override;
    bool Complete() override { return Finished(file); }
    void Discard() override { file.Discard(); }

private:
    OutputFile file;
};
