#pragma once
// Rounding a double to single precision at a point that the optimiser must keep.
//
// A plain static_cast<float> is not enough in practice: GCC 12 at -O2 and above, after its SLP
// vectoriser has packed a cross product into vector lanes, folds the lane-wise double -> float ->
// double round trip away as if it were exact, so a rounding that the arithmetic rules require is
// silently skipped (Cross(Cross(u, c), u) then differs in the last place). An empty asm that takes
// the rounded single in a float register and hands back a value the compiler cannot see through
// makes the rounding observable: no later step can reach for the unrounded double.

#include <cstdint>
#include <cstring>

inline float AsSingle(double value) {
    float single = static_cast<float>(value);
#if defined(__GNUC__) && defined(__SSE_MATH__)
    __asm__("" : "+x"(single));
#elif defined(__GNUC__) && defined(__aarch64__)
    __asm__("" : "+w"(single));
#else
    volatile float stored = single;
    single = stored;
#endif
    return single;
}

// The IEEE 754 bits of a single, as written to a file.
inline std::uint32_t SingleBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
