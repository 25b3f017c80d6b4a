// The qel program against modem-sim in real time, over a pseudo-terminal and over TCP, and the
// ways a line can fail to open. The build names the programs: QEL_BIN with the firmware of the
// build, QEL_SHORT_BIN with a pair small enough for a download of a few seconds, MODEM_SIM_BIN.
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "child_process.h"

namespace qel_line_test {
namespace {


std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double wall_seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string temp_path(const std::string& name) {
    return testing::TempDir() + "qel_line_" + std::to_string(getpid()) + "_" + name;
}

// Quick modem timings, so that a run is mostly the transfer itself. The flash is faster than the
// line: a modem that sends XOFF while the last bytes of a stage wait in the PC's ring would never
// get them, as nothing restarts the transmitter during the wait for the CRC report; and a
// simulator that a loaded machine schedules late reads a burst that a slow flash cannot take.
std::vector<std::string> quick_modem(std::vector<std::string> options) {
    std::vector<std::string> all = {"--erase-time", "200", "--reset-time",  "200", "--restart-time", "200",
                                    "--write-speed", "20000", "--idle-limit", "5", "--time-limit", "120"};
    all.insert(all.end(), options.begin(), options.end());
    return all;
}

// The short firmware pair, as the modem expects it byte for byte.
std::vector<std::string> expecting_short_images() {
    return {"--loader", QEL_SHORT_LOADER_HEX, "--modem-code", QEL_SHORT_MODEM_HEX};
}

struct Outcome {
    int exit_status;
    std::string output;
    std::string report;
    double wall;
    double cpu;
};

// modem-sim on a pseudo-terminal or a TCP port, and qel with QEL_PORT set to it.
Outcome run_download(const std::string& qel, const std::vector<std::string>& modem_options, bool over_tcp,
                 const std::vector<std::string>& qel_arguments = {"/P", "/B=115200"}, int timeout_ms = 120000) {
    std::string report = temp_path("report.json");
    std::vector<std::string> options =
        over_tcp ? std::vector<std::string>{"--listen", "127.0.0.1:0"} : std::vector<std::string>{"--pty"};
    options.insert(options.end(), modem_options.begin(), modem_options.end());
    options.push_back("--report");
    options.push_back(report);
    ChildProcess modem(MODEM_SIM_BIN, options);
    std::string line = modem.first_line(5000);
    EXPECT_FALSE(line.empty()) << modem.output();
    std::string port = over_tcp ? "socket://" + line : line;

    double start = wall_seconds();
    ChildProcess program(qel, qel_arguments, {"QEL_PORT=" + port});
    Outcome run;
    run.exit_status = program.wait(timeout_ms);
    run.wall = wall_seconds() - start;
    run.cpu = program.cpu_seconds();
    run.output = program.output();
    EXPECT_EQ(modem.wait(20000), 0) << modem.output();
    run.report = read_file(report);
    unlink(report.c_str());
    return run;
}

bool accepted_both_stages(const std::string& report) {
    return report.find("\"command\": [2, 73, ") != std::string::npos &&
           report.find("\"command\": [4, 85, ") != std::string::npos &&
           report.find("\"accepted\": false") == std::string::npos &&
           report.find("\"violations\": []") != std::string::npos;
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(QelOverLine, ShortDownloadOverAPseudoTerminal) {
    Outcome run = run_download(QEL_SHORT_BIN, quick_modem(expecting_short_images()), false);
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_NE(run.output.find("  Modem reports successful download!"), std::string::npos) << run.output;
    EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
    EXPECT_EQ(count_of(run.report, "\"final_report\": 20"), 2) << run.report;
    // The modem read every byte's rate off the pseudo-terminal: both stages at the chosen rate, each
    // opened by a probe at 19200 (and no violation, so every answer found qel listening at its rate).
    EXPECT_EQ(count_of(run.report, "\"bit_rate\": 115200, \"probe_rate\": 19200, "), 2) << run.report;
    std::printf("short download over a pseudo-terminal: %.2f s wall, %.3f s CPU (%.1f %% of a core)\n", run.wall,
                run.cpu, 100.0 * run.cpu / run.wall);
}

TEST(QelOverLine, ShortDownloadOverTcp) {
    Outcome run = run_download(QEL_SHORT_BIN, quick_modem(expecting_short_images()), true);
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_NE(run.output.find("  Modem reports successful download!"), std::string::npos) << run.output;
    EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
}

TEST(QelOverLine, RefusedModemGetsItsZeroByteBeforeQelEnds) {
    // The 0x00 is the last byte qel sends before it exits: the modem records the refusal only if it
    // arrives.
    for (bool over_tcp : {false, true}) {
        Outcome run = run_download(QEL_SHORT_BIN, quick_modem({"--fault", "wrong-platform"}), over_tcp);
        EXPECT_EQ(run.exit_status, 16) << run.output;
        EXPECT_NE(run.output.find("  ERROR(16) Modem platform not compatible with QEL"), std::string::npos)
            << run.output;
        EXPECT_NE(run.report.find("\"refused\": true"), std::string::npos) << run.report;
    }
}

TEST(QelOverLine, BadCrcReportEndsTheRunWithItsStatus) {
    Outcome run = run_download(QEL_SHORT_BIN,
                           quick_modem({"--fault", "bad-crc", "--fault-stage", "2"}), false);
    EXPECT_EQ(run.exit_status, 25) << run.output;
    EXPECT_NE(run.output.find("  ERROR(25) Modem reports bad CRC"), std::string::npos) << run.output;
}

TEST(QelOverLine, BreakQuitAndStopHaveNoEffectWhileTheMachineIsTaken) {
    std::string report = temp_path("signals.json");
    std::vector<std::string> options = quick_modem(expecting_short_images());
    options.insert(options.begin(), "--pty");
    options.push_back("--report");
    options.push_back(report);
    ChildProcess modem(MODEM_SIM_BIN, options);
    std::string path = modem.first_line(5000);
    ChildProcess program(QEL_SHORT_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
    ASSERT_TRUE(program.wait_for_output("Transmitting Loader", 20000)) << program.output();
    for (int number : {SIGINT, SIGQUIT, SIGTSTP}) kill(program.pid(), number);
    EXPECT_EQ(program.wait(60000), 0) << program.output();
    EXPECT_NE(program.output().find("  Modem reports successful download!"), std::string::npos) << program.output();
    modem.wait(20000);
    unlink(report.c_str());
}

TEST(QelOverLine, ASecondQelOnTheSameDeviceFailsClearlyWhileTheFirstRuns) {
    std::vector<std::string> options = quick_modem(expecting_short_images());
    options.insert(options.begin(), "--pty");
    ChildProcess modem(MODEM_SIM_BIN, options);
    std::string path = modem.first_line(5000);
    ChildProcess first(QEL_SHORT_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
    ASSERT_TRUE(first.wait_for_output("Looking for modem", 20000)) << first.output();

    ChildProcess second(QEL_SHORT_BIN, {"/P", "/B=115200"}, {"QEL_PORT=" + path});
    EXPECT_EQ(second.wait(20000), 15) << second.output();
    EXPECT_NE(second.output().find("  ERROR(15) Cannot open " + path +
                                   ": Device or resource busy (another program has the port"),
              std::string::npos)
        << second.output();

    EXPECT_EQ(first.wait(60000), 0) << first.output();
    modem.wait(20000);
}

// A free TCP port on the loopback address that nothing listens on.
std::string closed_port() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    close(listener);
    return std::to_string(ntohs(address.sin_port));
}

TEST(QelLineOpen, ALineThatCannotBeOpenedEndsTheRunAtOnceWithStatus15) {
    struct Case {
        std::string qel_port;
        std::vector<std::string> arguments;
        std::string line;
    };
    std::string port = closed_port();
    const Case cases[] = {
        {"/dev/ttyNOSUCH", {"/P"}, "  ERROR(15) Cannot open /dev/ttyNOSUCH: No such file or directory\n"},
        {"/dev/null", {"/Q"}, "  ERROR(15) Cannot use /dev/null: not a serial device\n"},
        {"socket://127.0.0.1:" + port, {"/P"},
         "  ERROR(15) Cannot connect to socket://127.0.0.1:" + port + ": Connection refused\n"},
        {"socket://nowhere", {"/P"}, "  ERROR(15) QEL_PORT=socket://nowhere is not of the form socket://HOST:PORT\n"},
        {"", {"/P", "/A=2A0"},
         "  ERROR(15) no serial line for the port at 0x2A0: set QEL_PORT to a device (QEL_PORT=/dev/ttyUSB0) or "
         "to socket://HOST:PORT\n"},
    };
    for (const Case& c : cases) {
        ChildProcess program(QEL_BIN, c.arguments, {"QEL_PORT=" + c.qel_port});
        EXPECT_EQ(program.wait(5000), 15) << c.qel_port << "\n" << program.output();
        EXPECT_NE(program.output().find(c.line), std::string::npos) << program.output();
        // One line, and not the handshake's own failure after its ten-second window.
        EXPECT_EQ(program.output().find("Handshake failed"), std::string::npos) << program.output();
        EXPECT_EQ(count_of(program.output(), "ERROR("), 1) << program.output();
    }
}

TEST(QelOverLineFullSize, WholeDownloadOverAPseudoTerminalAgainstTheLineRate) {
    // The flash is faster than the line, so the line sets the pace.
    std::vector<std::string> options =
        quick_modem({"--loader", QEL_LOADER_HEX_FILE, "--modem-code", QEL_MODEM_HEX_FILE});
    Outcome run = run_download(QEL_BIN, options, false, {"/P", "/B=115200"}, 300000);
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_TRUE(accepted_both_stages(run.report)) << run.report;
    EXPECT_EQ(count_of(run.report, "\"bit_rate\": 115200, \"probe_rate\": 19200, "), 2) << run.report;
    std::printf("full-size download over a pseudo-terminal at 115200 bit/s: %.2f s wall, %.3f s CPU "
                "(%.2f %% of a core)\n",
                run.wall, run.cpu, 100.0 * run.cpu / run.wall);
}

} // namespace
} // namespace qel_line_test
