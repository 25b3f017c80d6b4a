#pragma once
// The system's error number of the last failed file operation, and its text.

// Forgets the last error, so that a later one can be told apart from an earlier one.
void ClearSystemError();

// The error number left by the last failed operation; 0 when none failed since ClearSystemError.
int LastSystemError();

// The system's text for an error number.
const char* SystemErrorText(int error);

// True when the error number says that the file exists already.
bool IsAlreadyThere(int error);

// The error number to report for a write that failed without leaving one (a short count).
int ShortWriteError();
