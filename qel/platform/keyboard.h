// Single keys straight from the keyboard, without echo.
#pragma once

// True when a key can be read without waiting.
bool key_waiting();
// Waits for the next key and returns it; nothing is echoed.
char read_key();
