// A folder of its own under /tmp, made the current one for as long as this lives, holding the
// configuration script, if any: the program reads it as "qmb.cfg" from the current directory. The fuzzer's
// own directory is back in place before libFuzzer writes anything, also when a check fails.
#pragma once

#include <string>

namespace qel_fuzz {

class ScriptFolder {
 public:
  explicit ScriptFolder(const std::string& content);
  ~ScriptFolder() { leave(); }
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;
  void leave();

 private:
  ScriptFolder();
  char path_[32] = "/tmp/qel_script_fuzz_XXXXXX";
  int home_ = -1;
};

// A folder made once, holding the script or none, that each input enters and leaves again: making
// a folder for every input costs more than a short download. Removed with the object.
class KeptFolder {
 public:
  explicit KeptFolder(const char* script);  // null: no script
  ~KeptFolder();
  KeptFolder(const KeptFolder&) = delete;
  KeptFolder& operator=(const KeptFolder&) = delete;

  // The current directory until the visit ends.
  class Visit {
   public:
    explicit Visit(const KeptFolder& folder);
    ~Visit();
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;
  };

 private:
  char path_[32] = "/tmp/qel_fuzz_kept_XXXXXX";
};

// Leaves the current script folder, prints "<target>: <what>" and the detail, and aborts: a finding.
[[noreturn]] void fail(const char* target, const char* what, const std::string& detail);

}  // namespace qel_fuzz
