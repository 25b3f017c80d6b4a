// Readers of what modem-sim writes: its JSON report and its trace ("SECONDS < HEX" for a byte of
// the PC's, "SECONDS > HEX" for one of the modem's).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A number from the report: the first "key": value at or after `from`; -1 if none.
long json_number(const std::string& json, const std::string& key, size_t from = 0);
// Where each stage's object begins in the report.
std::vector<size_t> stage_offsets(const std::string& json);
// Bytes the PC sent after the modem's first byte `reply` (hex); -1 when the modem never sent it.
long bytes_sent_after(const std::string& trace, const std::string& reply);
// Seconds from the first to the last of `count` bytes the PC sent after the bytes `command` (hex,
// as the trace writes them); negative when the trace has no such stream.
double stream_seconds(const std::string& trace, const std::vector<std::string>& command, long count);
