#pragma once
// The documents whose examples are tested, and reading them.
#include <string>
#include <vector>

#include "tests/docs/doc_blocks.h"

struct Document {
  std::string name;  // relative to the source tree
  bool man_page;
};

const std::vector<Document>& user_documents();
std::string read_source_file(const std::string& name);
std::vector<DocBlock> blocks_of(const Document& document);
