// Two qel on one port, and a rerun after a run that was killed: the Linux qel against
// pseudo-terminals whose far end nobody answers, so that a run sits in its handshake window.
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/pseudo_terminal.h"

namespace qel_line_test {
namespace {

std::unique_ptr<ChildProcess> qel_on(const std::string& path, int gate = -1) {
  ChildOptions options;
  options.environment = {"QEL_PORT=" + path};
  options.gate = gate;
  return std::make_unique<ChildProcess>(QEL_SHORT_BIN, std::vector<std::string>{"/P", "/B=115200"}, options);
}

// Pairs started at once, each pair on a port of its own: the one refused must leave the other's
// hold in place while the other still runs.
TEST(QelHoldsTheLine, OfTwoStartedAtOnceTheRefusedOneLeavesTheWinnersHoldAlone) {
  const int rounds = 6;
  const int pairs = 20;
  int raced = 0;
  int stolen = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::unique_ptr<line::PseudoTerminal>> ports;
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int pair = 0; pair < pairs; ++pair) {
      // Both of a pair wait at one gate and are let go together.
      int gate[2];
      ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
      ports.push_back(std::make_unique<line::PseudoTerminal>());
      runs.push_back(qel_on(ports.back()->path, gate[0]));
      runs.push_back(qel_on(ports.back()->path, gate[0]));
      usleep(20000);  // both at the gate
      ASSERT_EQ(write(gate[1], "go", 2), 2);
      close(gate[0]);
      close(gate[1]);
    }
    for (int pair = 0; pair < pairs; ++pair) {
      ChildProcess& first = *runs[2 * pair];
      ChildProcess& second = *runs[2 * pair + 1];
      // The refused one ends at once; the winner waits out its handshake window of ten seconds.
      for (int waited = 0; waited < 5000 && !first.ended_within(0) && !second.ended_within(0); waited += 5)
        usleep(5000);
      bool first_refused = first.ended_within(0);
      ChildProcess& loser = first_refused ? first : second;
      ChildProcess& winner = first_refused ? second : first;
      if (!loser.ended_within(0) || winner.ended_within(0)) {
        ADD_FAILURE() << "round " << round << " pair " << pair << ": not one refused and one running";
        continue;
      }
      ++raced;
      if (!ports[pair]->held_exclusively()) ++stolen;
      EXPECT_EQ(loser.wait(5000), 15) << loser.output();
      EXPECT_NE(loser.output().find("Device or resource busy (another program has the port"), std::string::npos)
          << loser.output();
    }
    for (auto& run : runs) {
      if (!run->ended_within(0)) run->send(SIGTERM);
      run->wait(5000);
    }
  }
  std::printf("%d pairs raced, %d holds stolen\n", raced, stolen);
  EXPECT_EQ(raced, rounds * pairs);
  EXPECT_EQ(stolen, 0);
}

// SIGTERM is caught and the run gives the port back; SIGKILL is not, and leaves the flag on a
// pseudo-terminal, which the next run, finding nobody on the line, says and takes over.
TEST(QelHoldsTheLine, ARerunAfterSigtermOrSigkillGetsThePort) {
  for (int number : {SIGTERM, SIGKILL}) {
    line::PseudoTerminal port;
    auto killed = qel_on(port.path);
    ASSERT_TRUE(killed->wait_for_output("Looking for modem", 20000)) << killed->output();
    ASSERT_TRUE(port.held_exclusively());
    killed->send(number);
    EXPECT_EQ(killed->wait(10000), 128 + number) << killed->output();
    EXPECT_EQ(port.held_exclusively(), number == SIGKILL) << number;

    auto rerun = qel_on(port.path);
    ASSERT_TRUE(rerun->wait_for_output("Looking for modem", 20000)) << rerun->output();
    // Refused, it would have ended at once with ERROR(15).
    EXPECT_FALSE(rerun->wait_for_output("ERROR(", 1000)) << number << "\n" << rerun->output();
    EXPECT_TRUE(port.held_exclusively());
    bool said = rerun->output().find("qel: " + port.path +
                                     " was left held by a program that ended without giving "
                                     "it back; taking it\n") != std::string::npos;
    EXPECT_EQ(said, number == SIGKILL) << rerun->output();
    rerun->send(SIGTERM);
    EXPECT_EQ(rerun->wait(10000), 128 + SIGTERM);
    EXPECT_FALSE(port.held_exclusively());
  }
}

}  // namespace
}  // namespace qel_line_test
