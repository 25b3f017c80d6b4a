#include "brevo/program/ConvertFile.h"

#include "brevo/imagine/ImagineLoader.h"
#include "brevo/program/LightWaveConversion.h"
#include "brevo/frame/NewPolyFace.h"
#include "brevo/program/OutputFormat.h"
#include "brevo/program/SceneConversion.h"
#include "brevo/support/Text.h"

// Every object the loader returns was made by NewPolyFace.
int ConvertFile(const char* inputName, const char* outputName, const char* prefix) {
    const OutputFormat format = OutputFormatOf(outputName);
    ImagineLoader loader;
    loader.factory = NewPolyFace;
    // The scene formats take every top-level object; a LightWave object is the last one alone.
    List earlier;
    if (format != OutputFormat::LightWave) {
        loader.replaced = &earlier;
    }
    Object* root = loader.Load(inputName);
    if (root == nullptr) {
        FilePrintf(StandardError(), "Error: %s\n", loader.error);
        return 1;
    }
    const int status = format == OutputFormat::LightWave
                           ? ConvertToLightWave(outputName, static_cast<PolyFace*>(root), prefix)
                           : ConvertToScene(format, outputName, earlier, static_cast<PolyFace*>(root), prefix);
    delete root;
    return status;
}
