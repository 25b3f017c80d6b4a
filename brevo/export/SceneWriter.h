#pragma once
// What ConvertFile asks of a writer of a scene format (glTF, OBJ, STL): create the output's files
// before any mesh stage runs, write the prepared scene, complete the files, or remove what this
// run created after a failure.

#include "brevo/scene/OutputFile.h"
#include "brevo/scene/Scene.h"

class SceneWriter {
public:
    SceneWriter() = default;
    SceneWriter(const SceneWriter&) = delete;
    SceneWriter& operator=(const SceneWriter&) = delete;
    virtual ~SceneWriter() = default;

    // Creates every file of the output; false when one cannot be created, `failed` naming it.
    virtual bool Create(const char* outputName) = 0;
    // Writes the scene, every object with faces prepared by the mesh pipeline; false when memory
    // ran out, and the output must then be discarded.
    virtual bool Write(const Scene& scene) = 0;
    // Completes every file; false when a write, flush or close failed, `failed` naming the file.
    virtual bool Complete() = 0;
    // Closes and removes every file of the output that this run created.
    virtual void Discard() = 0;

    const OutputFile* failed = nullptr;

protected:
    // Create and Finish of one file, noting it in `failed` when they fail.
    bool Opened(OutputFile& file, const char* name);
    bool Finished(OutputFile& file);
};
