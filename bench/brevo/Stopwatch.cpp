/*
 * Gathers one time per run and a running total of page faults, and turns them into per-face
 * counters once the runs are over.
 */
#include "bench/brevo/Stopwatch.h"

#include <algorithm>
#include <sys/resource.h>

namespace {

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace

// A second Start before Stop discards the first, which leaves untimed preparation out. The clock
// is read last here and first in Stop, so that counting faults is not itself timed.
void Stopwatch::Start() {
    faultsAtStart = PageFaults();
    start = Clock::now();
}

void Stopwatch::Stop() {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds.push_back(elapsed);
    faults += PageFaults() - faultsAtStart;
}

void Stopwatch::Report(int faces) {
    if (seconds.empty()) {
        return;
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    const double median = seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2.0;
    state.counters["faces"] = faces;
    // An inverted rate: time over faces x runs, thus seconds per face.
    state.counters["per_face"] =
        benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["median_per_face"] = median / faces;
    // kAvgIterations divides the total by the number of runs.
    state.counters["faults_per_face"] =
        benchmark::Counter(static_cast<double>(faults) / faces, benchmark::Counter::kAvgIterations);
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
