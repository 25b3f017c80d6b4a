/*
 * Creates temporary folders for the configuration script and moves the process's current directory
 * into and out of them. abort() runs no destructors, so two file-level variables let fail() undo
 * either kind of move first. Each holds a single entry, so script folders must not overlap, nor
 * visits.
 */
#include "fuzz/qel/script_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace qel_fuzz {
namespace {

ScriptFolder* current_folder = nullptr;
int visit_home = -1;  // while a kept folder is visited, the directory to return to

void end_visit() {
  // With no visit open this does nothing, so fail() can call it unconditionally.
  if (visit_home < 0) return;
  if (fchdir(visit_home) != 0) std::fprintf(stderr, "qel fuzz: cannot return to the starting directory\n");
  close(visit_home);
  visit_home = -1;
}

}  // namespace

void fail(const char* target, const char* what, const std::string& detail) {
  if (current_folder != nullptr) current_folder->leave();
  end_visit();
  std::fprintf(stderr, "%s: %s\n%s\n", target, what, detail.c_str());
  std::abort();
}

ScriptFolder::ScriptFolder() {
  home_ = open(".", O_RDONLY | O_DIRECTORY);
  if (home_ < 0 || mkdtemp(path_) == nullptr || chdir(path_) != 0) {
    fail("qel fuzz", "no folder for the script", std::strerror(errno));
  }
  // Set only after chdir has succeeded: a failure above leaves it null, and fail() skips leave().
  current_folder = this;
}

ScriptFolder::ScriptFolder(const std::string& content) : ScriptFolder() {
  // The delegated constructor has already entered the folder, so the relative name lands there.
  std::ofstream file("qmb.cfg", std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  if (!file.flush()) fail("qel fuzz", "the script could not be written", path_);
}

void ScriptFolder::leave() {
  if (home_ < 0) return;
  const int home = home_;
  // Cleared early, so the destructor's call after an explicit leave() returns at once.
  home_ = -1;
  current_folder = nullptr;
  // Must precede fchdir, as the name is relative, and rmdir, which needs an empty folder.
  unlink("qmb.cfg");
  if (fchdir(home) != 0) std::fprintf(stderr, "qel fuzz: cannot return to the starting directory\n");
  close(home);
  rmdir(path_);
}

KeptFolder::KeptFolder(const char* script) {
  if (mkdtemp(path_) == nullptr) fail("qel fuzz", "no folder for the script", std::strerror(errno));
  if (script == nullptr) return;
  std::ofstream file(std::string(path_) + "/qmb.cfg", std::ios::binary | std::ios::trunc);
  file << script;
  if (!file.flush()) fail("qel fuzz", "the script could not be written", path_);
}

KeptFolder::~KeptFolder() {
  unlink((std::string(path_) + "/qmb.cfg").c_str());
  rmdir(path_);
}

KeptFolder::Visit::Visit(const KeptFolder& folder) {
  visit_home = open(".", O_RDONLY | O_DIRECTORY);
  if (visit_home < 0 || chdir(folder.path_) != 0) fail("qel fuzz", "cannot enter the script's folder", folder.path_);
}

KeptFolder::Visit::~Visit() { end_visit(); }

}  // namespace qel_fuzz
