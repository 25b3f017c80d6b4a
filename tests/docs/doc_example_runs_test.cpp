// Every example of the README and the manual pages, run as a user would run it, so that none
// goes stale. Each runs in a scratch folder that holds the sample objects of samples/, a link
// "build" to the build tree and the example files of its document, with build/bin first on the
// PATH, HOME in the scratch folder, a headless DOSBox, and "y" as the answer to any prompt. The
// installed MS-DOS folder is the build tree's. A modem example gets a
// `modem-sim --pty` whose pseudo-terminal replaces /dev/ttyUSB0 (and ttyUSB0, DOSBox's name for
// it), and passes only when the simulator saw both images accepted.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/child_process.h"
#include "tests/support/command.h"
#include "tests/docs/documents.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

struct Example {
  std::string document;
  DocBlock block;
};

// Where the example is, for gtest's listing of the test.
void PrintTo(const Example& example, std::ostream* out) { *out << example.document << ":" << example.block.line; }

std::vector<Example> runnable_examples() {
  std::vector<Example> examples;
  for (const Document& document : user_documents()) {
    for (const DocBlock& block : blocks_of(document)) {
      if (block.kind == BlockKind::Plain || block.kind == BlockKind::Modem) examples.push_back({document.name, block});
    }
  }
  return examples;
}

std::vector<DocBlock> example_files_of(const std::string& document_name) {
  std::vector<DocBlock> files;
  for (const Document& document : user_documents()) {
    if (document.name != document_name) continue;
    for (const DocBlock& block : blocks_of(document)) {
      if (block.kind == BlockKind::File) files.push_back(block);
    }
  }
  return files;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class DocExample : public ::testing::TestWithParam<Example> {};

TEST_P(DocExample, Runs) {
  const Example& example = GetParam();
  const bool modem = example.block.kind == BlockKind::Modem;
  if (!HAVE_QEL_EXE && example.block.text.find("dosbox") != std::string::npos) {
    GTEST_SKIP() << "QEL.EXE is not built with this compiler";
  }
  ScratchDirectory scratch;
  const fs::path folder = scratch.path();
  for (const fs::directory_entry& sample : fs::directory_iterator(SOURCE_DIR "/samples")) {
    fs::copy(sample.path(), folder / sample.path().filename());
  }
  fs::create_directory_symlink(BUILD_DIR, folder / "build");

  const fs::path report = folder / "modem-report.json";
  std::unique_ptr<ChildProcess> modem_sim;
  std::string pty;
  if (modem) {
    // The simulator as a user starts it: its defaults are what the documents' times assume.
    modem_sim =
        std::make_unique<ChildProcess>(MODEM_SIM, std::vector<std::string>{"--pty", "--report", report.string()});
    pty = modem_sim->first_line(10000);
    ASSERT_EQ(pty.rfind("/dev/", 0), 0u) << "modem-sim gave no pseudo-terminal: " << pty;
  }
  // A user's device becomes the simulator's pseudo-terminal: its path, or its name under /dev.
  auto on_this_machine = [&](std::string text) {
    text = replaced(text, "/usr/share/velmont-tools/dos", BUILD_DIR "/dist/QEL");
    return modem ? replaced(replaced(text, "/dev/ttyUSB0", pty), "ttyUSB0", pty.substr(5)) : text;
  };
  for (const DocBlock& file : example_files_of(example.document)) {
    std::string contents = on_this_machine(file.text);
    // A headless DOSBox session ends when its batch ends.
    if (contents.find("[autoexec]") != std::string::npos) contents += "exit\n";
    std::ofstream(folder / file.argument, std::ios::binary) << contents;
  }

  ChildOptions options;
  options.directory = folder.string();
  options.environment = {
      "PATH=" BUILD_DIR "/bin:" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin"),
      "HOME=" + folder.string(), "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  options.input = "y";
  const std::string script = on_this_machine(example.block.text);
  const auto start = std::chrono::steady_clock::now();
  const CommandResult run = run_command({"bash", "-e", "-o", "pipefail", "-c", script}, options, 240);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // A figure beside the promise, not an assertion: a loaded machine is slower.
  std::printf("%s:%d took %.1f s; the text says %s\n", example.document.c_str(), example.block.line, took.count(),
              example.block.duration.c_str());
  EXPECT_FALSE(run.timed_out) << script;
  EXPECT_EQ(run.exit_status, 0) << script << "\n" << run.output;

  if (modem) {
    EXPECT_EQ(modem_sim->wait(30000), 0) << modem_sim->output();
    const std::string seen = read_file(report);
    EXPECT_EQ(count_of(seen, "\"accepted\": true"), 2u) << seen.substr(0, 2000);
    EXPECT_EQ(count_of(seen, "\"final_report\": 20"), 2u) << seen.substr(0, 2000);
  }
}

std::string example_name(const ::testing::TestParamInfo<Example>& info) {
  std::string name;
  for (char c : info.param.document) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_line_" + std::to_string(info.param.block.line);
}

INSTANTIATE_TEST_SUITE_P(UserDocuments, DocExample, ::testing::ValuesIn(runnable_examples()), example_name);

}  // namespace
