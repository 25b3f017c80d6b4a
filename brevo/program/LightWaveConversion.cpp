#include "LightWaveConversion.h"

#include "FileErrorLine.h"
#include "LightWaveWriter.h"
#include "PrepareObject.h"
#include "SystemError.h"
#include "Stream.h"

int ConvertToLightWave(const char* outputName, PolyFace* root, const char* prefix) {
    LightWaveWriter writer(prefix);
    if (!writer.CreateOutput(outputName)) {
        PrintFileError(outputName, SystemErrorText(writer.CreateError()));
        return 1;
    }
    if (PrepareObject(root)) {
        writer.Write(root);
    }
    writer.Complete();
    switch (writer.Outcome()) {
        case WriteOutcome::Written:
            return 0;
        case WriteOutcome::NotWritten:
            // A cut file must not pass for a converted object; one that was there before is left.
            if (writer.created) {
                RemoveFile(outputName);
            }
            PrintFileError(outputName, SystemErrorText(writer.WriteError()));
            return 1;
        case WriteOutcome::NotCreated:
        case WriteOutcome::Abandoned:
            break;
    }
    return 1;
}
