/*
 * Lists the documents under test, reads them from the source tree and picks the block parser that
 * fits each.
 */
#include "tests/docs/documents.h"

#include <fstream>
#include <sstream>

const std::vector<Document>& user_documents() {
  // README.md has to stay first: a test takes it by index 0.
  static const std::vector<Document> documents = {
      {"README.md", false}, {"doc/man/qel.1", true}, {"doc/man/brevo.1", true}, {"doc/man/modem-sim.1", true}};
  return documents;
}

std::string read_source_file(const std::string& name) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives an empty string, not an error.
  text << in.rdbuf();
  return text.str();
}

std::vector<DocBlock> blocks_of(const Document& document) {
  const std::string text = read_source_file(document.name);
  return document.man_page ? man_page_blocks(text) : markdown_blocks(text);
}
