#pragma once
// What a host line said while a test used it, kept for the test to look at.
#include <string>
#include <vector>

#include "qel/platform/linux/line/host_line.h"

namespace line {

struct RecordedNotes : LineNotes {
  void setup(const std::string& text) override { setups.push_back(text); }
  void trace(const std::string& text) override { traces.push_back(text); }
  void tell(const std::string& text) override { told.push_back(text); }

  std::vector<std::string> setups;
  std::vector<std::string> traces;
  std::vector<std::string> told;
};

}  // namespace line
