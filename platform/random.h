// Random numbers whose sequence depends only on the seed, not on the
// standard library's distributions: the same run on every system.
#pragma once

#include <cstdint>
#include <random>

// A generator whose results depend only on the seed, not on the standard
// library's distributions.
struct RandomSource {
    std::mt19937 engine;
};
void seedRandomSource(RandomSource& source, uint32_t seed);
// Uniform 0..max inclusive; 0 for max <= 0.
int randomUpTo(RandomSource& source, int max);
