/*
 * Runs node and assimp on written files and turns exit status and printed text into results the
 * tests can compare. A failed run hands back the program's own output as the explanation.
 */
#include "brevo/export/tests/ExternalReaders.h"

#include "tests/support/command.h"
#include "tests/support/file_contents.h"

#include <sstream>

// One run takes all the paths, so a single bad file fails the whole report.
ValidatorReport ValidateGltf(const std::vector<std::string>& paths) {
    std::vector<std::string> argv{"node", BREVO_GLTF_VALIDATOR};
    argv.insert(argv.end(), paths.begin(), paths.end());
    const CommandResult result = run_command(argv, {}, 300);
    return {result.exit_status == 0, result.output};
}

namespace {

// "(x y z)" behind a label, as assimp prints a point.
Point PointAfter(const std::string& line) {
    Point p{};
    // Without a "(" the line is read from its start, as npos + 1 wraps to 0.
    std::istringstream in(line.substr(line.find('(') + 1));
    in >> p[0] >> p[1] >> p[2];
    return p;
}

}  // namespace

AssimpSummary AssimpInfo(const std::string& path) {
    AssimpSummary summary;
    const CommandResult result = run_command({"assimp", "info", path});
    if (result.exit_status != 0) {
        summary.error = result.output;
        return summary;
    }
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match only there, which makes this a prefix
        // test.
        if (line.rfind("Faces:", 0) == 0) {
            summary.faces = std::stol(line.substr(6));
        } else if (line.rfind("Minimum point", 0) == 0) {
            summary.minimum = PointAfter(line);
        } else if (line.rfind("Maximum point", 0) == 0) {
            summary.maximum = PointAfter(line);
        }
    }
    // Still -1 when no "Faces:" line came; a count of 0 is a valid answer.
    if (summary.faces < 0) {
        summary.error = "no face count in:\n" + result.output;
    }
    return summary;
}

std::string AssimpExportRead(const std::string& path, const std::string& scratchDirectory, ReadScene& scene) {
    // The name is fixed, so another export into the same directory replaces this one.
    const std::string out = scratchDirectory + "/assimp.obj";
    const CommandResult result = run_command({"assimp", "export", path, out});
    if (result.exit_status != 0) {
        return result.output;
    }
    return ReadObj(read_file(out), read_file(scratchDirectory + "/assimp.mtl"), scene);
}
