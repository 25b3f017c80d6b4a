// The documents keep their promises mechanically: every block is marked, the README opens with
// the two commands, and every option the programs take is documented.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/command.h"
#include "tests/docs/doc_blocks.h"
#include "tests/docs/documents.h"

namespace {

// Runs both parsers on small documents held in strings, so a failure here points at the parsing
// and not at the wording of the real documents.
TEST(DocBlocks, MarksOfMarkdownAndManPagesAreRead) {
  const std::string markdown =
      "# T\n\n<!-- example: plain; about 1 s -->\n```sh\nbrevo a b\n```\n\n<!-- example-file: qmb.cfg "
      "-->\n```\nAT&F\n```\n"
      "<!-- not-run: output -->\n\n```\nOK\n```\ntext\n```\nloose\n```\n<!-- example: bogus -->\n```\nx\n```\n";
  const std::vector<DocBlock> md = markdown_blocks(markdown);
  ASSERT_EQ(md.size(), 5u);
  EXPECT_EQ(md[0].kind, BlockKind::Plain);
  EXPECT_EQ(md[0].line, 5);
  EXPECT_EQ(md[0].text, "brevo a b\n");
  EXPECT_EQ(md[0].duration, "about 1 s");
  EXPECT_EQ(md[1].kind, BlockKind::File);
  EXPECT_EQ(md[1].argument, "qmb.cfg");
  // The blank line between this mark and its fence does not cancel the mark.
  EXPECT_EQ(md[2].kind, BlockKind::NotRun);
  EXPECT_EQ(md[2].argument, "output");
  EXPECT_EQ(md[3].kind, BlockKind::Unmarked);  // a text line stands between mark and block
  EXPECT_EQ(md[4].kind, BlockKind::Unmarked);  // an unknown kind is no mark

  const std::string man = ".SH EXAMPLES\n.\\\" example: modem\n.EX\nqel \\-\\-x a\\eb\n.EE\n.PP\n.EX\nplain\n.EE\n";
  const std::vector<DocBlock> roff = man_page_blocks(man);
  ASSERT_EQ(roff.size(), 2u);
  EXPECT_EQ(roff[0].kind, BlockKind::Modem);
  // Each "\-" has become a hyphen and "\e" a backslash.
  EXPECT_EQ(roff[0].text, "qel --x a\\b\n");
  // The mark of the first block was used up there and does not carry over to this one.
  EXPECT_EQ(roff[1].kind, BlockKind::Unmarked);
}

TEST(UserDocuments, EveryBlockIsMarked) {
  for (const Document& document : user_documents()) {
    const std::vector<DocBlock> blocks = blocks_of(document);
    // A document that cannot be read comes back as empty text and so has no blocks. Without this
    // check the loop below would run zero times and the test would pass.
    EXPECT_FALSE(blocks.empty()) << document.name;
    for (size_t i = 0; i < blocks.size(); ++i) {
      // The README's opening commands run the demo and this very test suite.
      if (document.name == "README.md" && i == 0) continue;
      // An expectation rather than an assertion, so that one run lists all the unmarked blocks
      // instead of stopping at the first.
      EXPECT_NE(blocks[i].kind, BlockKind::Unmarked) << document.name << ":" << blocks[i].line << "\n"
                                                     << blocks[i].text;
      // A reader should know what an example costs before running it.
      if (blocks[i].kind == BlockKind::Plain || blocks[i].kind == BlockKind::Modem) {
        EXPECT_FALSE(blocks[i].duration.empty()) << document.name << ":" << blocks[i].line << " states no duration";
      }
    }
  }
}

TEST(UserDocuments, ReadmeOpensWithTheDemoAndTestCommands) {
  const std::string readme = read_source_file("README.md");
  EXPECT_EQ(readme.rfind("# ", 0), 0u);
  const size_t title_end = readme.find('\n');
  const std::string commands = "\n\n```\nscripts/demo\nscripts/test\n```\n\n";
  // The compared part starts at the newline that ends the title, so the first "\n" of commands is
  // that line end and the second is the blank line. Nothing else may stand between the title and
  // the block.
  EXPECT_EQ(readme.substr(title_end, commands.size()), commands);
}

// What a user asks the documents for, by the examples that show it.
TEST(UserDocuments, ExamplesShowWhatUsersAskFor) {
  std::vector<std::string> readme_examples;
  // Relies on README.md being the first entry of user_documents(); the manual pages do not count
  // here.
  for (const DocBlock& block : blocks_of(user_documents()[0])) {
    if (block.kind == BlockKind::Plain || block.kind == BlockKind::Modem) readme_examples.push_back(block.text);
  }
  // Each pattern is searched for anywhere in an example's whole text, which may span several
  // lines. The surface prefix is the extra word after the .lwo name, so a plain conversion to .lwo
  // does not satisfy that entry. The loop pattern wants a line break after "do" and allows
  // indentation before brevo.
  const std::vector<std::pair<const char*, std::regex>> wanted = {
      {"flash a modem on /dev/ttyUSB0", std::regex("QEL_PORT=/dev/ttyUSB0 qel ")},
      {"flash from DOSBox", std::regex("dosbox -conf ")},
      {"convert with a surface prefix", std::regex("brevo \\S+\\.iob \\S+\\.lwo \\w+")},
      {"convert a folder with a shell loop", std::regex("for \\w+ in [^\\n]*; do\\n\\s*brevo ")},
      {"convert to binary glTF", std::regex("brevo \\S+\\.iob \\S+\\.glb")},
      {"convert to glTF as JSON", std::regex("brevo \\S+\\.iob \\S+\\.gltf")},
      {"convert to OBJ", std::regex("brevo \\S+\\.iob \\S+\\.obj")},
      {"convert to STL", std::regex("brevo \\S+\\.iob \\S+\\.stl")},
  };
  for (const auto& [what, pattern] : wanted) {
    const std::regex& example_pattern = pattern;  // C++17 lambdas cannot capture a structured binding
    // One matching example is enough, and the same example may satisfy several entries.
    EXPECT_TRUE(std::any_of(readme_examples.begin(), readme_examples.end(),
                            [&](const std::string& text) { return std::regex_search(text, example_pattern); }))
        << "no README example to " << what;
  }
}

// The first group of each line that the pattern matches from its start.
std::set<std::string> line_matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  std::istringstream lines(text);
  std::smatch match;
  for (std::string line; std::getline(lines, line);) {
    // match_continuous ties the match to the start of the line, so an option named in the middle
    // of a description is not collected. The set drops repeats.
    if (std::regex_search(line, match, pattern, std::regex_constants::match_continuous)) found.insert(match[1]);
  }
  return found;
}

TEST(UserDocuments, ModemSimManualPageHasEveryOptionOfItsHelp) {
  const CommandResult help = run_command({MODEM_SIM, "--help"});
  ASSERT_EQ(help.exit_status, 0) << help.output;
  // Takes the options from lines indented by exactly two spaces; the group leaves the indentation
  // out of the stored name.
  const std::set<std::string> options = line_matches(help.output, std::regex("  (--[a-z-]+)"));
  // Guards the loop below: if the layout of the help changed and the pattern found nothing, there
  // would be no option to miss and the test would pass.
  EXPECT_GT(options.size(), 10u);
  std::string page = read_source_file("doc/man/modem-sim.1");
  // The page writes a hyphen as "\-", so "\-\-pty" has to become "--pty" before the names from the
  // help can be found in it.
  page = std::regex_replace(page, std::regex("\\\\-"), "-");
  for (const std::string& option : options) {
    EXPECT_NE(page.find(option), std::string::npos) << option << " is not in modem-sim.1";
  }
}

TEST(UserDocuments, EveryQelOptionAndExitStatusIsDocumented) {
  const std::string page = read_source_file("doc/man/qel.1");
  const std::string readme = read_source_file("README.md");
  const std::vector<std::pair<const char*, const char*>> options = {
      {".BI /C= n", "| `/c=n` |"},     {".BI /I= n", "| `/i=n` |"},
      {".BI /A= hex", "| `/a=hex` |"}, {".BI /B= rate", "| `/b=rate` |"},
      {".B /Q", "| `/q` |"},           {".B /P", "| `/p` |"},
      {".B /?", "| `/?` |"},           {".B /U", "| `/u` |"}};
  for (const auto& [man_heading, readme_row] : options) {
    // The heading must be a whole line of the manual page, while the README row only has to start
    // a line, since the description follows in the next column.
    EXPECT_NE(page.find(std::string("\n") + man_heading + "\n"), std::string::npos) << man_heading;
    EXPECT_NE(readme.find(std::string("\n") + readme_row), std::string::npos) << readme_row;
  }
  const size_t begin = readme.find("### Exit statuses");
  // Cuts out the section up to the next heading, so numbers in other tables cannot match. If no
  // heading follows, find gives npos and the cut runs to the end of the text.
  const std::string statuses = readme.substr(begin, readme.find("\n#", begin + 1) - begin);
  for (int status : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 24, 25, 26, 27, 28, 29, 30, 31, 32}) {
    // A row may list several statuses in its first column: 7 is found in "| 6, 7 |" by skipping
    // "6, ". The space or comma after the number keeps 1 from matching a row for 13.
    EXPECT_TRUE(std::regex_search(statuses, std::regex("\\n\\| ([0-9]+, )*" + std::to_string(status) + "[ ,]")))
        << "README: no qel exit status " << status;
  }
}

}  // namespace
