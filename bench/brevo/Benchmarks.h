#pragma once
// The benchmark families of brevo_bench, registered under "<kind>/<faces>/<what>".

#include "bench/brevo/Shapes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Every benchmark runs a fixed number of times, enough for `faceBudget` faces in all (at least once):
// each run of a stage starts with reading the object and the stages before it, untimed, which
// would otherwise make the library's own choice of run count take far longer than what is timed.
benchmark::IterationCount RunsFor(int faces, long faceBudget);

// Per case: reading, each mesh stage, writing, and the whole conversion in process; and the direction
// check done by scanning all triangles once per part, to compare the one-pass check with.
void RegisterStageBenchmarks(const std::vector<ShapeCase>& cases, long faceBudget);

// Per case, as "process/<kind>/<faces>/side_by_side": whole program runs, brevo on the Imagine file
// and `assimp info` (with its default processing, and with -r, none) on the same mesh as binary PLY,
// taken in turn in every iteration; each program's median and least time, page faults and peak
// resident memory, and brevo's time over assimp's.
void RegisterProcessBenchmarks(const std::vector<ShapeCase>& cases, const std::string& assimp, long faceBudget);
