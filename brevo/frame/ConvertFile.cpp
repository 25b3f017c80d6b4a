#include "ConvertFile.h"

#include "ImagineLoader.h"
#include "LightWaveWriter.h"
#include "NewPolyFace.h"
#include "PolyFace.h"
#include "SystemError.h"
#include "Text.h"

#include <cstring>

namespace {

// "Error: NAME: reason" on standard error, as one line that FilePrintf writes whole: a name too
// long for it gives up its middle, never the reason.
void PrintFileError(const char* name, const char* reason) {
    static const char ellipsis[] = "...";
    const std::size_t others = std::strlen("Error: ") + std::strlen(": ") + std::strlen(reason) + std::strlen("\n");
    const std::size_t nameLength = std::strlen(name);
    const std::size_t limit = formattedTextLength;
    if (others + nameLength <= limit) {
        FilePrintf(StandardError(), "Error: %s: %s\n", name, reason);
        return;
    }
    const std::size_t kept = others + std::strlen(ellipsis) < limit ? limit - others - std::strlen(ellipsis) : 0;
    const std::size_t head = kept / 2;
    const std::size_t tail = kept - head;
    FilePrintf(StandardError(), "Error: %.*s%s%s: %s\n", static_cast<int>(head), name, ellipsis,
               name + nameLength - tail, reason);
}

// Every object the loader returns was made by NewPolyFace.
int WriteConverted(const char* outputName, PolyFace* root, const char* prefix) {
    const LightWaveWriter writer(outputName, root, prefix);
    switch (writer.Outcome()) {
        case WriteOutcome::Written:
            return 0;
        case WriteOutcome::NotCreated:
            PrintFileError(outputName, SystemErrorText(writer.CreateError()));
            return 1;
        case WriteOutcome::NotWritten:
            // A cut file must not pass for a converted object; one that was there before is left.
            if (writer.created) {
                RemoveFile(outputName);
            }
            PrintFileError(outputName, SystemErrorText(writer.WriteError()));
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
