/*
 * Writes the scene in two passes over the same faces: the first counts the triangles, because the
 * count stands before the records, and the second writes them. Both passes must ask for faces with
 * the same arguments, or the count would not match the records.
 */
#include "brevo/export/StlWriter.h"

#include "brevo/support/Vector.h"
#include "brevo/scene/WrittenFaces.h"

namespace {

// Any header but one starting with "solid", which readers take for the text form.
constexpr char header[80] = "brevo 1.0 binary STL";

}  // namespace

bool StlWriter::Write(const Scene& scene) {
    std::uint32_t triangles = 0;
    for (std::int32_t k = 0; k < scene.count; ++k) {
        ForEachWrittenFace(*scene[k].object, nullptr, false, [&](const WrittenFace&) { ++triangles; });
    }
    file.Bytes(header, sizeof header);
    file.Long(triangles);
    for (std::int32_t k = 0; k < scene.count; ++k) {
        const PolyFace& object = *scene[k].object;
        ForEachWrittenFace(object, nullptr, false, [&](const WrittenFace& face) {
            const Vector a = WrittenPoint(object.vertices[face.corners[0]]);
            const Vector b = WrittenPoint(object.vertices[face.corners[1]]);
            const Vector c = WrittenPoint(object.vertices[face.corners[2]]);
            for (const Vector& v : {PlaneNormal(a, b, c), a, b, c}) {
                file.Float(v.x);
                file.Float(v.y);
                file.Float(v.z);
            }
            // The attribute byte count closes the record: 12 floats and this word make 50 bytes.
            file.Word(0);
        });
    }
    return true;
}
