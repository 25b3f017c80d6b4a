// The report as JSON, for scripts and tests outside the process.
#pragma once

#include <string>

#include "modem-sim/engine/report.h"

namespace modem_sim {

std::string report_json(const Report& report);

}  // namespace modem_sim
