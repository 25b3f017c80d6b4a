#include "brevo/support/SystemError.h"

#include <cerrno>
#include <cstring>

void ClearSystemError() { errno = 0; }

int LastSystemError() { return errno; }

const char* SystemErrorText(int error) { return std::strerror(error); }

bool IsAlreadyThere(int error) { return error == EEXIST; }

int ShortWriteError() { return EIO; }
