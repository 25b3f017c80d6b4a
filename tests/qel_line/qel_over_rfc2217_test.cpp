// qel against the tests' own RFC 2217 server: the faults of a network serial server end the run
// with one ERROR(15) line that says why, and the Telnet layer never shows in the modem's bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "child_process.h"
#include "rfc2217_test_server.h"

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
    EXPECT_TRUE(server.data().empty()); // not one byte for the modem
}

} // namespace
} // namespace qel_line_test
