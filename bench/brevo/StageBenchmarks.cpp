#include "bench/brevo/Benchmarks.h"
#include "bench/brevo/Stopwatch.h"
#include "bench/brevo/Subjects.h"

#include "brevo/program/ConvertFile.h"
#include "brevo/imagine/IffFile.h"
#include "brevo/imagine/ImagineLoader.h"
#include "brevo/lightwave/LightWaveWriter.h"
#include "brevo/frame/NewPolyFace.h"
#include "brevo/mesh/PolyFace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

// The steps of one conversion, in the order they run, and in place of CheckDirections the same check
// in its plain form, scanning the whole triangle list once per part (parts x triangles): the figure
// the one-pass check is measured against.
enum class Step { Read, BuildTopology, ClassifyClosure, AlignNormals, CheckDirections, MergeFace, Write, ScanEachPart };

const char* const stepNames[] = {"Read",
                                 "BuildTopology",
                                 "ClassifyClosure",
                                 "AlignNormals",
                                 "CheckDirections",
                                 "MergeFace",
                                 "Write",
                                 "CheckDirectionsByScanningEachPart"};

// The steps that run, untimed, before `step`.
int StepsBefore(Step step) { return static_cast<int>(step == Step::ScanEachPart ? Step::CheckDirections : step); }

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
            object.BuildTopology();
            return true;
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
        case Step::ScanEachPart:
            object.ComputeNormals();
            for (std::int32_t p = 0; p < object.partCount; ++p) {
                if (!object.CheckPartDirection(p)) {
                    object.FlipPart(p);
                }
            }
            return true;
        case Step::Write: {
            // The earlier steps prepared the object here, so only the writing is timed.
            LightWaveWriter writer(nullptr);
            if (!writer.CreateOutput(subject.output)) {
                return false;
            }
            writer.WriteBody(&object);
            writer.Complete();
            return true;
        }
    }
    return false;
}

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
        for (int earlier = 0; earlier < StepsBefore(step); ++earlier) {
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
        // Parts x triangles: one run is plenty for the separate parts, and takes long enough.
        benchmark::RegisterBenchmark((prefix + stepNames[static_cast<int>(Step::ScanEachPart)]).c_str(), TimeStep,
                                     shapeCase, Step::ScanEachPart)
            ->UseManualTime()
            ->Iterations(1)
            ->ComputeStatistics("min", Least)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((prefix + "Conversion").c_str(), TimeConversion, shapeCase)
            ->UseManualTime()
            ->Iterations(runs)
            ->ComputeStatistics("min", Least)
            ->Unit(benchmark::kMicrosecond);
    }
}
