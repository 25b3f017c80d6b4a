/*
 * Gathers files, batch lines and COM ports first, and turns them into a DOSBox run only when run()
 * is called. That call writes RUN.BAT and dosbox.conf into the session directory, which DOSBox
 * mounts as C:, and waits for the program to end. Results come back through the same directory, so
 * file() and exit_status() are of use only after run(), and files and commands must be added
 * before it.
 */
#include "tests/dosbox/dosbox_session.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/child_process.h"
#include "tests/support/file_contents.h"

namespace fs = std::filesystem;

namespace {

// DOSBox keeps the case a DOS program gave; the tests name files in any case.
fs::path find_case_insensitive(const fs::path& directory, const std::string& name) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (const auto& entry : fs::directory_iterator(directory)) {
    // Both names are lowered, so a test may ask for "OUT.TXT" when the file on the host is
    // "out.txt".
    if (lower(entry.path().filename().string()) == lower(name)) return entry.path();
  }
  return {};
}

// DOS would cut a longer name to 8.3 and the test would look for a file that never appears.
void expect_dos_name(const std::string& name) {
  const size_t dot = name.find('.');
  const size_t base = dot == std::string::npos ? name.size() : dot;
  // A name without a dot has an extension of length 0; "RUN.BAT" counts as 3 and 3.
  const size_t extension = dot == std::string::npos ? 0 : name.size() - dot - 1;
  EXPECT_TRUE(base >= 1 && base <= 8 && extension <= 3) << name << " is not an 8.3 name";
}

}  // namespace

DosboxSession::DosboxSession() {
  if (std::getenv("QEL_DOSBOX_KEEP") != nullptr) scratch_.keep();
}

void DosboxSession::add_file_from(const std::string& dos_name, const std::string& host_path) {
  expect_dos_name(dos_name);
  fs::copy_file(host_path, scratch_.path() / dos_name, fs::copy_options::overwrite_existing);
}

void DosboxSession::add_file(const std::string& dos_name, const std::string& contents) {
  expect_dos_name(dos_name);
  std::ofstream(scratch_.path() / dos_name, std::ios::binary) << contents;
}

void DosboxSession::connect_com_to(int com_number, uint16_t port) {
  EXPECT_TRUE(com_number == 1 || com_number == 2) << "COM" << com_number;
  // The expectation above only reports a bad number and goes on, so the range is tested again
  // before it becomes an index.
  if (com_number == 1 || com_number == 2) com_ports_[com_number - 1] = port;
}

void DosboxSession::command(const std::string& line) { batch_.push_back(line); }

void DosboxSession::record_exit_status(const std::string& dos_name) {
  expect_dos_name(dos_name);
  // IF ERRORLEVEL n holds for every status from n up, so test from the top and jump to the first
  // that holds.
  const std::string prefix = "S" + std::to_string(recorded_++) + "_";
  for (int level = 255; level >= 0; --level) {
    batch_.push_back("IF ERRORLEVEL " + std::to_string(level) + " GOTO " + prefix + std::to_string(level));
  }
  for (int level = 255; level >= 0; --level) {
    batch_.push_back(":" + prefix + std::to_string(level));
    batch_.push_back("ECHO " + std::to_string(level) + "> " + dos_name);
    // Without this jump the batch would fall into the next label and overwrite the file with the
    // next lower number. For status 3 only the lines under S0_3 run, and the file holds 3.
    batch_.push_back("GOTO " + prefix + "END");
  }
  batch_.push_back(":" + prefix + "END");
}

bool DosboxSession::run(int timeout_seconds) {
  const fs::path& dir = scratch_.path();
  {
    // The braces close the stream, so the whole file is on disk before DOSBox starts; the same
    // holds for the settings below.
    std::ofstream batch(dir / "RUN.BAT", std::ios::binary);
    batch << "@ECHO OFF\r\n";
    for (const std::string& line : batch_) batch << line << "\r\n";
  }
  {
    std::ofstream conf(dir / "dosbox.conf");
    conf << "[sdl]\noutput=surface\nautolock=false\n"
         << "[dosbox]\nmemsize=16\n"
         << "[cpu]\ncore=normal\ncputype=386\ncycles=max\n"
         << "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
         << "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n"
         << "[serial]\n";
    for (int com = 1; com <= 2; ++com) {
      conf << "serial" << com << "=";
      if (com_ports_[com - 1] != 0) {
        conf << "nullmodem server:127.0.0.1 port:" << com_ports_[com - 1] << " transparent:1\n";
      } else {
        conf << "disabled\n";
      }
    }
    // With "call", control returns here when RUN.BAT ends, and "exit" then closes DOSBox. Without
    // it the session would stay open until the timeout.
    conf << "[autoexec]\nmount c \"" << dir.string() << "\"\nc:\ncall RUN.BAT\nexit\n";
  }

  // Headless: no display, no sound, and DOSBox's own settings file kept inside the session.
  ChildProcess dosbox("dosbox", {"-conf", (dir / "dosbox.conf").string(), "-noconsole"},
                      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "DISPLAY=", "HOME=" + dir.string()});
  if (!dosbox.started()) throw std::runtime_error(dosbox.output() + "(scripts/setup installs dosbox)");
  const int status = dosbox.wait(timeout_seconds * 1000);
  // Written before the status is judged, so the log is there after a timeout or a failed start
  // too.
  std::ofstream(dir / "dosbox.log", std::ios::binary) << dosbox.output();
  if (status == 127) throw std::runtime_error("cannot start dosbox");
  return status != -1;
}

std::string DosboxSession::file(const std::string& dos_name) const {
  expect_dos_name(dos_name);
  // The host's file system may tell upper case from lower, so the name is looked up and not simply
  // appended to the path.
  const fs::path path = find_case_insensitive(scratch_.path(), dos_name);
  return path.empty() ? std::string() : read_file(path);
}

int DosboxSession::exit_status(const std::string& dos_name) const {
  const std::string text = file(dos_name);
  // atoi would turn empty text into 0, which reads as success.
  if (text.empty()) return -1;
  return std::atoi(text.c_str());
}
