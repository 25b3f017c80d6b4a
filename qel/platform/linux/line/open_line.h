#pragma once
// Opens the host line that a LineName names.
#include <memory>
#include <string>

#include "host_line.h"
#include "line_name.h"

namespace line {

// How long a TCP connection may take to be set up.
constexpr int connect_timeout_ms = 5000;

std::unique_ptr<HostLine> open_line(const LineName& name, uint32_t bit_rate, std::string& error);

}  // namespace line
