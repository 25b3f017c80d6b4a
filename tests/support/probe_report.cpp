/*
 * Cuts NAME=value lines out of the probe's text reports and compares the machine before and after
 * a run. Differences are gathered as text, so an empty result means that every check passed.
 */
#include "tests/support/probe_report.h"

#include <cstdio>

std::string state_line(const std::string& report, const std::string& name) {
  const size_t start = report.find(name + "=");
  if (start == std::string::npos) return {};
  // The name stays in the result, and a last line without a line end runs to the end of the
  // report.
  return report.substr(start, report.find("\r\n", start) - start);
}

bool irq_masked(const std::string& report, int irq) {
  const std::string mask = state_line(report, "MASK");
  // "MASK=" and two hex digits make 7 characters. MASK=B8 has bit 4 set, so IRQ 4 is masked; a
  // missing line counts as not masked.
  if (mask.size() != 7) return false;
  return (std::stoi(mask.substr(5), nullptr, 16) >> irq & 1) != 0;
}

std::string machine_not_given_back(const std::string& before, const std::string& after, int com_number,
                                   unsigned divisor) {
  const bool com1 = com_number == 1;
  std::string differences;
  auto expect = [&](const std::string& name, const std::string& wanted) {
    const std::string found = state_line(after, name);
    // An empty wanted value means the earlier report lacked the line, which counts as a difference
    // even if both lack it.
    if (wanted.empty() || found != wanted) differences += "after: '" + found + "', wanted: '" + wanted + "'\n";
  };
  // The used port's own interrupt vector must be unchanged, but of the port lines only the other
  // port's.
  for (const char* unchanged : {"INT09", "INT1C", com1 ? "INT0C" : "INT0B", com1 ? "COM2" : "COM1"}) {
    expect(unchanged, state_line(before, unchanged));
  }
  const int irq = com1 ? 4 : 3;
  if (!irq_masked(after, irq))
    differences += "IRQ " + std::to_string(irq) + " is not masked: " + state_line(after, "MASK") + "\n";
  char divisor_text[5];
  // Four digits and the terminator fill the buffer; a divisor of 12 becomes 000C.
  std::snprintf(divisor_text, sizeof divisor_text, "%04X", divisor & 0xFFFF);
  expect(com1 ? "COM1" : "COM2", std::string(com1 ? "COM1" : "COM2") + "=IER:03 LCR:03 MCR:0B DL:" + divisor_text);
  return differences;
}

const std::vector<std::string>& probe_uart_fields() {
  static const std::vector<std::string> fields = {"THR_LSR",  "PACE",     "FIFO_IIR", "NOFIFO_IIR", "MSR",
                                                  "LOOP_MSR", "LOOP_LSR", "LOOP_RBR", "IRQ3",       "IRQ7"};
  return fields;
}
