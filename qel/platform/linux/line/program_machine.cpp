#include "program_machine.h"

#include <cstdlib>
#include <string>

#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/linux/pc/active_pc.h"
#include "qel/platform/print.h"
#include "real_time_machine.h"

namespace line {
namespace {

pc::EmulatedPc& build_program_machine() {
    // Static: destroyed at exit, after the program's last byte went to the UART.
    static RealTimeMachine machine;
    MachineSetup setup;
    setup.port_base = settings.port_base;
    setup.irq = settings.irq;
    setup.qel_port = std::getenv("QEL_PORT");
    setup.qel_trace = std::getenv("QEL_TRACE");
    std::string error;
    if (!machine.start(setup, error)) {
        print("  ERROR(%02d) %s\n", STATUS_HANDSHAKE_FAILED, error.c_str());
        std::exit(STATUS_HANDSHAKE_FAILED);
    }
    return machine.pc();
}

} // namespace

void use_program_machine() { pc::set_machine_provider(build_program_machine); }

} // namespace line
