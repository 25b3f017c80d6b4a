// One real-time session: the modem on a pseudo-terminal or TCP connection until the PC hangs up,
// the line stays idle, or the time runs out.
#pragma once

#include "modem.h"
#include "options.h"
#include "trace.h"

namespace modem_sim {

// Returns the exit status: 0 after a session, 1 when the line could not be set up.
int run_session(const ProgramOptions& options, Modem& modem, Trace& trace);

}  // namespace modem_sim
