// The MS-DOS platform layer on its own, with PROBE.EXE in DOSBox: start-up and command line, exit
// status, the console against video memory, the handler entries and the timer chain, and a real
// exchange over the emulated COM2.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/greeting_peer.h"
#include "tests/support/probe_report.h"

namespace {

const int dosbox_timeout_seconds = 60;

TEST(DosPlatform, CommandLineReachesMainAndItsResultBecomesTheExitStatus) {
  DosboxSession dos;
  dos.add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  dos.command("PROBE.EXE args /c=1  /B=115200\tlast > OUT.TXT");
  dos.record_exit_status("STATUS.TXT");
  dos.command("PROBE.EXE > NONE.TXT");
  dos.record_exit_status("NONE.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));
  EXPECT_EQ(dos.file("OUT.TXT"), "[/c=1]\r\n[/B=115200]\r\n[last]\r\n");
  EXPECT_EQ(dos.exit_status("STATUS.TXT"), 3);
  EXPECT_EQ(dos.exit_status("NONE.TXT"), 255);
}

TEST(DosPlatform, ConsoleWritesCharactersAndAttributesIntoTheTextScreen) {
  DosboxSession dos;
  dos.add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  dos.command("PROBE.EXE screen > SCREEN.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));
  EXPECT_EQ(dos.file("SCREEN.TXT"),
            "19,01= 0E V5B e5B l5B  0E \r\n"  // cleared in yellow on black, then written
            "79,02=W4F R4F \r\n"
            "01,03=A4F P4F \r\n"  // the cursor wraps to the next row
            "HIDDEN=2000 NORMAL=0607\r\n"
            "20,01= 07 \r\n");  // the mode set again: a blank normal screen
}

TEST(DosPlatform, TalksToATcpPeerThroughTheNullmodemAndGivesTheVectorsBack) {
  GreetingPeer peer;
  DosboxSession dos;
  dos.add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  dos.connect_com_to(2, peer.port());
  dos.command("PROBE.EXE state > BEFORE.TXT");
  dos.command("PROBE.EXE serial > REPLY.TXT");
  dos.record_exit_status("STATUS.TXT");
  dos.command("PROBE.EXE state > AFTER.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));
  EXPECT_EQ(peer.received(), "HELLO");
  EXPECT_EQ(dos.file("REPLY.TXT"), GreetingPeer::reply);
  EXPECT_EQ(dos.exit_status("STATUS.TXT"), 0);
  ASSERT_NE(dos.file("BEFORE.TXT"), "");
  EXPECT_EQ(dos.file("AFTER.TXT"), dos.file("BEFORE.TXT"));
}

// The figures for the table in ARCHITECTURE.md, as the machine-model tests take them on QEMU and
// Bochs (tests/pc_models/uart_departures_test.cpp).
TEST(DosPlatform, UartDeparturesAreMeasuredOnCom2) {
  GreetingPeer peer;  // a line for the bytes to go to
  DosboxSession dos;
  dos.add_file_from("PROBE.EXE", QEL_DOS_PROBE_EXE);
  dos.connect_com_to(2, peer.port());
  dos.command("PROBE.EXE uart > UART.TXT");
  ASSERT_TRUE(dos.run(dosbox_timeout_seconds));
  const std::string out = dos.file("UART.TXT");
  std::printf("DOSBox:\n%s", out.c_str());
  for (const std::string& field : probe_uart_fields()) EXPECT_NE(state_line(out, field), "") << field << " in\n" << out;
}

}  // namespace
