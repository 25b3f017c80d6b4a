/*
 * Lays out a floppy image in memory: boot sector, kernel, one sector of file table, then each file
 * from a sector boundary. Files and command lines gather in the object, and image() turns the
 * lines into RUN.LST as the last file. It works on a copy of the list, so it can be called again.
 * On failure it returns an empty string and sets the reason.
 */
#include "tests/pc_models/dos_disk.h"

#include <cctype>
#include <cstdint>

#include "tests/support/file_contents.h"

namespace {

// As dos/layout.inc has them.
const size_t sector_size = 512;
const size_t floppy_size = 1474560;
const size_t file_entries = 16;
const size_t file_entry_size = 24;
const size_t name_size = 12;

// Lowest byte first: 1474560 (0x168000) is stored as 00 80 16 00.
void put_dword(std::string& data, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>(value >> (8 * i));
}

// Rounds up: 513 bytes become 1024, while 0 and 512 stay as they are.
void pad_to_sector(std::string& data) { data.resize((data.size() + sector_size - 1) / sector_size * sector_size); }

}  // namespace

void DosDisk::add_file(const std::string& dos_name, const std::string& contents) {
  files_.emplace_back(dos_name, contents);
}

void DosDisk::add_file_from(const std::string& dos_name, const std::string& host_path) {
  add_file(dos_name, read_file(host_path));
}

void DosDisk::command(const std::string& line) { run_list_ += line + "\r\n"; }

std::string DosDisk::image(const std::string& boot_path, const std::string& kernel_path, std::string& problem) const {
  const std::string boot = read_file(boot_path);
  const std::string kernel = read_file(kernel_path);
  if (boot.size() != sector_size || kernel.empty() || kernel.size() % sector_size != 0) {
    problem = "the small DOS is not built: " + boot_path + ", " + kernel_path;
    return {};
  }
  std::vector<std::pair<std::string, std::string>> files = files_;
  files.emplace_back("RUN.LST", run_list_);
  // RUN.LST takes one of the 16 entries, which leaves 15 for added files.
  if (files.size() > file_entries) {
    problem = "more files than the DOS's table holds";
    return {};
  }

  std::string disk = boot + kernel;
  const size_t table_at = disk.size();
  std::string table(sector_size, '\0');
  std::string data;
  // With a 4096-byte kernel the table is at 4608, sector 9, and the first file at sector 10.
  size_t next_sector = table_at / sector_size + 1;
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& [name, contents] = files[i];
    if (name.empty() || name.size() > name_size) {
      problem = "not a DOS name: " + name;
      return {};
    }
    const size_t entry = i * file_entry_size;
    for (size_t c = 0; c < name.size(); ++c) table[entry + c] = static_cast<char>(std::toupper(name[c]));
    put_dword(table, entry + name_size, static_cast<uint32_t>(next_sector));
    // The true length, without the padding.
    put_dword(table, entry + name_size + 4, static_cast<uint32_t>(contents.size()));
    data += contents;
    pad_to_sector(data);
    next_sector = table_at / sector_size + 1 + data.size() / sector_size;
  }
  disk += table + data;
  if (disk.size() > floppy_size) {
    problem = "the files do not fit on the floppy";
    return {};
  }
  disk.resize(floppy_size, '\0');
  return disk;
}
