#pragma once
// Random Imagine objects that lean on the last place of brevo's arithmetic: near-flat surfaces whose
// folds and merges turn on one rounding, thin closed plates with concave outlines, jittered boxes
// and small triangle soups. Only integer steps make them, so every build writes the same files.

#include <string>

// The TDDD file of random object number `index` in the sequence that `seed` starts.
std::string RandomObjectFile(unsigned seed, unsigned index);
