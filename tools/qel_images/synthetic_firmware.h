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
