/*
 * Prints the command-line help through the platform's print, line by line, and hands back a status
 * code so that it can serve directly as the outcome of an option.
 */
#include "qel/control/usage.h"

#include "qel/control/status.h"
#include "qel/platform/print.h"

int16_t show_usage() {
  print("Usage :\n\n");
  print(" qel [/c=n] [/i=n] [/a=n] [/b=n] [/?]\n");
  print("      /c=n : Com Port where n = 1,2,3,4\n");
  print("      /i=n : IRQ Number where n = 2,3,4,5,7\n");
  print("      /a=n : Port Base Addr where n = Hex Address of Port\n");
  print("      /b=n : Bit Rate Where n = 9600,19200,38400,57600,115200\n");
  print("      /q   : Quiet switch for use with batch files\n");
  print("      /?   : This message\n\n");
  print("EXAMPLES   : The command to set QEL to com port 1 with a bit rate of 19200 :\n");
  print("                  qel /c=1 /b=19200 <cr>\n\n");
  print("             The command to set a custom port at com port 3 address but an\n");
  print("             IRQ at 2 :\n");
  print("                  qel /c=3 /i=2 <cr>\n\n");
  // With /? this ends the run: " OK" is printed and the exit status is 3.
  return STATUS_DONE;
}
