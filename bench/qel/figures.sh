#!/usr/bin/env bash
# Every qel figure, from a Release build: the CRC check's bytes per second and instructions per byte,
# the line efficiency in virtual time, whole downloads in real time, and the Linux qel on real lines
# (CPU share, system calls per byte, stream time, bytes after XOFF at a USB adapter's latencies).
#
#   bench/qel/figures.sh [BUILD_DIR]      (default build-bench; needs valgrind, strace, python3 and
#                                          /usr/bin/time)
#   QEL_BENCH_RUNS=1 bench/qel/figures.sh  one real-time download instead of three (each about 32 s)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target qel_crc_bench qel_crc_driver qel_line_efficiency_bench qel modem-sim \
  qel_line_latency_relay \
  >/dev/null

echo "== qel: the start-up CRC check over the whole modem code"
"$build/bench/qel/qel_crc_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  grep -E "^Benchmark|_median "
echo
bench/qel/crc_instructions.sh "$build"
echo
echo "== qel: line efficiency in virtual time"
"$build/bench/qel/qel_line_efficiency_bench"
echo
echo "== qel: real time"
bench/qel/realtime_download.sh "$build" 115200 "${QEL_BENCH_RUNS:-3}"
echo
echo "== qel: on real lines"
bench/qel/line_figures.sh "$build"
