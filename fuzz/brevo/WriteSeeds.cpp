// Writes the fuzzer's seed corpus into a directory: the sample objects, the representative objects
// of the robustness tests and the hostile files, each small enough to mutate quickly.
//     brevo_fuzz_seeds DIR

#include "tests/robust/brevo/HostileFiles.h"
#include "tests/robust/brevo/RepresentativeObjects.h"
#include "tools/brevo_samples/SampleObjects.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t largestSeed = 16384;

int written = 0;

void WriteSeed(const std::string& directory, const std::string& name, const std::string& bytes) {
    if (bytes.size() > largestSeed) {
        return;
    }
    const std::string path = directory + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::perror(path.c_str());
        return;
    }
    ++written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: brevo_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string directory = argv[1];
    for (const SampleObject& sample : SampleObjects()) {
        WriteSeed(directory, std::string("sample-") + sample.fileName, sample.bytes);
    }
    for (const RepresentativeObject& object : RepresentativeObjects()) {
        WriteSeed(directory, std::string("object-") + object.what + ".iob", object.bytes);
    }
    for (const HostileFile& file : HostileFiles()) {
        WriteSeed(directory, std::string("hostile-") + file.what + ".iob", file.bytes);
    }
    std::printf("%d seeds written to %s\n", written, directory.c_str());
    return 0;
}
