#include "bench/brevo/Benchmarks.h"
#include "bench/brevo/Stopwatch.h"
#include "bench/brevo/Subjects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The smallest objects would otherwise run hundreds of thousands of times: a few hundred runs give
// a steady median and least.
constexpr benchmark::IterationCount maximumRuns = 300;

// What one whole-process run cost: wall time and page faults of the child.
struct ProcessRun {
    double seconds;
    long faults;
};

// Runs the program with its console on /dev/null and waits for it; false unless it exited with 0.
bool RunProgram(const std::vector<std::string>& arguments, ProcessRun& run) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        return false;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.faults = usage.ru_minflt + usage.ru_majflt;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Peak resident memory of one run in kB, or -1 when it cannot be measured. A child's peak as the
// kernel reports it to its parent starts from the parent's own peak (the benchmark's, tens of MB), so
// the program runs under GNU time, a small process whose child starts afresh.
long PeakKilobytes(const std::vector<std::string>& arguments) {
    char report[] = "/tmp/brevo-bench-peak-XXXXXX";
    const int descriptor = mkstemp(report);
    if (descriptor < 0) {
        return -1;
    }
    close(descriptor);
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), arguments.begin(), arguments.end());
    ProcessRun run{};
    long kilobytes = -1;
    if (RunProgram(timed, run)) {
        std::ifstream(report) >> kilobytes;
    }
    std::remove(report);
    return kilobytes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The runs of one program within a repetition.
struct ProgramRuns {
    std::vector<double> seconds;
    std::vector<double> faults;
    long peakKilobytes = -1;

    void Add(const ProcessRun& run) {
        seconds.push_back(run.seconds);
        faults.push_back(static_cast<double>(run.faults));
    }

    // Milliseconds of the median and the least run, median page faults, peak memory in MB.
    void Report(benchmark::State& state, const std::string& name) const {
        state.counters[name + "_median_ms"] = Median(seconds) * 1e3;
        state.counters[name + "_min_ms"] = *std::min_element(seconds.begin(), seconds.end()) * 1e3;
        state.counters[name + "_faults"] = Median(faults);
        state.counters[name + "_peak_mb"] = static_cast<double>(peakKilobytes) / 1024.0;
    }
};

// Each iteration runs brevo to LightWave, brevo to binary glTF, `assimp info` and `assimp info -r`
// one after the other, so that all meet the same load on a shared machine, the two brevo runs side by
// side; the timed figure is brevo's LightWave run. One more run of each, untimed, measures its peak
// memory.
void TimeSideBySide(benchmark::State& state, const Subject* subject, std::string assimp) {
    const std::vector<std::vector<std::string>> commands = {
        {BREVO_PROGRAM, subject->tddd, subject->output},
        {BREVO_PROGRAM, subject->tddd, subject->glb},
        {assimp, "info", subject->ply},
        {assimp, "info", subject->ply, "-r"},
    };
    const char* const names[] = {"brevo", "brevo_glb", "assimp", "assimp_raw"};
    ProgramRuns runs[4];
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t step = 0; step < commands.size(); ++step) {
            // The two brevo runs take turns at going first, so that neither always meets the
            // caches the other left.
            const std::size_t i = step < 2 && round % 2 == 1 ? 1 - step : step;
            ProcessRun run{};
            if (!RunProgram(commands[i], run)) {
                state.SkipWithError(("the run of " + commands[i][0] + " failed").c_str());
                return;
            }
            runs[i].Add(run);
            if (i == 0) {
                state.SetIterationTime(run.seconds);
            }
        }
        ++round;
    }
    for (int i = 0; i < 4; ++i) {
        runs[i].peakKilobytes = PeakKilobytes(commands[i]);
        runs[i].Report(state, names[i]);
    }
    state.counters["faces"] = subject->faces;
}

}  // namespace

void RegisterProcessBenchmarks(const std::vector<ShapeCase>& cases, const std::string& assimp, long faceBudget) {
    for (const ShapeCase& shapeCase : cases) {
        const Subject& subject = SubjectOf(shapeCase);
        benchmark::RegisterBenchmark(("process/" + subject.name + "/side_by_side").c_str(), TimeSideBySide, &subject,
                                     assimp)
            ->UseManualTime()
            ->Iterations(std::min<benchmark::IterationCount>(RunsFor(subject.faces, faceBudget), maximumRuns))
            ->ComputeStatistics("min", Least)
            ->Unit(benchmark::kMillisecond);
    }
}
