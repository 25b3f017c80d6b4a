#include "Subjects.h"

#include "BinaryPly.h"
#include "IffBuilder.h"
#include "ImagineObject.h"

#include <map>
#include <memory>

namespace {

struct SubjectFiles {
    TemporaryFile tddd;
    TemporaryFile ply;
    TemporaryFile output;
    Subject subject;

    SubjectFiles(const ShapeCase& shapeCase, const Shape& shape)
        : tddd(TdddFile(ImagineListsOf(shape), shapeCase.kind)),
          ply(BinaryPly(shape)),
          subject{shapeCase.kind + "/" + std::to_string(shapeCase.faces), tddd.Path(), ply.Path(), output.Path(),
                  shapeCase.faces} {}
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
