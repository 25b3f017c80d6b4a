/*
 * Fills the OBJ and MTL files together, object by object: materials go to the MTL file, then
 * points and faces to the OBJ file, whose usemtl names are built again from the same inputs so
 * that they match. Create must come before Write, which takes the mtllib name from `mtlName`.
 */
#include "brevo/export/WavefrontWriter.h"

#include "brevo/support/Heap.h"
#include "brevo/scene/Materials.h"
#include "brevo/scene/NameText.h"
#include "brevo/support/FileNames.h"
#include "brevo/scene/WrittenFaces.h"

#include <cstring>

WavefrontWriter::~WavefrontWriter() { HeapFree(mtlName); }

bool WavefrontWriter::Create(const char* outputName) {
    const std::size_t stem = static_cast<std::size_t>(ExtensionOf(outputName) - outputName);
    // Room for the stem, ".mtl" and its null: "a.obj" has a stem of 1 and takes 6 bytes.
    mtlName = static_cast<char*>(HeapAllocate(stem + 5));
    if (mtlName == nullptr) {
        return false;
    }
    std::memcpy(mtlName, outputName, stem);
    std::memcpy(mtlName + stem, ".mtl", 5);
    if (!Opened(objFile, outputName)) {
        return false;
    }
    if (!Opened(mtlFile, mtlName)) {
        // The OBJ file exists by now, so it has to go as well.
        objFile.Discard();
        return false;
    }
    return true;
}

bool WavefrontWriter::Write(const Scene& scene) {
    objFile.Text("# brevo 1.0\nmtllib ");
    objFile.Text(BaseNameOf(mtlName));
    objFile.Text("\n");
    mtlFile.Text("# brevo 1.0\n");
    char name[ObjectMaterials::nameLength + 1];
    // OBJ numbers points from 1 and through the whole file, not per object.
    std::int32_t vertexBase = 1;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const PolyFace& object = *scene[k].object;
        objFile.Text("o ");
        WriteWordName(objFile, object.name);
        objFile.Text("\n");
        // Only the "o" line is written; with no points written, `vertexBase` must not move either.
        if (object.triangles.count == 0) {
            continue;
        }
        ObjectMaterials materials;
        if (!materials.Build(scene[k].colours, object.triangles.count)) {
            return false;
        }
        for (std::int32_t m = 0; m < materials.count; ++m) {
            materials.Name(m, prefix, object.name, name);
            const std::uint32_t colour = materials.Colour(m);
            mtlFile.Text("newmtl ");
            WriteWordName(mtlFile, name);
            // Each colour byte is scaled to 0..1: 0xFF8000 gives 1 0.501960784 0.
            mtlFile.Format("\nKd %.9g %.9g %.9g\n", ((colour >> 16) & 0xFFu) / 255.0, ((colour >> 8) & 0xFFu) / 255.0,
                           (colour & 0xFFu) / 255.0);
        }
        for (std::int32_t v = 0; v < object.vertices.count; ++v) {
            const Vector p = WrittenPoint(object.vertices[v]);
            objFile.Format("v %.9g %.9g %.9g\n", static_cast<double>(p.x), static_cast<double>(p.y),
                           static_cast<double>(p.z));
        }
        // Matches no material, so the first face of each object writes a usemtl line.
        std::int32_t current = -1;
        ForEachWrittenFace(object, scene[k].colours, true, [&](const WrittenFace& face) {
            const std::int32_t material = materials.MaterialOf(face.face);
            if (material != current) {
                materials.Name(material, prefix, object.name, name);
                objFile.Text("usemtl ");
                WriteWordName(objFile, name);
                objFile.Text("\n");
                current = material;
            }
            objFile.Text("f");
            for (std::int32_t c = 0; c < face.cornerCount; ++c) {
                // After a first object of 4 points the base is 5, so corner 0 of the second is
                // written as 5.
                objFile.Format(" %ld", static_cast<long>(vertexBase + face.corners[c]));
            }
            objFile.Text("\n");
        });
        vertexBase += object.vertices.count;
    }
    return true;
}

bool WavefrontWriter::Complete() {
    // Finished before the return so that a failure here cannot short-circuit the MTL file's turn;
    // if both fail, `failed` names the MTL file.
    const bool objWritten = Finished(objFile);
    return Finished(mtlFile) && objWritten;
}

void WavefrontWriter::Discard() {
    objFile.Discard();
    mtlFile.Discard();
}
