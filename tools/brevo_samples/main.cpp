// Writes the bundled sample Imagine objects into the directory given as the only argument.

#include "tools/brevo_samples/SampleObjects.h"

#include <cstdio>
#include <string>

// Exits with 2 for wrong usage and 1 for a file that could not be written. The first failure ends
// the run, and files already written stay.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: brevo_samples OUTPUT-DIRECTORY\n");
        return 2;
    }
    for (const SampleObject& sample : SampleObjects()) {
        const std::string path = std::string(argv[1]) + "/" + sample.fileName;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // fclose() is checked as well, because buffered bytes may reach the disk, and fail, only
        // then.
        if (file == nullptr || std::fwrite(sample.bytes.data(), 1, sample.bytes.size(), file) != sample.bytes.size() ||
            std::fclose(file) != 0) {
            std::perror(path.c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", path.c_str(), sample.bytes.size());
    }
    return 0;
}
