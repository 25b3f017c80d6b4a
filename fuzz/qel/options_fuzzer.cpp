// Arbitrary command lines for qel: each argument through parse_option on its own, then the whole
// list through the program's option loop. Input: a first byte that picks the answer at the prompt,
// then the arguments, separated by zero bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qel/control/download_firmware.h"
#include "qel/control/options.h"
#include "qel/control/qel_main.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/images/image_layout.h"
#include "qel/images/validate_modem_code.h"
#include "qel/platform/doubles/platform_doubles.h"

// Link-time doubles: defined here, these two keep the libraries' own from being linked in.
// The download itself is not under test here: it ends as a successful one would, and the settings it
// would have used are kept for the checks.
namespace {
bool download_started = false;
Settings download_settings;
}  // namespace

void download_firmware() {
  download_started = true;
  download_settings = settings;
  status = STATUS_DOWNLOAD_OK;
}

// The image is intact (qel_images' tests check its CRC), and checking it on every input would cost
// most of each run.
uint16_t validate_modem_code() { return EXPECTED_IMAGE_CRC; }

namespace {

const size_t most_arguments = 16;
// A key the prompt ignores, and one for the credits page to take.
const char other_key = 'x';

void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "qel options: %s\n%s\n", what, detail.c_str());
  std::abort();
}

void check(bool ok, const char* what, const std::string& detail = "") {
  if (!ok) fail(what, detail);
}

bool is_status_of_options(int16_t code) {
  return code == STATUS_CONTINUE || code == STATUS_DONE || (code >= STATUS_BAD_OPTION && code <= STATUS_SYNTAX_I);
}

// The fields hold only what the tables and the grammar allow.
void check_settings(const Settings& s, const std::string& detail) {
  check(s.com_port >= 1 && s.com_port <= 5, "COM number out of range", detail);
  check(s.irq == 2 || s.irq == 3 || s.irq == 4 || s.irq == 5 || s.irq == 7, "IRQ out of range", detail);
  const bool rate_known = (s.divisor == 12 && s.rate_hundreds == 96) || (s.divisor == 6 && s.rate_hundreds == 192) ||
                          (s.divisor == 3 && s.rate_hundreds == 384) || (s.divisor == 2 && s.rate_hundreds == 576) ||
                          (s.divisor == 1 && s.rate_hundreds == 1152);
  check(rate_known, "bit rate and divisor disagree", detail);
  static const uint16_t bases[] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
  static const uint8_t irqs[] = {4, 3, 4, 3};
  if (s.com_port <= 4) {
    check(s.port_base == bases[s.com_port - 1] && s.irq == irqs[s.com_port - 1], "COM port not as its row", detail);
  }
}

std::string shown(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    text += " [";
    for (char c : argument) {
      char hex[8];
      std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", static_cast<unsigned char>(c));
      text += hex;
    }
    text += "]";
  }
  return text;
}

size_t count_of(const std::string& text, char c) {
  size_t count = 0;
  for (char t : text) count += t == c;
  return count;
}

void one_option(const std::string& argument) {
  settings = default_settings;
  doubles::reset();
  doubles::queue_keys(std::string(1, other_key));
  const int16_t result = parse_option(argument.c_str());
  const std::string detail = shown({argument});
  check(is_status_of_options(result), "parse_option returned a status no option gives", detail);
  if (argument.empty() || argument[0] != '/') check(result == STATUS_BAD_OPTION, "no slash but accepted", detail);
  check_settings(settings, detail);
}

void whole_command_line(const std::vector<std::string>& arguments, char answer) {
  settings = default_settings;
  status = STATUS_CONTINUE;
  download_started = false;
  doubles::reset();
  doubles::queue_keys(std::string(2, other_key) + answer);

  std::vector<std::string> words{"qel"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  const int exit_status = qel_main(static_cast<int>(words.size()), argv.data());

  const std::string detail = shown(arguments) + "\n" + doubles::standard_output;
  const std::string& output = doubles::standard_output;
  check(doubles::break_checking_calls == std::vector<bool>{false, true}, "break checking not off, then on", detail);
  if (download_started) {
    check(exit_status == 0, "a successful download did not exit with 0", detail);
    check(output.find("ERROR(") == std::string::npos, "an error line before the download", detail);
    check_settings(download_settings, detail);
    return;
  }
  if (exit_status >= 4 && exit_status <= 12) {
    // A rejected option: its message, once, and nothing else.
    char start[16];
    std::snprintf(start, sizeof start, "  ERROR(%02d) ", exit_status);
    check(output.compare(0, 12, start) == 0 && count_of(output, '\n') == 1 && output.back() == '\n',
          "a rejected option printed more or other than its message", detail);
    return;
  }
  if (exit_status == STATUS_DONE) {
    check(output.size() >= 4 && output.compare(output.size() - 4, 4, " OK\n") == 0, "/? or /U without OK", detail);
    return;
  }
  check(exit_status == STATUS_ABORTED && answer == 'N', "the run ended in a way no command line allows", detail);
  check(output.find("Download Aborted by User\n") != std::string::npos, "abort without its message", detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char answer = (data[0] & 1) != 0 ? 'Y' : 'N';
  std::vector<std::string> arguments(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] != 0) {
      arguments.back() += static_cast<char>(data[i]);
    } else if (arguments.size() < most_arguments) {
      arguments.emplace_back();
    } else {
      break;
    }
  }
  if (size == 1) arguments.clear();
  for (const std::string& argument : arguments) one_option(argument);
  whole_command_line(arguments, answer);
  return 0;
}
