#pragma once
// The error line of a file that could not be created or written.

// "Error: NAME: reason" on standard error, as one line that FilePrintf writes whole: a name too
// long for it gives up its middle, never the reason.
void PrintFileError(const char* name, const char* reason);
