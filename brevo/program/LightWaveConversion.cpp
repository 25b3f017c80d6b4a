/*
 * Turns the writer's outcome into an exit status and, where the file could not be created or
 * written, an error line. The calls go in the order CreateOutput, PrepareObject, Write, Complete,
 * and Outcome is read last.
 */
#include "brevo/program/LightWaveConversion.h"

#include "brevo/program/FileErrorLine.h"
#include "brevo/lightwave/LightWaveWriter.h"
#include "brevo/frame/PrepareObject.h"
#include "brevo/support/SystemError.h"
#include "brevo/support/Stream.h"

int ConvertToLightWave(const char* outputName, PolyFace* root, const char* prefix) {
    LightWaveWriter writer(prefix);
    if (!writer.CreateOutput(outputName)) {
        PrintFileError(outputName, SystemErrorText(writer.CreateError()));
        return 1;
    }
    if (PrepareObject(root)) {
        writer.Write(root);
    }
    // Needed after a failed PrepareObject too: it completes the empty form.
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
