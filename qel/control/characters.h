// Character tests of the command line and the keyboard, without the C library.
#pragma once

inline char upper_case(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

// The value of a hexadecimal digit in either case, or -1 for any other character.
inline int hex_digit_value(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  const char upper = upper_case(character);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}
