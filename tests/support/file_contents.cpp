/*
 * Copies the file's stream buffer in binary mode, so zero bytes and line ends survive.
 */
#include "tests/support/file_contents.h"

#include <fstream>
#include <sstream>

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
