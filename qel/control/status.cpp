/*
 * Holds the run's status and turns status codes into text. print_status searches a table of code
 * and format pairs from the top, prints the first match and falls back to a fixed text when there
 * is none. It works on the code it is given and neither reads nor changes the global status, so a
 * caller can print a code without storing it.
 */
#include "qel/control/status.h"

#include "qel/control/usage.h"
#include "qel/platform/print.h"

int16_t status = STATUS_CONTINUE;

namespace {

struct StatusMessage {
  int16_t code;
  const char* format;  // "%02d", where there is one, shows the code
};

const StatusMessage messages[] = {
    {STATUS_ABORTED, "Download Aborted by User\n"},
    {STATUS_DONE, " OK\n"},
    {STATUS_BAD_OPTION, "  ERROR(%02d) Unknown parameter in command line\n"},
    {STATUS_NON_HEX, "  ERROR(%02d) Non Hexidecimal number\n"},
    {STATUS_SYNTAX_A, "  ERROR(%02d) Syntax error in /A\n"},
    {STATUS_BAD_BIT_RATE, "  ERROR(%02d) Unsupported bit rate\n"},
    {STATUS_SYNTAX_B, "  ERROR(%02d) Syntax error in /B\n"},
    {STATUS_BAD_COM_PORT, "  ERROR(%02d) Unsupported COM port\n"},
    {STATUS_SYNTAX_C, "  ERROR(%02d) Syntax error in /C\n"},
    {STATUS_BAD_IRQ, "  ERROR(%02d) Unsupported IRQ number\n"},
    {STATUS_SYNTAX_I, "  ERROR(%02d) Syntax error in /I\n"},
    {STATUS_NOT_RESPONDING, "  ERROR(%02d) Modem not responding\n"},
    {STATUS_HANDSHAKE_COMPLETE, "  Handshake complete\n"},
    {STATUS_HANDSHAKE_FAILED, "  ERROR(%02d) Handshake failed\n"},
    {STATUS_BAD_PLATFORM, "  ERROR(%02d) Modem platform not compatible with QEL\n"},
    {STATUS_BAD_COUNTRY, "  ERROR(%02d) Modem target country not compatible with QEL\n"},
    {STATUS_DOWNLOAD_OK, "  Modem reports successful download!\n"},
    {STATUS_ERASING, "  Erasing *FLASH* memory\n"},
    {STATUS_ERASED, "  Erasure complete!\n"},
    {STATUS_PROCEED, "  Looking for modem\n"},
    {STATUS_BAD_LINE_CHECKSUM, "  ERROR(%02d) Modem reports bad line checksum\n"},
    {STATUS_BAD_CRC, "  ERROR(%02d) Modem reports bad CRC\n"},
    {STATUS_INTER_GAP_TIMEOUT, "  ERROR(%02d) Modem reports inter-gap timeout\n"},
    {STATUS_BLOCK_ERASE_ERROR, "  ERROR(%02d) Modem reports block erase error\n"},
    {STATUS_WRITE_ERROR, "  ERROR(%02d) Modem reports write error\n"},
    {STATUS_BAD_VOLTAGE, "  ERROR(%02d) Modem reports bad programming voltage\n"},
    {STATUS_CORRUPTED, "  ERROR(%02d) Modem code is corrupted\nProgram terminated\n"},
};

// Always 31, whatever the code: an unknown code has no number worth showing.
const char default_message[] = "  ERROR(31) Unknown message encountered\n\n";

}  // namespace

void print_status(int16_t code) {
  for (const StatusMessage& message : messages) {
    if (message.code != code) continue;
    // The code is passed for every message: a format without "%02d" leaves it unused, and one with
    // it pads to two digits, so 5 would show as 05.
    print(message.format, static_cast<int>(code));
    // Answering N at the settings prompt also ends here, so a declined download shows the usage
    // text after its message.
    if (code == STATUS_ABORTED) show_usage();
    return;
  }
  // Reached when no row matched. The text goes through print as a format, so a percent sign in it
  // would have to be doubled.
  print(default_message);
}
