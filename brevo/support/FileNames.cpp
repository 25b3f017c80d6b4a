/*
 * Both functions return pointers into the given name and copy nothing: "a.b/c.tar.gz" gives
 * "c.tar.gz" and ".gz", "a.b/c" an empty extension.
 */
#include "brevo/support/FileNames.h"

#include <cstring>

const char* BaseNameOf(const char* name) {
    const char* slash = std::strrchr(name, '/');
    return slash != nullptr ? slash + 1 : name;
}

const char* ExtensionOf(const char* name) {
    const char* base = BaseNameOf(name);
    const char* dot = std::strrchr(base, '.');
    return dot != nullptr && dot != base ? dot : base + std::strlen(base);
}
