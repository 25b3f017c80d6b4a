// The one starter of the tests' programs: every test that runs a program leans on these.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/command.h"
#include "tests/support/file_contents.h"
#include "tests/support/scratch_directory.h"

namespace {

// Gone, or a zombie nobody reaps (as in a container whose first process reaps nothing).
bool has_gone(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  // The program's name stands in parentheses and may itself hold a ')', so the last one is sought;
  // the state letter follows it, as in "123 (sleep) Z".
  const size_t after_name = stat.rfind(')');
  return stat.empty() || (after_name != std::string::npos && stat.compare(after_name, 3, ") Z") == 0);
}

TEST(ChildProcess, WhatTheProgramLeavesRunningEndsWithIt) {
  // The shell prints the pid of its background sleep and exits at once, leaving the sleep behind.
  ChildProcess shell("sh", {"-c", "sleep 60 & echo $!"});
  const pid_t left_running = std::stoi(shell.first_line(5000));
  // The sleep must be seen alive first, or its absence later would prove nothing.
  ASSERT_FALSE(has_gone(left_running));
  EXPECT_EQ(shell.wait(5000), 0) << shell.output();
  bool gone = false;
  // Ending a process takes a moment, so this allows about two seconds, far less than the 60 after
  // which the sleep would end by itself.
  for (int tries = 0; tries < 200 && !gone; ++tries) {
    gone = has_gone(left_running);
    usleep(10000);
  }
  EXPECT_TRUE(gone);
}

TEST(ChildProcess, StreamsDirectoryAndEnvironmentAreAsAsked) {
  ScratchDirectory scratch;
  const std::string folder = scratch.path().string();
  {
    ChildOptions options;
    options.input = "abc";
    options.directory = folder;
    // A name without '=' removes the variable: ${HOME-unset} gives "unset" only if HOME does not
    // exist, not if it is empty.
    options.environment = {"HOME", "GREETING=hello"};
    const CommandResult run =
        run_command({"sh", "-c", "cat; echo; pwd; echo \"${HOME-unset} $GREETING\"; echo oops >&2"}, options);
    EXPECT_EQ(run.exit_status, 0);
    // By default the error stream is collected with the output, hence "oops" at the end. That cat
    // finished shows that the input was closed after "abc".
    EXPECT_EQ(run.output, "abc\n" + folder + "\nunset hello\noops\n");
  }
  {
    ChildOptions options;
    options.output_file = folder + "/out";
    options.errors = ChildOptions::Errors::to_file;
    options.errors_file = folder + "/err";
    // `test ! -t 0` comes last, so status 0 also says that standard input is no terminal.
    EXPECT_EQ(run_command({"sh", "-c", "echo out; echo err >&2; test ! -t 0"}, options).exit_status, 0);
    EXPECT_EQ(read_file(folder + "/out"), "out\n");
    EXPECT_EQ(read_file(folder + "/err"), "err\n");
  }
  {
    ChildOptions options;
    options.on_terminal = true;
    ChildProcess shell("sh", {"-c", "stty size; read line; echo \"got $line\""}, options);
    // stty prints rows before columns. Waiting for it makes sure that the shell is running on the
    // terminal before anything is typed.
    ASSERT_TRUE(shell.wait_for_output("25 80", 5000)) << shell.output();
    shell.type("typed\r");
    EXPECT_EQ(shell.wait(5000), 0);
    // A search rather than an exact match, since a terminal can echo the typed text and change
    // line ends.
    EXPECT_NE(shell.output().find("got typed"), std::string::npos) << shell.output();
  }
}

TEST(ChildProcess, TheProgramIsLookedUpInTheGivenPath) {
  ScratchDirectory scratch;
  const std::string program = (scratch.path() / "only-here").string();
  std::ofstream(program) << "#!/bin/sh\necho found\n";
  chmod(program.c_str(), 0755);
  ChildOptions options;
  // PATH holds nothing but the scratch folder; the script still runs because it names /bin/sh in
  // full and echo is built into the shell.
  options.environment = {"PATH=" + scratch.path().string()};
  EXPECT_EQ(run_command({"only-here"}, options).output, "found\n");

  // The same name without that environment is not found. This shows as a process that did not
  // start, with the shell's customary status 127 and a message as its output.
  ChildProcess missing("only-here", {});
  EXPECT_FALSE(missing.started());
  EXPECT_EQ(missing.wait(1000), 127);
  EXPECT_EQ(missing.output(), "cannot find only-here in PATH\n");
}

TEST(ChildProcess, HowTheProgramEndedIsTold) {
  ChildProcess killed("sh", {"-c", "kill -TERM $$"});
  // wait() gives 128 plus the signal number, here 128 + 15 = 143, whereas run_command() below
  // gives -1 for the same end.
  EXPECT_EQ(killed.wait(5000), 128 + SIGTERM);
  EXPECT_TRUE(killed.ended_by_signal());
  EXPECT_EQ(run_command({"sh", "-c", "kill -TERM $$"}).exit_status, -1);

  ChildProcess sleeper("sleep", {"60"});
  EXPECT_FALSE(sleeper.ended_within(100));
  // -1 from wait() means that the time ran out, so no signal may be reported.
  EXPECT_EQ(sleeper.wait(100), -1);
  EXPECT_FALSE(sleeper.ended_by_signal());
  const CommandResult slow = run_command({"sleep", "60"}, {}, 1);
  // timed_out tells this -1 from the one for a program ended by a signal.
  EXPECT_TRUE(slow.timed_out);
  EXPECT_EQ(slow.exit_status, -1);

  // 130 equals 128 + 2, yet a program that exits with it by itself must keep its status and not be
  // taken for one ended by SIGINT.
  EXPECT_EQ(run_command({"sh", "-c", "exit 130"}).exit_status, 130);
}

}  // namespace
