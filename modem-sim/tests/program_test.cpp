// The modem-sim program in real time, driven through its pseudo-terminal and its TCP socket.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "modem-sim/tests/image_builder.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "modem_sim/protocol_constants.h"

namespace modem_sim_test {
namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kWake(std::begin(modem_sim::kWakeSequence), std::end(modem_sim::kWakeSequence));

// Passed to the child process so that the program's standard error appears with the test's own
// output.
ChildOptions errors_to_the_test() {
  ChildOptions options;
  options.errors = ChildOptions::Errors::to_the_test;
  return options;
}

// The program running in a child process, with its first line of output (standard error goes to the
// test's own).
class Program {
 public:
  // Members are initialised in the order they are declared, so process_ must stay above
  // first_line_, which is read from it. The constructor returns once that line is there or the
  // wait for it ends.
  explicit Program(const std::vector<std::string>& arguments)
      : process_(MODEM_SIM_PROGRAM, arguments, errors_to_the_test()), first_line_(process_.first_line(30000)) {}
  const std::string& first_line() const { return first_line_; }
  // The exit status, or -1 when the program had to be killed after the limit.
  int wait(int limit_seconds = 30) { return process_.wait(limit_seconds * 1000); }

 private:
  ChildProcess process_;
  std::string first_line_;
};

// ASSERT_EQ needs a function returning void, and on failure it leaves only this function: the
// calling test carries on.
void put(int line, const Bytes& bytes) { ASSERT_EQ(write(line, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

// Reads exactly count bytes, or what came within the time limit.
Bytes take(int line, std::size_t count, int limit_ms = 3000) {
  // The limit starts anew for each byte, so four bytes at 3000 ms each can take almost 12 seconds
  // in all.
  Bytes got;
  while (got.size() < count) {
    pollfd wait{line, POLLIN, 0};
    if (poll(&wait, 1, limit_ms) <= 0) break;
    uint8_t byte = 0;
    // A read of 0 bytes or an error means the other end has closed; the bytes got so far are
    // returned, and the caller's comparison shows what is lacking.
    if (read(line, &byte, 1) != 1) break;
    got.push_back(byte);
  }
  return got;
}

std::string file_text(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A path in this run's scratch folder, removed with everything in it when the run ends.
std::string temporary_path(const char* name) {
  static const ScratchDirectory scratch;
  return (scratch.path() / name).string();
}

// Short times keep these real-time tests quick. The time limit of 20 seconds is below the 30 that
// Program::wait allows by default, so the program can end by itself before it would be killed.
const std::vector<std::string> kFast = {"--erase-time",   "50", "--probe-delay", "120", "--reset-time", "50",
                                        "--restart-time", "50", "--idle-limit",  "5",   "--time-limit", "20"};

// The first list is taken by value, so kFast itself stays unchanged for the other tests.
std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// Sets the PC's side of a pseudo-terminal to speed; a socket has no rate and stays as it is.
void set_rate(int line, speed_t speed) {
  termios settings;
  // On a socket tcgetattr fails and the function returns without a failure, which lets handshake()
  // serve both kinds of line.
  if (tcgetattr(line, &settings) != 0) return;
  // Sets the input and the output rate together. TCSANOW then applies them at once, without
  // waiting for bytes already written to leave.
  cfsetspeed(&settings, speed);
  ASSERT_EQ(tcsetattr(line, TCSANOW, &settings), 0);
}

// The PC's rates of the boot handshake, with the rate changes a PC may get wrong.
struct HandshakeRates {
  // The cases below fill these fields by position, so their order matters: chosen, probe, answer,
  // command.
  speed_t chosen = B115200;
  speed_t probe = B19200;
  speed_t answer = B9600;
  speed_t command = B115200;  // of the stage command, after the identification at the chosen rate
};

// Plays the PC's part of one stage's boot: wake sequence, probe, echoed probe, identification,
// then the stage command. The rate is switched before each step because the two sides change it in
// step. The checks do not stop the function, so a failed one is followed by the rest of the
// exchange.
void handshake(int line, const Bytes& command, const HandshakeRates& rates = {}) {
  set_rate(line, rates.chosen);
  put(line, kWake);
  EXPECT_EQ(take(line, 1), Bytes{modem_sim::kWakeReplies[0]});
  set_rate(line, rates.probe);
  put(line, {'Q'});
  usleep(30000);  // the probe must have left at its rate before the PC listens at the answer's
  set_rate(line, rates.answer);
  EXPECT_EQ(take(line, 1), Bytes{'Q'});
  set_rate(line, rates.chosen);
  // The modem's default identification, as kFast sets neither country nor platform: country 0,
  // then platform 13.
  EXPECT_EQ(take(line, 4), (Bytes{0x00, 13, 0x00, 0x01}));
  set_rate(line, rates.command);
  put(line, command);
}

TEST(ProgramTest, DownloadsBothStagesOverItsPseudoTerminal) {
  const Bytes loader = small_image(0x1000, 64);
  const Bytes modem_code = small_image(0x2000, 160);
  const std::string loader_path = temporary_path("loader.bin");
  const std::string report_path = temporary_path("report.json");
  const std::string trace_path = temporary_path("trace.txt");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the program starts and reads it.
  std::ofstream(loader_path, std::ios::binary).write(reinterpret_cast<const char*>(loader.data()), loader.size());

  Program program(with(kFast, {"--pty", "--loader", loader_path, "--report", report_path, "--trace", trace_path}));
  // rfind with position 0 can match only at the start, so this checks that the line begins with
  // the device folder.
  ASSERT_EQ(program.first_line().rfind("/dev/pts/", 0), 0u) << program.first_line();
  // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal.
  const int line = open(program.first_line().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(line, 0);

  handshake(line, {0x02, 'I', modem_sim::kLoaderGuard});
  // The two reports of the erase; the image may be sent only after the 22.
  EXPECT_EQ(take(line, 2), (Bytes{21, 22}));
  put(line, loader);
  EXPECT_EQ(take(line, 1), Bytes{20});
  // Gives the program time to get from the finished stage to waiting for the next wake sequence.
  usleep(100000);
  handshake(line, {0x04, 'U', modem_sim::kModemGuard});
  EXPECT_EQ(take(line, 2), (Bytes{21, 22}));
  put(line, modem_code);
  EXPECT_EQ(take(line, 1), Bytes{20});
  usleep(100000);
  put(line, {'A', 'T', '\r'});
  // The modem echoes the command with its carriage return, then sends its reply between line ends:
  // nine bytes in all.
  const std::string answer = "AT\r\r\nOK\r\n";
  EXPECT_EQ(take(line, answer.size()), Bytes(answer.begin(), answer.end()));
  close(line);
  // Closing the line lets the program finish, and the report and trace are read only after it has
  // exited.
  EXPECT_EQ(program.wait(), 0);

  const std::string report = file_text(report_path);
  // Flash addresses are 16 times the first argument of small_image: 0x1000 gives 65536, and 0x2000
  // in the next check gives 131072.
  EXPECT_NE(report.find("\"final_report\": 20, \"flash\": [{\"address\": 65536"), std::string::npos) << report;
  EXPECT_NE(report.find("\"final_report\": 20, \"flash\": [{\"address\": 131072"), std::string::npos) << report;
  EXPECT_NE(report.find("\"command_lines\": [\"AT\"]"), std::string::npos) << report;
  EXPECT_NE(report.find("\"stage\": 1, \"bit_rate\": 115200, \"probe_rate\": 19200"), std::string::npos) << report;
  EXPECT_NE(report.find("\"stage\": 2, \"bit_rate\": 115200, \"probe_rate\": 19200"), std::string::npos) << report;
  EXPECT_NE(report.find("\"violations\": []"), std::string::npos) << report;
  const std::string trace = file_text(trace_path);
  // Three characters, two hexadecimal digits, the line end and the closing zero make seven, which
  // fits in eight.
  char first_in[8];
  char first_out[8];
  std::snprintf(first_in, sizeof first_in, " < %02X\n", kWake[0]);
  std::snprintf(first_out, sizeof first_out, " > %02X\n", modem_sim::kWakeReplies[0]);
  EXPECT_NE(trace.find(first_in), std::string::npos) << trace;
  EXPECT_NE(trace.find(first_out), std::string::npos) << trace;
}

TEST(ProgramTest, ReadsThePseudoTerminalsRateWithEveryByteAndCountsAByteAtAnotherRate) {
  struct Case {
    const char* name;
    HandshakeRates rates;
    const char* violation;
  };
  // Each case gets one rate wrong. In the second the PC stays at the probe's 19200 while the
  // echoed 'Q', 0x51, comes at 9600; in the third it chose 57600 but sends the stage command at
  // 19200.
  const Case cases[] = {
      {"probe at the chosen rate", {B115200, B115200, B9600, B115200}, "probe at 115200 bit/s instead of 19200"},
      {"answer not listened for",
       {B57600, B19200, B19200, B57600},
       "byte 0x51 sent at 9600 bit/s to a PC listening at 19200"},
      {"stage command at the probe's rate",
       {B57600, B19200, B9600, B19200},
       "stage command byte at 19200 bit/s instead of 57600"},
  };
  for (const Case& c : cases) {
    const std::string report_path = temporary_path("rates_report.json");
    Program program(with(kFast, {"--pty", "--report", report_path}));
    const int line = open(program.first_line().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(line, 0);
    set_rate(line, c.rates.chosen);
    // The steps of handshake() are repeated without its checks on the answer and the
    // identification, since a PC at a wrong rate need not get them.
    put(line, kWake);
    EXPECT_EQ(take(line, 1), Bytes{modem_sim::kWakeReplies[0]}) << c.name;
    set_rate(line, c.rates.probe);
    put(line, {'Q'});
    usleep(30000);
    set_rate(line, c.rates.answer);
    // What arrives is ignored; reading only paces the exchange, with a shorter limit so that a
    // missing answer costs little time.
    take(line, 1, 500);
    set_rate(line, c.rates.chosen);
    take(line, 4, 500);
    set_rate(line, c.rates.command);
    put(line, {0x02, 'I', modem_sim::kLoaderGuard});
    // Leaves the program time to read the command before the line closes.
    usleep(100000);
    close(line);
    EXPECT_EQ(program.wait(), 0) << c.name;
    const std::string report = file_text(report_path);
    EXPECT_NE(report.find(c.violation), std::string::npos) << c.name << "\n" << report;
  }
}

TEST(ProgramTest, ServesOneTcpConnectionAndMisbehavesOnRequest) {
  const std::string report_path = temporary_path("tcp_report.json");
  // Port 0 asks for a free port, so the test has to learn the real one from the program's first
  // line.
  Program program(with(kFast, {"--listen", "127.0.0.1:0", "--fault", "erase-report", "--report", report_path}));
  const std::string shown = program.first_line();
  ASSERT_EQ(shown.rfind("127.0.0.1:", 0), 0u) << shown;
  const int line = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(shown.substr(10))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(line, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  handshake(line, {0x02, 'I', modem_sim::kLoaderGuard});
  // The requested fault puts 27 where a good erase reports 22.
  EXPECT_EQ(take(line, 2), (Bytes{21, 27}));
  close(line);
  EXPECT_EQ(program.wait(), 0);
  EXPECT_NE(file_text(report_path).find("\"final_report\": 27"), std::string::npos);
}

TEST(ProgramTest, WithoutAPcInTimeItEndsWithStatus3AndStillWritesItsReport) {
  const std::string report_path = temporary_path("idle_report.json");
  for (const char* line : {"--pty", "--listen=127.0.0.1:0"}) {
    // No PC ever opens or connects to the line, so the one-second limit ends the program. The line
    // is still announced first, and the report holds an empty list of stages.
    Program program({line, "--time-limit", "1", "--report", report_path});
    EXPECT_FALSE(program.first_line().empty());
    EXPECT_EQ(program.wait(), 3) << line;
    EXPECT_NE(file_text(report_path).find("\"stages\": [\n  ]"), std::string::npos) << file_text(report_path);
  }
}

TEST(ProgramTest, AReportThatCannotBeWrittenEndsItBeforeTheLineIsOffered) {
  Program program({"--pty", "--report", "/nonexistent/report.json"});
  // The first line is empty when the program exits without printing one; here nobody is told of a
  // line that will not be served.
  EXPECT_EQ(program.first_line(), "");
  EXPECT_EQ(program.wait(5), 1);
}

TEST(ProgramTest, ShowsItsVersion) {
  Program program({"--version"});
  EXPECT_EQ(program.first_line(), "modem-sim (Velmont tools) " MODEM_SIM_VERSION);
  EXPECT_EQ(program.wait(5), 0);
}

TEST(ProgramTest, RefusesABadCommandLine) {
  // Among these are no arguments at all, 256 as the first value past a byte, an address without a
  // port, a margin as large as its buffer, and an option lacking its value. Each must give status
  // 2.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"--pty", "--fault", "meltdown"},
                                             {"--pty", "--platform", "256"},
                                             {"--listen", "nowhere"},
                                             {"--listen", "127.0.0.1:99999"},
                                             {"--pty", "--buffer-size", "8"},
                                             {"--pty", "--buffer-size", "64", "--xoff-margin", "64"},
                                             {"--pty", "--wake-reply", "0x07"},
                                             {"--pty", "--trace"}}) {
    Program program(arguments);
    // back() on an empty list is undefined, hence the test for the case without arguments.
    EXPECT_EQ(program.wait(5), 2) << (arguments.empty() ? "" : arguments.back());
  }
}

}  // namespace
}  // namespace modem_sim_test
