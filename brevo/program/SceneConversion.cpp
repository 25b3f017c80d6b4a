/*
 * Runs one conversion for any of the scene writers: WriteScene collects the objects, creates the
 * output, prepares each object with faces, then writes and completes. ConvertToScene picks the
 * writer. Once Create has succeeded, each failure path calls Discard before returning.
 */
#include "brevo/program/SceneConversion.h"

#include "brevo/program/FileErrorLine.h"
#include "brevo/export/GltfWriter.h"
#include "brevo/frame/PrepareObject.h"
#include "brevo/scene/Scene.h"
#include "brevo/export/StlWriter.h"
#include "brevo/support/SystemError.h"
#include "brevo/support/Text.h"
#include "brevo/export/WavefrontWriter.h"

namespace {

void PrintFailedFile(const SceneWriter& writer) {
    // No failed file means that memory ran out.
    if (writer.failed != nullptr) {
        PrintFileError(writer.failed->name, SystemErrorText(writer.failed->error));
    } else {
        FilePrintf(StandardError(), "Error: %s\n", OutOfMemoryMessage);
    }
}

int WriteScene(SceneWriter& writer, const char* outputName, const List& earlier, PolyFace* root) {
    Scene scene;
    if (!scene.Collect(earlier, root)) {
        FilePrintf(StandardError(), "Error: %s\n", OutOfMemoryMessage);
        return 1;
    }
    // Before the meshes, so that a name that cannot be created fails without any pipeline output.
    if (!writer.Create(outputName)) {
        PrintFailedFile(writer);
        return 1;
    }
    for (std::int32_t k = 0; k < scene.count; ++k) {
        PolyFace* object = scene[k].object;
        // Asked before PrepareObject, as BuildTopology empties faceList. A skipped object stays in
        // the scene.
        if (object->faceList.count == 0) {
            continue;
        }
        // Must come before the pipeline: BuildTopology frees the mesh's colours.
        if (!scene.KeepColours(k)) {
            PutLine(OutOfMemoryMessage);
            writer.Discard();
            return 1;
        }
        if (!PrepareObject(object)) {
            writer.Discard();
            return 1;
        }
    }
    if (!writer.Write(scene)) {
        PutLine(OutOfMemoryMessage);
        writer.Discard();
        return 1;
    }
    if (!writer.Complete()) {
        // PrintFailedFile reads writer.failed afterwards, so Discard must leave it in place.
        writer.Discard();
        PrintFailedFile(writer);
        return 1;
    }
    return 0;
}

}  // namespace

int ConvertToScene(OutputFormat format, const char* outputName, const List& earlier, PolyFace* root,
                   const char* prefix) {
    switch (format) {
        case OutputFormat::GltfBinary:
        case OutputFormat::GltfText: {
            GltfWriter writer(prefix, format == OutputFormat::GltfBinary);
            return WriteScene(writer, outputName, earlier, root);
        }
        case OutputFormat::Wavefront: {
            WavefrontWriter writer(prefix);
            return WriteScene(writer, outputName, earlier, root);
        }
        // Both leave the switch for the StlWriter, which takes no prefix.
        case OutputFormat::Stl:
        case OutputFormat::LightWave:
            break;
    }
    StlWriter writer;
    return WriteScene(writer, outputName, earlier, root);
}
