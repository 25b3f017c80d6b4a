#pragma once
// A whole file as bytes, for the tests; empty when it cannot be read.
#include <filesystem>
#include <string>

std::string read_file(const std::filesystem::path& path);
