#pragma once
// One whole conversion run entirely in memory (input, output and console), and the rule that every
// run must keep whatever its input: the fuzz target and the robustness tests judge runs by it.

#include <string>

struct ConversionRun {
    int status;
    std::string output;   // standard output
    std::string error;    // standard error
    bool created;         // the output file was created
    std::string written;  // the output file's content when created
    long allocations;     // heap allocations requested, failed ones included
    long leakedBlocks;    // heap blocks still live afterwards
};

// ConvertFile over `input`. With failingAllocation k >= 1, the k-th allocation of the conversion
// fails.
ConversionRun RunConversion(const std::string& input, const char* prefix = nullptr, long failingAllocation = 0);

// Empty when the run ended in one of the ways a conversion may end; otherwise what went wrong:
// - status 0, nothing on standard error, and a well-formed LightWave file of one surface;
// - status 1 with one "Error: " line on standard error and no output file;
// - status 1 with a failed mesh stage: its line last on standard output, nothing on standard
//   error, and the output the empty LightWave form.
// Nothing may stay allocated in any case.
std::string Misbehaviour(const ConversionRun& run);

// The last line of standard output without its line feed, from after any carriage return in it
// (progress lines end in one); empty unless the output ends with a line feed.
std::string LastOutputLine(const ConversionRun& run);

// The 12-byte LightWave form without chunks that a failed mesh stage leaves.
extern const std::string EmptyLightWaveForm;
