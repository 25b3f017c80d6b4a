// A stand-in for the maker's firmware: a loader and a modem code in Intel HEX, deterministic from a
// fixed seed, with exactly the record structure of the shipped images (random data, sound records).
#pragma once

#include <string>

// 6187 bytes in raw form: 299 records, 293 of them data (292 with 16 bytes, one with 8), 4 extended
// segment address, then the start segment address and the end-of-file record.
std::string synthetic_loader_hex();

// 322851 bytes in raw form: 15391 records, 15372 of them data (15360 with 16 bytes, 12 shorter), 17
// extended segment address, then the start segment address and the end-of-file record.
std::string synthetic_modem_code_hex();

// A pair small enough that a whole download takes about a millisecond in virtual time (for fuzzing
// it), with the same kinds of records: a loader of 97 bytes in raw form (3 full data records and one
// of 8 in one block) and a modem code of 300 bytes (12 full data records and one of 15 in two
// blocks), which fills the progress bar with a step of 6 bytes.
std::string small_synthetic_loader_hex();
std::string small_synthetic_modem_code_hex();
