#pragma once
// Marks a helper that only moves pointers or bytes, called for every record: a fuzzing build (Clang
// with -fsanitize=fuzzer-no-link) leaves it uninstrumented, as tracing its comparisons cost more than
// the code under test. Other builds are unchanged.

#if defined(__clang__)
#define BREVO_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define BREVO_UNTRACED
#endif
