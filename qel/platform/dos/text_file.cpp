// The configuration script through DOS file handles, read in text mode.
#include "qel/platform/text_file.h"

#include "qel/platform/dos/dos_services.h"
#include "qel/platform/dos/text_mode_reader.h"

namespace {

uint16_t open_handle;
TextModeReader reader;

int16_t read_from_file(char* buffer, uint16_t size) { return dos_read(open_handle, buffer, size); }

}  // namespace

bool text_file_open(const char* name) {
  if (!dos_open_for_reading(name, open_handle)) return false;
  text_mode_reader_start(reader, read_from_file);
  return true;
}

bool text_file_read_line(char* buffer, uint16_t size) { return text_mode_read_line(reader, buffer, size); }

void text_file_close() { dos_close(open_handle); }
