/*
 * Makes a case's input files when it is first asked for and hands out the same Subject from then
 * on, so the benchmarks of one case share one mesh and one set of paths.
 */
#include "bench/brevo/Subjects.h"

#include "bench/brevo/BinaryPly.h"
#include "brevo/testing/IffBuilder.h"
#include "bench/brevo/ImagineObject.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {

// The subject holds pointers into the members above it, so it must stay declared after them, and
// the whole object must not be moved or copied.
struct SubjectFiles {
    TemporaryFile tddd;
    TemporaryFile ply;
    TemporaryFile output;
    std::string glb;  // the output's name with the extension that chooses glTF
    Subject subject;

    SubjectFiles(const ShapeCase& shapeCase, const Shape& shape)
        : tddd(TdddFile(ImagineListsOf(shape), shapeCase.kind)),
          ply(BinaryPly(shape)),
          glb(std::string(output.Path()) + ".glb"),
          subject{shapeCase.kind + "/" + std::to_string(shapeCase.faces),
                  tddd.Path(),
                  ply.Path(),
                  output.Path(),
                  glb.c_str(),
                  shapeCase.faces} {}
    // No TemporaryFile owns this path, so it is removed here; if no glTF was written, the removal
    // just fails.
    ~SubjectFiles() { std::remove(glb.c_str()); }
};

}  // namespace

const Subject& SubjectOf(const ShapeCase& shapeCase) {
    static std::map<std::string, std::unique_ptr<SubjectFiles>> made;
    std::unique_ptr<SubjectFiles>& files = made[shapeCase.kind + "/" + std::to_string(shapeCase.faces)];
    if (files == nullptr) {
        files = std::make_unique<SubjectFiles>(shapeCase, shapeCase.make());
    }
    return files->subject;
}
