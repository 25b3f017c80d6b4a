#pragma once
// Writes a scene as glTF 2.0: binary (.glb) or JSON with its one buffer embedded as a base64 data
// URI (.gltf). One node per object, nested as the file nests them; each object with faces has a
// mesh of its own with one triangle primitive per material over the object's points. No normals:
// readers then compute flat ones, as faceted objects need.

#include "brevo/scene/OutputFile.h"
#include "brevo/export/SceneWriter.h"

class GltfWriter : public SceneWriter {
public:
    // `prefix` may be null.
    GltfWriter(const char* prefix, bool binary) : prefix(prefix), binary(binary) {}

    bool Create(const char* outputName) override { return Opened(file, outputName); }
    bool Write(const Scene& scene) override;
    bool Complete() override { return Finished(file); }
    void Discard() override { file.Discard(); }

private:
    const char* prefix;
    bool binary;
    OutputFile file;
};
