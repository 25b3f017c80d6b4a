#pragma once
// Opens the host line that a LineName names, at bit_rate; what it says while it runs goes to notes.
#include <memory>

#include "qel/platform/linux/line/host_line.h"
#include "qel/platform/linux/line/line_name.h"

namespace line {

std::unique_ptr<HostLine> open_line(const LineName& name, uint32_t bit_rate, LineNotes& notes, LineError& error);

}  // namespace line
