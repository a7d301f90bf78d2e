#pragma once
// The run's one random generator. Seeded once; a headless run with a seed repeats exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t s);
    // Integer in [a, b): b excluded; a when the range is empty; a backwards range is swapped.
    static int range(int a, int b);
    // Real in [a, b]: both ends included; a backwards range is swapped.
    static float range(float a, float b);
    // Real in [0, 1].
    static float value();
    static std::uint64_t next();
};

} // namespace engine
