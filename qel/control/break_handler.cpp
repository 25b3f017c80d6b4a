/*
 * Drains waiting keys, testing before each read, then answers 1.
 */
#include "qel/control/break_handler.h"

#include "qel/platform/keyboard.h"

int break_handler() {
  while (key_waiting()) read_key();
  return 1;
}
