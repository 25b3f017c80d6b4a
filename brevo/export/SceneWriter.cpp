/*
 * Passes on the result of creating or finishing one file, leaving `failed` pointing at the latest
 * failure.
 */
#include "brevo/export/SceneWriter.h"

bool SceneWriter::Opened(OutputFile& file, const char* name) {
    if (!file.Create(name)) {
        failed = &file;
        return false;
    }
    return true;
}

bool SceneWriter::Finished(OutputFile& file) {
    if (!file.Finish()) {
        failed = &file;
        return false;
    }
    return true;
}
