// One real-time session: the modem on a pseudo-terminal or TCP connection until the PC hangs up,
// the line stays idle, or the time runs out.
#pragma once

#include "modem-sim/engine/modem.h"
#include "modem-sim/program/sim_options.h"
#include "modem-sim/program/trace.h"

namespace modem_sim {

// The exit status when the time limit passed without a PC that spoke on the line.
constexpr int kNoSessionStatus = 3;

// Returns the exit status: 0 after a session was served, 1 when the line could not be set up,
// kNoSessionStatus when no PC connected.
int run_session(const ProgramOptions& options, Modem& modem, Trace& trace);

}  // namespace modem_sim
