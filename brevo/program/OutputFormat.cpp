/*
 * Compares the name's extension with a small table and falls back to LightWave when none matches.
 */
#include "brevo/program/OutputFormat.h"

#include "brevo/support/FileNames.h"

namespace {

// ASCII letters alone, whatever the locale.
bool SameIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // Lowers a alone, so b must be in lower case already, as the table's extensions are.
        const char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (x != *b) {
            return false;
        }
    }
    // Both must have ended: .gl is a prefix of .glb and fails here.
    return *a == *b;
}

}  // namespace

OutputFormat OutputFormatOf(const char* outputName) {
    struct Choice {
        const char* extension;  // in lower case
        OutputFormat format;
    };
    static const Choice choices[] = {
        {".glb", OutputFormat::GltfBinary},
        {".gltf", OutputFormat::GltfText},
        {".obj", OutputFormat::Wavefront},
        {".stl", OutputFormat::Stl},
    };
    const char* extension = ExtensionOf(outputName);
    for (const Choice& choice : choices) {
        if (SameIgnoringCase(extension, choice.extension)) {
            return choice.format;
        }
    }
    return OutputFormat::LightWave;
}
