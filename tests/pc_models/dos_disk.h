// The boot floppy of the tests' small DOS (dos/): its boot sector and kernel, the file table, the
// files, and RUN.LST with the commands to run in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

class DosDisk {
 public:
  void add_file(const std::string& dos_name, const std::string& contents);
  void add_file_from(const std::string& dos_name, const std::string& host_path);
  void command(const std::string& line);

  // The 1.44 MB image, from the boot sector and kernel the build assembled; empty when they cannot
  // be read or the files do not fit (the reason in `problem`).
  std::string image(const std::string& boot_path, const std::string& kernel_path, std::string& problem) const;

 private:
  std::vector<std::pair<std::string, std::string>> files_;
  std::string run_list_;
};
