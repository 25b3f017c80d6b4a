#include "qel/platform/linux/realtime/real_time_machine.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include "tests/support/file_contents.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/scratch_directory.h"
#include "qel/hardware/uart8250_registers.h"
#include "qel/hardware/bios_vectors.h"
#include "qel/platform/linux/pc/bios.h"
#include "qel/platform/linux/process/endings.h"

namespace realtime {
namespace {

constexpr uint16_t base = 0x2F8;

// A machine on the slave end of a pseudo-terminal; the test drives the UART by polling, as a
// program without interrupts would, and plays the modem on the master end.
struct MachineOnPty : testing::Test {
  void SetUp() override {
    setup.qel_port = pty.path.c_str();
    setup.port_base = base;
  }

  void start() {
    std::string error;
    ASSERT_TRUE(machine.start(setup, error)) << error;
    pc::EmulatedPc& pc = machine.pc();
    pc.disable_interrupts();
    pc.out(base + UART_LCR, LCR_DLAB);
    pc.out(base + UART_DLL, 1);  // 115200 bit/s
    pc.out(base + UART_IER, 0);
    pc.out(base + UART_LCR, LCR_WLS0 | LCR_WLS1);
    pc.out(base + UART_MCR, MCR_DTR | MCR_RTS);
  }

  void send(uint8_t byte) {
    pc::EmulatedPc& pc = machine.pc();
    while ((pc.in(base + UART_LSR) & LSR_THRE) == 0) pc.wait_here();
    pc.out(base + UART_THR, byte);
  }

  std::string modem_reads() { return pty.read_master(200); }

  line::PseudoTerminal pty;
  MachineSetup setup;
  RealTimeMachine machine;
};

TEST_F(MachineOnPty, BytesGoBothWaysThroughTheEmulatedUart) {
  start();
  send('A');
  send('T');
  machine.pc().idle_until(machine.pc().now() + 1000);
  EXPECT_EQ(modem_reads(), "AT");
  termios settings{};
  tcgetattr(pty.master, &settings);
  EXPECT_EQ(cfgetospeed(&settings), B115200);

  ASSERT_EQ(write(pty.master, "OK", 2), 2);
  std::string got;
  pc::EmulatedPc& pc = machine.pc();
  pc::Micros give_up = pc.now() + 2000000;
  while (got.size() < 2 && pc.now() < give_up) {
    if (pc.in(base + UART_LSR) & LSR_DR) got += static_cast<char>(pc.in(base + UART_RBR));
    pc.wait_here();
  }
  EXPECT_EQ(got, "OK");
}

TEST_F(MachineOnPty, BytesStillInTheUartReachTheLineAtTheEnd) {
  start();
  send(0x02);
  send('I');
  send(0x00);  // in the holding register while 'I' is still shifting out
  machine.finish();
  EXPECT_EQ(modem_reads(), std::string("\x02I\x00", 3));
}

TEST_F(MachineOnPty, TraceShowsEveryByteWithItsRate) {
  const ScratchDirectory scratch;
  const std::string path = (scratch.path() / "trace.txt").string();
  setup.qel_trace = path.c_str();
  start();
  send('Q');
  ASSERT_EQ(write(pty.master, "q", 1), 1);
  pc::EmulatedPc& pc = machine.pc();
  pc::Micros give_up = pc.now() + 2000000;
  while ((pc.in(base + UART_LSR) & LSR_DR) == 0 && pc.now() < give_up) pc.wait_here();
  machine.finish();
  std::string trace = read_file(path);
  EXPECT_NE(trace.find(" -- opened " + pty.path + "; low latency: not offered by the driver"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find(" -- bit rate 115200\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" tx 51 115200\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" rx 71 115200\n"), std::string::npos) << trace;
}

TEST_F(MachineOnPty, TheKeyboardLockFollowsTheProgramsKeyboardVector) {
  start();
  pc::EmulatedPc& pc = machine.pc();
  pc.set_vector(VECTOR_KEYBOARD, FarPointer{0x1000, 0x0300});
  pc.in(base + UART_LSR);
  EXPECT_TRUE(process::keys_locked());
  raise(SIGQUIT);  // would end the test program unless the lock held it off
  pc.set_vector(VECTOR_KEYBOARD, pc::Bios::keyboard_entry);
  pc.in(base + UART_LSR);
  EXPECT_FALSE(process::keys_locked());
}

TEST(RealTimeMachine, AFarEndThatTakesNothingHoldsTheMachineAndIsGivenUpAfterFifteenSeconds) {
  line::LoopbackListener listener;
  int small = 2048;
  setsockopt(listener.descriptor, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  std::string port = "socket://127.0.0.1:" + listener.port;
  MachineSetup setup;
  setup.qel_port = port.c_str();
  RealTimeMachine machine;
  std::string error;
  ASSERT_TRUE(machine.start(setup, error)) << error;
  int far_end = accept(listener.descriptor, nullptr, nullptr);  // and never read from
  ASSERT_GE(far_end, 0);
  std::vector<std::string> lost;
  machine.on_line_lost([&](const std::string& text) { lost.push_back(text); });
  pc::EmulatedPc& pc = machine.pc();
  pc.disable_interrupts();
  pc.out(base + UART_LCR, LCR_DLAB);
  pc.out(base + UART_DLL, 1);  // 115200 bit/s
  pc.out(base + UART_LCR, LCR_WLS0 | LCR_WLS1);
  auto started = std::chrono::steady_clock::now();
  pc::Micros machine_started = pc.now();
  while (lost.empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(40)) {
    if (pc.in(base + UART_LSR) & LSR_THRE) pc.out(base + UART_THR, 0x55);
    pc.wait_here();
  }
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0], "Lost the line " + port + " while writing: the other end has taken nothing for 15 s");
  // Held, the machine's time stood: far less of it passed than of the host's.
  EXPECT_LT(static_cast<double>(pc.now() - machine_started) / 1e6, waited - 10) << waited;
  close(far_end);
}

TEST(RealTimeMachine, ALineThatCannotBeOpenedIsNamedWithTheReason) {
  struct Case {
    const char* qel_port;
    uint16_t port_base;
    const char* trace;
    const char* expected;
  };
  const Case cases[] = {
      {"/dev/ttyNOSUCH", 0x2F8, nullptr, "Cannot open /dev/ttyNOSUCH: No such file or directory"},
      {nullptr, 0x2A0, nullptr, "no serial line for the port at 0x2A0"},
      {"socket://127.0.0.1:notaport", 0x2F8, nullptr, "is not of the form socket://HOST:PORT"},
      {"/dev/ttyNOSUCH", 0x2F8, "/nonexistent-dir/t.txt", "Cannot write the trace /nonexistent-dir/t.txt"},
  };
  for (const Case& c : cases) {
    RealTimeMachine machine;
    MachineSetup setup;
    setup.qel_port = c.qel_port;
    setup.port_base = c.port_base;
    setup.qel_trace = c.trace;
    std::string error;
    EXPECT_FALSE(machine.start(setup, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    machine.finish();
  }
}

}  // namespace
}  // namespace realtime
