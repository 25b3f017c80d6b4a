#pragma once
// Parts of a file name as given on the command line.

// The last component: what follows the last '/'.
const char* BaseNameOf(const char* name);

// The extension of the last component, from its last '.' on; the end of the name when it has none.
// A component's leading '.' (a hidden file) starts no extension.
const char* ExtensionOf(const char* name);
