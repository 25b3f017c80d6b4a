#include "qel/platform/keyboard.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "qel/platform/linux/process/terminal.h"

// Keys come from standard input: a terminal in raw mode, or whatever bytes it holds otherwise. Its
// end is one last key, an "N", so that a closed input answers the prompt and never leaves the
// program waiting; later reads go on answering "N" at once.
namespace {

enum InputState { INPUT_OPEN, INPUT_ENDED, INPUT_END_TAKEN };

// Also used from the Ctrl-C handler, which can interrupt the reads below.
volatile InputState state = INPUT_OPEN;
volatile int waiting_key = -1;

// Long enough to keep a polling loop from spinning the processor, short enough to go unnoticed.
const int poll_milliseconds = 10;

const char end_of_input_key = 'N';

// Takes the next byte into waiting_key, or notes the end of the input.
void take_byte() {
  unsigned char byte;
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count == 1) {
      waiting_key = byte;
      return;
    }
    if (count < 0 && errno == EINTR) continue;
    state = INPUT_ENDED;
    return;
  }
}

}  // namespace

bool key_waiting() {
  terminal_raw_input();
  if (waiting_key >= 0 || state == INPUT_ENDED) return true;
  if (state == INPUT_END_TAKEN) return false;
  struct pollfd input = {STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = poll(&input, 1, poll_milliseconds);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return false;
  take_byte();
  return true;
}

char read_key() {
  terminal_raw_input();
  if (waiting_key < 0 && state == INPUT_OPEN) take_byte();
  if (waiting_key >= 0) {
    const char key = static_cast<char>(waiting_key);
    waiting_key = -1;
    return key;
  }
  state = INPUT_END_TAKEN;
  return end_of_input_key;
}
