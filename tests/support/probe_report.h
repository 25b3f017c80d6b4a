// Readers of what PROBE.EXE STATE prints (tests/dosbox/probe.cpp).
#pragma once

#include <string>
#include <vector>

// One line of the report, e.g. "INT09=F000:E987" for "INT09"; empty when there is none.
std::string state_line(const std::string& report, const std::string& name);
// Whether the report shows the IRQ masked at the interrupt controller ("MASK=B8").
bool irq_masked(const std::string& report, int irq);

// What differs from the machine qel gives back, comparing the reports of PROBE STATE before and
// after a run of QEL.EXE on COM1 (IRQ 4, vector 0Ch) or COM2 (IRQ 3, vector 0Bh): the keyboard,
// timer tick and UART vectors must be as before, the IRQ masked again, the other UART untouched,
// and qel's own UART as qel leaves it (IER 03h, 8N1, MCR 0Bh with OUT2, the divisor last written).
// Empty when nothing differs.
std::string machine_not_given_back(const std::string& before, const std::string& after, int com_number,
                                   unsigned divisor);

// The fields PROBE UART prints, in its order (tests/dosbox/probe.cpp, measure_uart, says what each
// measures); a report lacking one of them is incomplete.
const std::vector<std::string>& probe_uart_fields();
