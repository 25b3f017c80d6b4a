#pragma once
// The code blocks of the README (fenced with ```) and of the manual pages (.EX to .EE), with the
// mark that says what a test does with each:
//   README:       <!-- example: plain -->  on the line before the block
//   manual page:  .\" example: plain       on the line before .EX
// Marks: "example: plain" runs the block as a shell script; "example: modem" runs it with a
// simulated modem whose pseudo-terminal stands in for /dev/ttyUSB0; "example-file: NAME" is a file
// the examples of the same document find in their folder; "not-run: WHY" is not run, for the
// reason given. A block without a mark is a fault of the document. An example's mark also says
// how long it takes, after a semicolon: "example: modem; about 35 s".
#include <string>
#include <vector>

enum class BlockKind { Unmarked, Plain, Modem, File, NotRun };

struct DocBlock {
  int line = 0;  // of the block's first text line, from 1
  BlockKind kind = BlockKind::Unmarked;
  std::string argument;  // the file name of an example-file, the reason of not-run
  std::string duration;  // of an example, as its mark states it ("about 35 s")
  std::string text;      // the lines of the block, each with its line end
};

std::vector<DocBlock> markdown_blocks(const std::string& document);
std::vector<DocBlock> man_page_blocks(const std::string& document);
