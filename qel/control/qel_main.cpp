#include "qel/control/qel_main.h"

#include "qel/control/break_handler.h"
#include "qel/control/confirm_settings.h"
#include "qel/control/download_firmware.h"
#include "qel/control/exit_status.h"
#include "qel/control/notice.h"
#include "qel/control/options.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/images/images.h"
#include "qel/images/validate_modem_code.h"
#include "qel/platform/break_checking.h"
#include "qel/platform/break_hook.h"
#include "qel/platform/print.h"

namespace {

// Applies the options from left to right; the first one that does not let the run go on ends the
// option processing, and its message is shown at once. True when an option stopped the run.
bool apply_options(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    status = parse_option(argv[i]);
    if (status != STATUS_CONTINUE) {
      print_status(status);
      return true;
    }
  }
  return false;
}

bool may_go_on() { return status == STATUS_CONTINUE; }

}  // namespace

int qel_main(int argc, char** argv) {
  set_break_checking(false);
  break_hook_install(break_handler);

  const bool stopped_by_option = apply_options(argc, argv);
  if (settings.verbose && may_go_on()) {
    print("\nVelmont Modem Software Downloader\n");
    print("%s\n", rights_notice);
    print("\nValidation sequence started...\n");
  }

  // Checked whatever the options said: a damaged image ends every run at once.
  if (validate_modem_code() != EXPECTED_IMAGE_CRC) {
    status = STATUS_CORRUPTED;
    print_status(status);
    return status;
  }
  if (settings.verbose && may_go_on()) print("Validation sequence passed!\n");

  if (may_go_on()) {
    status = !settings.verbose || settings.skip_prompt ? STATUS_PROCEED : confirm_settings();
    if (status == STATUS_PROCEED) download_firmware();
  }

  if (!stopped_by_option) print_status(status);
  set_break_checking(true);
  return exit_status_of(status);
}
