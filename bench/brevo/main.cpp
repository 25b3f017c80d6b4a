// brevo_bench: time per face of every conversion step and of the whole conversion, over generated
// objects of each shape from 1 000 faces to the format's limit.
//
//   brevo_bench [--assimp=PATH] [--faces=N] [--keep-heap] [Google Benchmark flags]
//   brevo_bench --shapes-to=DIR
//
// With --assimp, a 4-face object and each shape at 4 000 faces and at its largest are also converted
// by the brevo program and loaded by `PATH info` from binary PLY, whole process against whole
// process. Each benchmark runs
// often enough to handle N faces in all (default 2 000 000), and at least once. --keep-heap keeps
// freed memory in the process (see HeapKeepFreedStorage). --shapes-to writes every object as
// DIR/<kind>-<faces>.iob and .ply and runs nothing, for comparing builds of brevo on them.

#include "bench/brevo/Benchmarks.h"
#include "bench/brevo/BinaryPly.h"
#include "bench/brevo/ImagineObject.h"
#include "bench/brevo/Shapes.h"

#include "brevo/support/FloatingPoint.h"
#include "brevo/support/Heap.h"
#include "brevo/support/Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

constexpr char assimpFlag[] = "--assimp=";
constexpr char facesFlag[] = "--faces=";
constexpr char keepHeapFlag[] = "--keep-heap";
constexpr char shapesToFlag[] = "--shapes-to=";

// The text behind `flag` when the argument starts with it, else null.
const char* FlagValue(const char* argument, const char* flag) {
    const std::size_t length = std::strlen(flag);
    return std::strncmp(argument, flag, length) == 0 ? argument + length : nullptr;
}

// The whole-process cases: the smallest object (a tetrahedron, 4 faces: what the program costs
// before the object counts), and each kind at 4 000 faces and at its largest (the last case of the
// kind), which give the cost per face.
std::vector<ShapeCase> ProcessCases(const std::vector<ShapeCase>& cases) {
    std::vector<ShapeCase> chosen;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool largest = i + 1 == cases.size() || cases[i + 1].kind != cases[i].kind;
        if (cases[i].faces == 4 || cases[i].faces == 4000 || largest) {
            chosen.push_back(cases[i]);
        }
    }
    return chosen;
}

// 0 when every file was written.
int WriteShapes(const std::string& directory) {
    for (const ShapeCase& shapeCase : BenchmarkCases()) {
        const Shape shape = shapeCase.make();
        const std::string stem = directory + "/" + shapeCase.kind + "-" + std::to_string(shapeCase.faces);
        for (const auto& [path, bytes] : {std::pair{stem + ".iob", TdddFile(ImagineListsOf(shape), shapeCase.kind)},
                                          std::pair{stem + ".ply", BinaryPly(shape)}}) {
            std::ofstream file(path, std::ios::binary);
            file << bytes;
            if (!file.flush()) {
                std::fprintf(stderr, "brevo_bench: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    UseDefaultFloatingPoint();

    std::string assimp;
    long faceBudget = 2000000;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (const char* path = FlagValue(argv[i], assimpFlag)) {
            assimp = path;
        } else if (const char* faces = FlagValue(argv[i], facesFlag)) {
            faceBudget = std::strtol(faces, nullptr, 10);
        } else if (const char* directory = FlagValue(argv[i], shapesToFlag)) {
            return WriteShapes(directory);
        } else if (std::strcmp(argv[i], keepHeapFlag) == 0) {
            HeapKeepFreedStorage();
        } else {
            arguments.push_back(argv[i]);
        }
    }
    int remaining = static_cast<int>(arguments.size());
    benchmark::Initialize(&remaining, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(remaining, arguments.data())) {
        return 1;
    }

    // The steps' progress lines would bury the figures.
    Stream* silence = OpenFile("/dev/null", "w");
    RedirectConsole(silence, silence);

    const std::vector<ShapeCase> cases = BenchmarkCases();
    RegisterStageBenchmarks(cases, faceBudget);
    if (!assimp.empty()) {
        RegisterProcessBenchmarks(ProcessCases(cases), assimp, faceBudget);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RedirectConsole(nullptr, nullptr);
    CloseFile(silence);
    return 0;
}
