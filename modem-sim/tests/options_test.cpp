// The program's command line: what each kind of option does to the modem's configuration.
#include <gtest/gtest.h>

#include "modem-sim/program/sim_options.h"

namespace modem_sim_test {
namespace {

using modem_sim::FaultKind;
using modem_sim::parse_options;

TEST(OptionsTest, FaultsTakeTheirDefaultsUnlessGiven) {
  // Neither --fault-byte nor --fault-count is given here, so the 0xFF and 3 checked below are the
  // values parsing leaves in place.
  const modem_sim::ParsedOptions noise = parse_options({"--pty", "--fault", "wake-noise", "--fault-stage", "2"});
  ASSERT_TRUE(noise.ok) << noise.error;
  EXPECT_EQ(noise.options.config.fault.kind, FaultKind::kWakeNoise);
  EXPECT_EQ(noise.options.config.fault.stage, 2);
  EXPECT_EQ(noise.options.config.fault.byte, 0xFF);
  EXPECT_EQ(noise.options.config.fault.count, 3u);

  // The byte and the count come before the --fault they belong to, so choosing the kind must not
  // set them back to their defaults.
  const modem_sim::ParsedOptions report =
      parse_options({"--fault-byte", "0x1D", "--fault-count", "100", "--fault", "stream-byte", "--pty"});
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.options.config.fault.byte, 0x1D);
  EXPECT_EQ(report.options.config.fault.count, 100u);
}

TEST(OptionsTest, SetsTheModemAndTheSession) {
  const modem_sim::ParsedOptions parsed =
      parse_options({"--listen", "::1:5000", "--platform", "0x0C", "--country", "226", "--erase-time", "2500",
                     "--reply", "OK", "--reply", "ERROR", "--silent", "--loader-crc", "0x6F91", "--time-limit", "30"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const modem_sim::ProgramOptions& o = parsed.options;
  EXPECT_EQ(o.transport, modem_sim::ProgramOptions::Transport::kListen);
  // The host itself contains colons, so "::1:5000" has to be split at its last one.
  EXPECT_EQ(o.host, "::1");
  EXPECT_EQ(o.port, "5000");
  // Byte values are read in hexadecimal or decimal: 0x0C is 12 and 226 is 0xE2.
  EXPECT_EQ(o.config.identification.platform, 12);
  EXPECT_EQ(o.config.identification.country, 0xE2);
  // The option is in milliseconds and the configuration in microseconds, so 2500 becomes 2500000;
  // --time-limit is in seconds, so 30 becomes 30000000.
  EXPECT_EQ(o.config.erase_time, 2500000u);
  // A repeated --reply adds to the list in the order given and does not replace the earlier one.
  EXPECT_EQ(o.config.replies, (std::vector<std::string>{"OK", "ERROR"}));
  EXPECT_TRUE(o.config.silent);
  EXPECT_EQ(o.config.loader.crc, 0x6F91);
  EXPECT_EQ(o.time_limit, 30000000u);
}

TEST(OptionsTest, TakesTheValueAfterAnEqualsSignOrAsTheNextArgument) {
  // Only the first equals sign separates option from value, which leaves "A=B" whole as the reply.
  const modem_sim::ParsedOptions joined = parse_options({"--write-speed=12000", "--listen=127.0.0.1:0", "--reply=A=B"});
  ASSERT_TRUE(joined.ok) << joined.error;
  EXPECT_EQ(joined.options.config.write_speed, 12000u);
  EXPECT_EQ(joined.options.port, "0");
  EXPECT_EQ(joined.options.config.replies, std::vector<std::string>{"A=B"});
  const modem_sim::ParsedOptions spaced = parse_options({"--write-speed", "12000", "--pty"});
  ASSERT_TRUE(spaced.ok) << spaced.error;
  EXPECT_EQ(spaced.options.config.write_speed, 12000u);
  // By default the flash keeps up with 115200 bit/s: 10 bits a byte on the line.
  EXPECT_GE(parse_options({"--pty"}).options.config.write_speed, 115200u / 10);
  EXPECT_TRUE(parse_options({"--version"}).options.version);
}

TEST(OptionsTest, NamesWhatIsWrong) {
  EXPECT_EQ(parse_options({"--pty=yes"}).error, "--pty takes no value");
  EXPECT_EQ(parse_options({"--colour=red"}).error, "unknown option '--colour'");
  // 65536 is the first number past the range, and 0x50 shows that a port, unlike a byte, is not
  // read in hexadecimal.
  for (const char* port : {"99999", "65536", "-1", "http", "0x50"}) {
    EXPECT_EQ(parse_options({"--listen", std::string("127.0.0.1:") + port}).error,
              std::string("--listen: '") + port + "' is not a port number (1 to 65535, or 0 for a free one)");
  }
  EXPECT_TRUE(parse_options({"--listen", "127.0.0.1:65535"}).ok);
  // The argument after an option is taken as its value even when it starts with a dash.
  EXPECT_EQ(parse_options({"--pty", "--country", "-1"}).error,
            "--country: '-1' is not a byte (0 to 255, 0x00 to 0xFF)");
  EXPECT_EQ(parse_options({"--pty", "--erase-time"}).error, "--erase-time needs MS");
  // The loader file is opened while the options are parsed, so a bad path is reported here.
  EXPECT_EQ(parse_options({"--pty", "--loader", "/nonexistent/loader.hex"}).error,
            "--loader: cannot open /nonexistent/loader.hex");
  EXPECT_EQ(parse_options({"--verbose"}).error, "unknown option '--verbose'");
}

}  // namespace
}  // namespace modem_sim_test
