/*
 * Sets up floating point and the heap, prints the banner and passes two or three arguments to
 * ConvertFile, whose result is the exit status.
 */
#include "brevo/program/ConvertFile.h"
#include "brevo/support/FloatingPoint.h"
#include "brevo/support/Heap.h"
#include "brevo/support/Text.h"

namespace {

// Differs from ConvertFile's 0 and 1, so a caller can tell misuse from a failed conversion.
constexpr int wrongArguments = 2;

}  // namespace

int main(int argc, char** argv) {
    UseDefaultFloatingPoint();
    HeapKeepFreedStorage();

    PutLine(StandardError(), "brevo version 1.0");
    PutLine(StandardError(), "Imagine object to LightWave object converter");
    PutLine(StandardError(), "Velmont Software, 3D Tools Team");
    if (argc == 3) {
        return ConvertFile(argv[1], argv[2], nullptr);
    }
    if (argc == 4) {
        return ConvertFile(argv[1], argv[2], argv[3]);
    }
    PutLine(StandardError(), "Usage: imagine-objname-in lightwave-objname-out (surface-prefix)");
    return wrongArguments;
}
