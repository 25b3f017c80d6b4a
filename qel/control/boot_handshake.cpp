#include "qel/control/boot_handshake.h"

#include "qel/control/build_constants.h"
#include "qel/settings/settings.h"
#include "qel/control/status.h"
#include "qel/platform/machine.h"
#include "qel/serial/byte_queue.h"
#include "qel/serial/countdowns.h"
#include "qel/serial/serial_port.h"

const uint8_t wake_sequence[10] = {QEL_WAKE_SEQUENCE};
const uint8_t wake_replies[3] = {QEL_WAKE_REPLIES};
const uint8_t stage_guard[2] = {QEL_LOADER_GUARD, QEL_MODEM_GUARD};

bool platform_ok = false;
bool country_ok = false;

namespace {

const uint16_t handshake_window_ticks = 180;
const uint16_t probe_drain_ticks = 2;
const uint8_t probe = 'Q';
const uint8_t probe_divisor = 6;  // 19200 bit/s
const uint8_t echo_divisor = 12;  // 9600 bit/s
const uint8_t country_any = 0xE2;
const uint8_t refusal = 0x00;
const int16_t platform_table[] = {13, 12, 2, 5, 9};
const int16_t country_table[] = {0};

enum IdentificationByte { ID_COUNTRY, ID_PLATFORM, ID_ZERO, ID_SPARE, ID_BYTES };

// Waits for the next byte while the handshake window lasts.
bool receive_in_window(uint8_t& byte) {
  for (;;) {
    if (serial_get(byte)) return true;
    if (timeout_ticks == 0) return false;
    wait_here();
  }
}

bool is_wake_reply(uint8_t byte) {
  for (uint8_t reply : wake_replies) {
    if (byte == reply) return true;
  }
  return false;
}

// Skips whatever comes before a wake reply; false when the window closed first.
bool await_wake_reply() {
  uint8_t byte;
  while (receive_in_window(byte)) {
    if (is_wake_reply(byte)) return true;
  }
  return false;
}

// A received byte is compared as a signed value, so bytes from 0x80 never match.
bool in_table(uint8_t byte, const int16_t* table, unsigned entries) {
  const int16_t value = static_cast<int8_t>(byte);
  for (unsigned i = 0; i < entries; ++i) {
    if (table[i] == value) return true;
  }
  return false;
}

void switch_divisor(uint8_t divisor) {
  settings.divisor = divisor;
  set_divisor();
}

void send(const uint8_t* bytes, unsigned count) {
  for (unsigned i = 0; i < count; ++i) serial_put(bytes[i]);
}

void send_byte(uint8_t byte) { serial_put(byte); }

// A probe that was not echoed costs the rest of the window, as an absent modem does.
int16_t fail_at_window_end() {
  while (timeout_ticks != 0) wait_here();
  return STATUS_HANDSHAKE_FAILED;
}

}  // namespace

int16_t boot_handshake(uint8_t stage, uint8_t command) {
  timeout_ticks = handshake_window_ticks;
  send(wake_sequence, sizeof wake_sequence);
  // The probe follows even when the window closed here; its echo then fails at once.
  await_wake_reply();

  const uint8_t chosen_divisor = settings.divisor;
  switch_divisor(probe_divisor);
  send_byte(probe);
  delay_ticks = probe_drain_ticks;
  while (delay_ticks != 0) {
    uint8_t discarded;
    serial_get(discarded);
    wait_here();
  }
  switch_divisor(echo_divisor);
  uint8_t echo;
  if (!receive_in_window(echo) || echo != probe) return fail_at_window_end();
  switch_divisor(chosen_divisor);

  // An identification cut short by the window decides nothing and gets no answer.
  uint8_t identification[ID_BYTES];
  for (uint8_t& byte : identification) {
    if (!receive_in_window(byte)) return STATUS_HANDSHAKE_FAILED;
  }

  if (in_table(identification[ID_PLATFORM], platform_table, sizeof platform_table / sizeof *platform_table)) {
    platform_ok = true;
  }
  if (identification[ID_COUNTRY] == country_any ||
      in_table(identification[ID_COUNTRY], country_table, sizeof country_table / sizeof *country_table)) {
    country_ok = true;
  }

  if (platform_ok && country_ok && identification[ID_ZERO] == 0) {
    const bool modem_code_stage = command == 2;
    const uint8_t announcement[3] = {stage, static_cast<uint8_t>(modem_code_stage ? 'U' : 'I'),
                                     stage_guard[modem_code_stage ? 1 : 0]};
    send(announcement, sizeof announcement);
    return STATUS_HANDSHAKE_COMPLETE;
  }
  send_byte(refusal);
  if (!platform_ok) return STATUS_BAD_PLATFORM;
  if (!country_ok) return STATUS_BAD_COUNTRY;
  return STATUS_HANDSHAKE_FAILED;
}
