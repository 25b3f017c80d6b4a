#include "Benchmarks.h"
#include "Subjects.h"

#include "ConvertFile.h"
#include "IffFile.h"
#include "ImagineLoader.h"
#include "LightWaveWriter.h"
#include "NewPolyFace.h"
#include "PolyFace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/resource.h>

namespace {

// The steps of one conversion, in the order they run.
enum class Step { Read, BuildTopology, ClassifyClosure, AlignNormals, CheckDirections, MergeFace, Write };

const char* const stepNames[] = {"Read",         "BuildTopology", "ClassifyClosure", "AlignNormals",
                                 "CheckDirections", "MergeFace",  "Write"};

std::unique_ptr<PolyFace> Read(const char* path) {
    ImagineLoader loader;
    loader.factory = NewPolyFace;
    return std::unique_ptr<PolyFace>(static_cast<PolyFace*>(loader.Load(path)));
}

// False when the step failed; the object is then not to be used further.
bool Run(Step step, PolyFace& object, const Subject& subject) {
    switch (step) {
    case Step::Read:
        return true;
    case Step::BuildTopology:
        return object.BuildTopology() == nullptr;
    case Step::ClassifyClosure:
        benchmark::DoNotOptimize(object.ClassifyClosure());
        return true;
    case Step::AlignNormals:
        return object.AlignNormals() == nullptr;
    case Step::CheckDirections:
        object.CheckDirections();
        return true;
    case Step::MergeFace:
        return object.MergeFace().error == nullptr;
    case Step::Write: {
        // A writer whose file cannot be created runs nothing, so it can write the object that the
        // earlier steps prepared here, and only the writing is timed.
        LightWaveWriter writer("", &object, nullptr);
        if (writer.Create(subject.output, IffId("LWOB")) == 0) {
            return false;
        }
        writer.WriteBody(&object);
        writer.Finish();
        return true;
    }
    }
    return false;
}

// The wall time of the timed part of each run, and the page faults taken in it: memory touched for
// the first time, or again after the allocator gave it back to the system.
class Stopwatch {
public:
    explicit Stopwatch(benchmark::State& state) : state(state) {}

    void Start() {
        faultsAtStart = PageFaults();
        start = Clock::now();
    }

    void Stop() {
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        faults += PageFaults() - faultsAtStart;
    }

    // Time and page faults per face, beside the time per run.
    void Report(int faces) {
        CountPerFace(state, faces);
        state.counters["faults_per_face"] =
            benchmark::Counter(static_cast<double>(faults) / faces, benchmark::Counter::kAvgIterations);
    }

private:
    using Clock = std::chrono::steady_clock;

    static long PageFaults() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }

    benchmark::State& state;
    Clock::time_point start;
    long faultsAtStart = 0;
    long faults = 0;
};

// Each run reads the object afresh and takes it through the earlier steps untimed.
void TimeStep(benchmark::State& state, const ShapeCase& shapeCase, Step step) {
    const Subject& subject = SubjectOf(shapeCase);
    Stopwatch stopwatch(state);
    for (auto _ : state) {
        stopwatch.Start();
        std::unique_ptr<PolyFace> object = Read(subject.tddd);
        if (object == nullptr) {
            state.SkipWithError("the object cannot be read");
            return;
        }
        for (int earlier = 0; earlier < static_cast<int>(step); ++earlier) {
            if (!Run(static_cast<Step>(earlier), *object, subject)) {
                state.SkipWithError("an earlier step failed");
                return;
            }
        }
        if (step != Step::Read) {
            stopwatch.Start();
            if (!Run(step, *object, subject)) {
                state.SkipWithError("the step failed");
                return;
            }
        }
        stopwatch.Stop();
    }
    stopwatch.Report(subject.faces);
}

void TimeConversion(benchmark::State& state, const ShapeCase& shapeCase) {
    const Subject& subject = SubjectOf(shapeCase);
    Stopwatch stopwatch(state);
    for (auto _ : state) {
        stopwatch.Start();
        if (ConvertFile(subject.tddd, subject.output, nullptr) != 0) {
            state.SkipWithError("the conversion failed");
            return;
        }
        stopwatch.Stop();
    }
    stopwatch.Report(subject.faces);
}

}  // namespace

benchmark::IterationCount RunsFor(int faces, long faceBudget) {
    return std::max<benchmark::IterationCount>(1, faceBudget / faces);
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

void CountPerFace(benchmark::State& state, int faces) {
    state.counters["faces"] = faces;
    state.counters["per_face"] =
        benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RegisterStageBenchmarks(const std::vector<ShapeCase>& cases, long faceBudget) {
    for (const ShapeCase& shapeCase : cases) {
        const benchmark::IterationCount runs = RunsFor(shapeCase.faces, faceBudget);
        const std::string prefix = shapeCase.kind + "/" + std::to_string(shapeCase.faces) + "/";
        for (int step = 0; step <= static_cast<int>(Step::Write); ++step) {
            benchmark::RegisterBenchmark((prefix + stepNames[step]).c_str(), TimeStep, shapeCase,
                                         static_cast<Step>(step))
                ->UseManualTime()
                ->Iterations(runs)
                ->ComputeStatistics("min", Least)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark((prefix + "Conversion").c_str(), TimeConversion, shapeCase)
            ->UseManualTime()
            ->Iterations(runs)
            ->ComputeStatistics("min", Least)
            ->Unit(benchmark::kMicrosecond);
    }
}
