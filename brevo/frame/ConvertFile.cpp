#include "ConvertFile.h"

#include "ImagineLoader.h"
#include "LightWaveWriter.h"
#include "NewPolyFace.h"
#include "PolyFace.h"
#include "SystemError.h"
#include "Text.h"

namespace {

// Every object the loader returns was made by NewPolyFace.
int WriteConverted(const char* outputName, PolyFace* root, const char* prefix) {
    const LightWaveWriter writer(outputName, root, prefix);
    switch (writer.Outcome()) {
    case WriteOutcome::Written:
        return 0;
    case WriteOutcome::NotCreated:
        FilePrintf(StandardError(), "Error: %s: %s\n", outputName, SystemErrorText(writer.CreateError()));
        return 1;
    case WriteOutcome::Abandoned:
        break;
    }
    return 1;
}

}  // namespace

int ConvertFile(const char* inputName, const char* outputName, const char* prefix) {
    ImagineLoader loader;
    loader.factory = NewPolyFace;
    Object* root = loader.Load(inputName);
    if (root == nullptr) {
        FilePrintf(StandardError(), "Error: %s\n", loader.error);
        return 1;
    }
    const int status = WriteConverted(outputName, static_cast<PolyFace*>(root), prefix);
    delete root;
    return status;
}
