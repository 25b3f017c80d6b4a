#include "Benchmarks.h"
#include "Stopwatch.h"
#include "Subjects.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its console on /dev/null and waits for it; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TimeProgram(benchmark::State& state, const Subject* subject, std::vector<std::string> arguments) {
    Stopwatch stopwatch(state);
    for (auto _ : state) {
        stopwatch.Start();
        if (!RunProgram(arguments)) {
            state.SkipWithError(("the run of " + arguments[0] + " failed").c_str());
            return;
        }
        stopwatch.Stop();
    }
    stopwatch.Report(subject->faces);
}

}  // namespace

void RegisterProcessBenchmarks(const std::vector<ShapeCase>& cases, const std::string& assimp, long faceBudget) {
    for (const ShapeCase& shapeCase : cases) {
        const Subject& subject = SubjectOf(shapeCase);
        const benchmark::IterationCount runs = RunsFor(subject.faces, faceBudget);
        const std::string prefix = "process/" + subject.name + "/";
        benchmark::RegisterBenchmark((prefix + "brevo").c_str(), TimeProgram, &subject,
                                     std::vector<std::string>{BREVO_PROGRAM, subject.tddd, subject.output})
            ->UseManualTime()
            ->Iterations(runs)
            ->ComputeStatistics("min", Least)
            ->Unit(benchmark::kMillisecond);
        // As a user would load it, with the default processing, and raw.
        for (const char* mode : {"", "-r"}) {
            std::vector<std::string> arguments{assimp, "info", subject.ply};
            if (*mode != '\0') {
                arguments.push_back(mode);
            }
            benchmark::RegisterBenchmark((prefix + (*mode == '\0' ? "assimp_info" : "assimp_info_raw")).c_str(),
                                         TimeProgram, &subject, arguments)
                ->UseManualTime()
                ->Iterations(runs)
                ->ComputeStatistics("min", Least)
                ->Unit(benchmark::kMillisecond);
        }
    }
}
