// Bytes per second of the start-up check over the whole embedded modem code, and of the bare update
// over the same bytes in one plain array, which shows what reading through the chunk table costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "qel/images/crc16.h"
#include "qel/images/images.h"
#include "qel/images/validate_modem_code.h"
#include "qel/platform/memory.h"

namespace {

std::vector<uint8_t> modem_code_as_one_array() {
  std::vector<uint8_t> bytes;
  for (unsigned chunk = 0; chunk < chunk_count; ++chunk) {
    for (uint16_t offset = 0; offset < chunk_table.lengths[chunk]; ++offset) {
      bytes.push_back(far_byte(chunk_table.segments[chunk], offset));
    }
  }
  return bytes;
}

void BM_ValidateModemCode(benchmark::State& state) {
  for (auto _ : state) {
    crc_accumulator = 0xFFFF;
    const uint16_t crc = validate_modem_code();
    benchmark::DoNotOptimize(crc);
    if (crc != EXPECTED_IMAGE_CRC) {
      state.SkipWithError("the image does not check out");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * modem_code_length);
}
BENCHMARK(BM_ValidateModemCode);

void BM_Crc16UpdateOverAnArray(benchmark::State& state) {
  const std::vector<uint8_t> bytes = modem_code_as_one_array();
  for (auto _ : state) {
    crc_accumulator = 0xFFFF;
    for (uint8_t byte : bytes) crc16_update(byte);
    benchmark::DoNotOptimize(crc_accumulator);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_Crc16UpdateOverAnArray);

}  // namespace

BENCHMARK_MAIN();
