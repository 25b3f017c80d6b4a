// qel against the tests' own RFC 2217 server: the faults of a network serial server end the run
// with one ERROR(15) line that says why, and the Telnet layer never shows in the modem's bytes.
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"
#include "tests/support/rfc2217_test_server.h"
#include "tests/support/scratch_directory.h"

namespace qel_line_test {
namespace {

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(QelOverRfc2217, AServerThatRefusesTheOptionEndsTheRunAtOnce) {
  line::Rfc2217ServerScript script;
  script.refuse_com_port = true;
  line::Rfc2217TestServer server(script);
  ChildProcess program(QEL_BIN, {"/P", "/B=115200"}, {"QEL_PORT=rfc2217://" + server.address()});
  EXPECT_EQ(program.wait(5000), 15) << program.output();
  EXPECT_NE(program.output().find("  ERROR(15) Cannot use rfc2217://" + server.address() +
                                  ": the server refuses the COM-PORT-OPTION (RFC 2217), so it cannot set the "
                                  "port's bit rate\n"),
            std::string::npos)
      << program.output();
  EXPECT_EQ(count_of(program.output(), "ERROR("), 1) << program.output();
  EXPECT_TRUE(server.data().empty());  // not one byte for the modem
}

// The server answers the wake sequence with IAC (doubled on the wire) and a wake reply, then
// misbehaves at the probe's rate change: qel gives the line up at once with one ERROR(15) line
// that says why, not after the handshake's ten-second window.
TEST(QelOverRfc2217, AServerThatFailsMidRunEndsTheRunAtOnceWithOneLineThatSaysWhy) {
  struct Case {
    const char* name;
    uint32_t unacknowledged_rate;
    std::size_t drop_after;
    std::string line;
  };
  const Case cases[] = {
      {"acknowledgement lost", 19200, 0,
       "Cannot use rfc2217://%s: no acknowledgement of SET-BAUDRATE 19200 within 1000 ms\n"},
      {"connection dropped", 0, 11, "Lost the line rfc2217://%s while "},
  };
  for (const Case& c : cases) {
    line::Rfc2217ServerScript script;
    script.unacknowledged_rate = c.unacknowledged_rate;
    script.drop_after = c.drop_after;
    script.replies = {{10, {0xFF, QEL_FIRST_WAKE_REPLY}}};
    line::Rfc2217TestServer server(script);
    const ScratchDirectory scratch;
    const std::string trace_path = (scratch.path() / "rfc2217.trace").string();
    ChildProcess program(QEL_BIN, {"/P", "/B=115200"},
                         {"QEL_PORT=rfc2217://" + server.address(), "QEL_TRACE=" + trace_path});
    EXPECT_EQ(program.wait(5000), 15) << c.name << "\n" << program.output();
    char expected[200];
    std::snprintf(expected, sizeof expected, c.line.c_str(), server.address().c_str());
    EXPECT_NE(program.output().find(std::string("  ERROR(15) ") + expected), std::string::npos) << c.name << "\n"
                                                                                                << program.output();
    EXPECT_EQ(program.output().find("Handshake failed"), std::string::npos) << c.name << "\n" << program.output();
    EXPECT_EQ(count_of(program.output(), "ERROR("), 1) << c.name << "\n" << program.output();
    // The IAC came as one byte of data, before the wake reply.
    std::string trace = read_file(trace_path);
    char wake[32];
    std::snprintf(wake, sizeof wake, " rx %02X 115200\n", QEL_FIRST_WAKE_REPLY);
    EXPECT_EQ(count_of(trace, " rx FF "), 1) << c.name << "\n" << trace;
    EXPECT_LT(trace.find(" rx FF 115200\n"), trace.find(wake)) << c.name << "\n" << trace;
    EXPECT_GE(server.data().size(), 10u) << c.name;  // the wake sequence
  }
}

}  // namespace
}  // namespace qel_line_test
