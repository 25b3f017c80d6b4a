/*
 * Checks how choose_line turns a QEL_PORT value and a COM port base address into a device path, a
 * network address or an error. One table runs the accepted forms and compares each part of the
 * name that comes back, and a second runs malformed network addresses. A further test takes an
 * unset value with a base outside the COM table. The refusals share one helper that checks their
 * error text.
 */
#include "qel/platform/linux/line/line_name.h"

#include <gtest/gtest.h>

namespace line {
namespace {

// Parts that a kind does not use are empty strings, not nulls, because the loop compares path,
// host and port for every row.
struct Case {
  const char* qel_port;
  uint16_t port_base;
  LineName::Kind kind;
  const char* path;
  const char* host;
  const char* port;
};

TEST(ChooseLine, NamesTheLineOfEveryForm) {
  const Case cases[] = {
      {nullptr, 0x3F8, LineName::Kind::device, "/dev/ttyS0", "", ""},
      {nullptr, 0x2F8, LineName::Kind::device, "/dev/ttyS1", "", ""},
      {nullptr, 0x3E8, LineName::Kind::device, "/dev/ttyS2", "", ""},
      {nullptr, 0x2E8, LineName::Kind::device, "/dev/ttyS3", "", ""},
      {"", 0x2F8, LineName::Kind::device, "/dev/ttyS1", "", ""},
      {"/dev/ttyUSB0", 0x2F8, LineName::Kind::device, "/dev/ttyUSB0", "", ""},
      {"/dev/pts/7", 0x123, LineName::Kind::device, "/dev/pts/7", "", ""},
      {"socket://127.0.0.1:5555", 0x2F8, LineName::Kind::socket, "", "127.0.0.1", "5555"},
      {"socket://localhost:1", 0x2A0, LineName::Kind::socket, "", "localhost", "1"},
      {"socket://[::1]:65535", 0x2F8, LineName::Kind::socket, "", "::1", "65535"},
      {"rfc2217://rack-server:3333", 0x2F8, LineName::Kind::rfc2217, "", "rack-server", "3333"},
      {"rfc2217://[fe80::1]:2217", 0x2A0, LineName::Kind::rfc2217, "", "fe80::1", "2217"},
  };
  for (const Case& c : cases) {
    // A null pointer means the variable is unset, so it gets a label of its own.
    SCOPED_TRACE(c.qel_port == nullptr ? "(unset)" : c.qel_port);
    LineChoice choice = choose_line(c.qel_port, c.port_base);
    ASSERT_TRUE(choice.ok) << choice.error;
    EXPECT_EQ(choice.name.kind, c.kind);
    EXPECT_EQ(choice.name.path, c.path);
    EXPECT_EQ(choice.name.host, c.host);
    EXPECT_EQ(choice.name.port, c.port);
    EXPECT_FALSE(choice.name.shown.empty());
    // Only a line QEL_PORT did not name carries the hint that QEL_PORT exists.
    const bool from_com_table = c.qel_port == nullptr || c.qel_port[0] == '\0';
    // An expected position of 0 means the hint must begin with this phrase. An empty QEL_PORT
    // counts as unset here.
    EXPECT_EQ(choice.name.hint.find("QEL_PORT is not set"), from_com_table ? 0u : std::string::npos)
        << choice.name.hint;
  }
  // COM numbers start at 1 and ttyS numbers at 0, so base 0x2E8 is COM4 but /dev/ttyS3.
  EXPECT_EQ(choose_line(nullptr, 0x2E8).name.hint,
            "QEL_PORT is not set, so COM4 is /dev/ttyS3: set QEL_PORT to the modem's line, such as a name in "
            "/dev/serial/by-id/");
}

// Whatever went wrong with QEL_PORT, the message offers every form it can take.
void names_the_three_forms(const std::string& error) {
  for (const char* form : {"/dev/ttyUSB0", "socket://HOST:PORT", "rfc2217://HOST:PORT"})
    EXPECT_NE(error.find(form), std::string::npos) << form << " in: " << error;
}

TEST(ChooseLine, CustomBaseWithoutQelPortIsAnErrorThatSaysWhatToDo) {
  // 0x2A0 is none of the four bases that the table above maps to a ttyS device, so there is
  // nothing to fall back on.
  LineChoice choice = choose_line(nullptr, 0x2A0);
  EXPECT_FALSE(choice.ok);
  EXPECT_NE(choice.error.find("0x2A0"), std::string::npos) << choice.error;
  EXPECT_NE(choice.error.find("QEL_PORT"), std::string::npos) << choice.error;
  names_the_three_forms(choice.error);
}

TEST(ChooseLine, MalformedSocketAddressesAreRefused) {
  // Ports 0 and 65536 lie just outside the accepted range of 1 to 65535, and the twenty-digit port
  // would overflow even 64 bits.
  const char* values[] = {
      "socket://",          "socket://host",      "socket://host:",      "socket://:5555",
      "socket://host:port", "socket://host:0",    "socket://host:65536", "socket://127.0.0.1:99999999999999999999",
      "socket://::1:5555",  "socket://[::1]5555", "rfc2217://host",      "rfc2217://host:0"};
  for (const char* value : values) {
    LineChoice choice = choose_line(value, 0x2F8);
    EXPECT_FALSE(choice.ok) << value;
    EXPECT_NE(choice.error.find(value), std::string::npos) << choice.error;
    names_the_three_forms(choice.error);
  }
}

}  // namespace
}  // namespace line
