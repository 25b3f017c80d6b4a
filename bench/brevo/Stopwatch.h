#pragma once
// Times the timed part of each run of a benchmark, and reports per face: the mean, the median run
// (steady on a shared machine, where other work now and then stalls a run), and the page faults
// taken while timed (memory touched for the first time, or again after the allocator gave it
// back to the system).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

class Stopwatch {
public:
    explicit Stopwatch(benchmark::State& state) : state(state) {}

    void Start();
    void Stop();

    // Counters faces, per_face (mean), median_per_face and faults_per_face.
    void Report(int faces);

private:
    using Clock = std::chrono::steady_clock;

    benchmark::State& state;
    Clock::time_point start;
    long faultsAtStart = 0;
    long faults = 0;
    std::vector<double> seconds;  // one per run
};

// The "min" statistic over repetitions: on a shared machine the least disturbed one is the figure.
double Least(const std::vector<double>& values);
