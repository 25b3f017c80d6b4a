/*
 * Runs ConvertFile with input, output and console held in memory, and judges the outcome.
 * RunConversion records status, texts, output bytes and heap counts in a ConversionRun;
 * Misbehaviour then turns that record into an empty text or a description of the first broken
 * rule. Console redirection and the failing allocation are set for the duration of one run and
 * reset before it returns, so runs must not overlap.
 */
#include "fuzz/brevo/CheckedConversion.h"

#include "brevo/program/ConvertFile.h"
#include "brevo/support/Heap.h"
#include "brevo/testing/LwobReader.h"
#include "fuzz/brevo/MemoryFile.h"
#include "brevo/support/Text.h"

#include <cstdio>
#include <cstdlib>

// The explicit length keeps the zero bytes. The size field is 4 because the body is the form type
// alone.
const std::string EmptyLightWaveForm("FORM\0\0\0\x04LWOB", 12);

namespace {

// Written into the output file first; a conversion that creates the file truncates it.
const std::string notCreated = "not created by the conversion";

// The last lines a failed mesh stage prints.
const char* const stageFailures[] = {
    "Out of memory",
    "PolyFace::AlignNormals / Interal Error 2",
    "PolyFace::AlignNormals / Interal Error 3",
    "PolyFace::AlignNormals / Interal Error 4",
};

// Collects what is written to it in memory.
class MemoryConsole {
public:
    MemoryConsole() : stream(open_memstream(&text, &length)) {
        if (stream == nullptr) {
            std::abort();
        }
    }
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;
    ~MemoryConsole() {
        if (stream != nullptr) {
            std::fclose(stream);
        }
        // The buffer made by open_memstream belongs to the caller and outlives the stream.
        std::free(text);
    }

    Stream* Handle() const { return stream; }

    std::string Close() {
        // Closing brings `text` and `length` up to date, so they are read only afterwards. The
        // null that follows keeps the destructor from closing the stream again.
        std::fclose(stream);
        stream = nullptr;
        return std::string(text, length);
    }

private:
    // These two are declared before `stream` so that their initial values are set before
    // open_memstream takes their addresses.
    char* text = nullptr;
    std::size_t length = 0;
    Stream* stream;
};

std::string WrittenProblem(const ConversionRun& run) {
    if (!run.error.empty()) {
        return "succeeded but wrote to standard error: " + run.error;
    }
    if (!run.created) {
        return "succeeded without creating the output";
    }
    LwobFile file;
    const std::string problem = ReadLwob(run.written, file);
    if (!problem.empty()) {
        return "wrote a malformed LightWave file: " + problem;
    }
    if (file.surfaces.size() != 1) {
        return "wrote " + std::to_string(file.surfaces.size()) + " surfaces instead of one";
    }
    return std::string();
}

std::string FailureProblem(const ConversionRun& run) {
    if (!run.error.empty()) {
        // Exactly one line: the text starts with the prefix, ends in a line feed, and its first
        // line feed is also its last.
        const bool oneErrorLine = run.error.rfind("Error: ", 0) == 0 && run.error.back() == '\n' &&
                                  run.error.find('\n') == run.error.size() - 1;
        if (!oneErrorLine) {
            return "failed with something other than one \"Error: \" line: " + run.error;
        }
        return run.created ? "reported an error but created the output" : std::string();
    }
    const std::string last = LastOutputLine(run);
    bool stageFailed = false;
    for (const char* line : stageFailures) {
        stageFailed = stageFailed || last == line;
    }
    if (!stageFailed) {
        return "failed without a message; last line of standard output: \"" + last + "\"";
    }
    // A failed mesh stage comes after the output was opened, so here the file has to exist and
    // hold the bare form.
    if (!run.created || run.written != EmptyLightWaveForm) {
        return "a failed mesh stage did not leave the empty LightWave form";
    }
    return std::string();
}

}  // namespace

std::string LastOutputLine(const ConversionRun& run) {
    std::string text = run.output;
    if (text.empty() || text.back() != '\n') {
        return std::string();
    }
    text.pop_back();
    // For "Aligning part 9\rOut of memory\n" this finds the carriage return, and the result is
    // "Out of memory".
    const std::size_t lastBreak = text.find_last_of("\n\r");
    return lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
}

ConversionRun RunConversion(const std::string& input, const char* prefix, long failingAllocation) {
    MemoryFile in;
    MemoryFile out;
    in.Replace(input);
    out.Replace(notCreated);
    MemoryConsole output;
    MemoryConsole error;
    RedirectConsole(output.Handle(), error.Handle());

    // The counters are compared before and after, so blocks that were already live do not count
    // against this run.
    const long liveBefore = HeapLiveBlocks();
    const long countBefore = HeapAllocationCount();
    HeapFailAt(failingAllocation);
    const int status = ConvertFile(in.Path(), out.Path(), prefix);
    // Disarmed straight after the conversion, so that a failure it never reached cannot hit later
    // code.
    HeapFailAt(0);
    const long allocations = HeapAllocationCount() - countBefore;
    const long leaked = HeapLiveBlocks() - liveBefore;

    // The console lets go of both streams before Close ends them.
    RedirectConsole(nullptr, nullptr);
    const std::string written = out.Contents();
    // Creation is inferred from the marker text having gone, so even an empty output counts as
    // created.
    const bool created = written != notCreated;
    return {status, output.Close(), error.Close(), created, created ? written : std::string(), allocations, leaked};
}

std::string Misbehaviour(const ConversionRun& run) {
    // Leaks are judged first, since they are wrong whatever the status.
    if (run.leakedBlocks != 0) {
        return "left " + std::to_string(run.leakedBlocks) + " heap blocks allocated";
    }
    switch (run.status) {
        case 0:
            return WrittenProblem(run);
        case 1:
            return FailureProblem(run);
        default:
            return "ended with status " + std::to_string(run.status);
    }
}
