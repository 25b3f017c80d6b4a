/*
 * Splits a document into lines and walks them once, handing back its blocks in order. The Markdown
 * and manual-page walkers share one plan: remember the last mark seen, let read_mark turn it into
 * kind, argument and duration when a block opens, then gather text up to the closing line. They
 * differ in what opens a block, how a mark is written and whether escapes are undone.
 */
#include "tests/docs/doc_blocks.h"

#include <sstream>

namespace {

std::vector<std::string> lines_of(const std::string& document) {
  std::vector<std::string> lines;
  std::istringstream in(document);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "example: plain; about 1 s", "example-file: NAME", "not-run: WHY" into a block's kind, argument
// and duration.
void read_mark(const std::string& mark, DocBlock& block) {
  const size_t colon = mark.find(':');
  if (colon == std::string::npos) return;
  const std::string name = trimmed(mark.substr(0, colon));
  std::string value = trimmed(mark.substr(colon + 1));
  // Only an example's value is split here, so the reason of a not-run mark may hold a semicolon.
  // "modem; about 35 s" leaves "modem" to compare below.
  const size_t semicolon = value.find(';');
  if (name == "example" && semicolon != std::string::npos) {
    block.duration = trimmed(value.substr(semicolon + 1));
    value = trimmed(value.substr(0, semicolon));
  }
  if (name == "example" && value == "plain") block.kind = BlockKind::Plain;
  if (name == "example" && value == "modem") block.kind = BlockKind::Modem;
  if (name == "example-file" && !value.empty()) block.kind = BlockKind::File;
  if (name == "not-run" && !value.empty()) block.kind = BlockKind::NotRun;
  if (block.kind == BlockKind::File || block.kind == BlockKind::NotRun) block.argument = value;
}

// The text between a prefix and a suffix, or nothing when the line is not so framed.
bool framed(const std::string& line, const std::string& prefix, const std::string& suffix, std::string& inner) {
  const std::string text = trimmed(line);
  // The length test keeps prefix and suffix from sharing characters: "<!-->" starts and ends
  // correctly, but has 5 characters where 7 are needed.
  if (text.size() < prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  inner = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
  return true;
}

// The roff escapes the manual pages use in examples.
std::string unescaped(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '-' || line[i + 1] == 'e')) {
      text += line[i + 1] == '-' ? '-' : '\\';
      // Skips the character just decoded, so it is not read again as the start of an escape.
      ++i;
    } else {
      text += line[i];
    }
  }
  return text;
}

}  // namespace

std::vector<DocBlock> markdown_blocks(const std::string& document) {
  const std::vector<std::string> lines = lines_of(document);
  std::vector<DocBlock> blocks;
  std::string mark;  // of the last non-empty line before a block
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("```", 0) != 0) {
      std::string inner;
      // A blank line keeps the mark; other text replaces it with nothing.
      if (!trimmed(lines[i]).empty()) mark = framed(lines[i], "<!--", "-->", inner) ? inner : "";
      continue;
    }
    DocBlock block;
    // i counts from 0 and stands on the fence: a fence at index 3 has its first text line at 5.
    block.line = static_cast<int>(i) + 2;
    read_mark(mark, block);
    // Stops on the closing fence, which the outer ++i then passes; otherwise it would open another
    // block.
    for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) block.text += lines[i] + "\n";
    blocks.push_back(block);
    mark.clear();
  }
  return blocks;
}

std::vector<DocBlock> man_page_blocks(const std::string& document) {
  const std::vector<std::string> lines = lines_of(document);
  std::vector<DocBlock> blocks;
  std::string mark;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (trimmed(lines[i]) != ".EX") {
      if (lines[i].rfind(".\\\"", 0) == 0) {
        mark = lines[i].substr(3);
      } else if (!trimmed(lines[i]).empty()) {
        mark.clear();
      }
      continue;
    }
    DocBlock block;
    block.line = static_cast<int>(i) + 2;
    read_mark(mark, block);
    for (++i; i < lines.size() && trimmed(lines[i]) != ".EE"; ++i) block.text += unescaped(lines[i]) + "\n";
    blocks.push_back(block);
    mark.clear();
  }
  return blocks;
}
