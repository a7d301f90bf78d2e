#pragma once
// The world art's own fixed-seed generator (a SplitMix64 stream), kept apart from the game's
// random numbers so that the roadside looks the same in every run and every tile.
#include <cstdint>

namespace content {

class TileRandom {
public:
    explicit TileRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // In [0, n); 0 when n is not positive.
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0; }
    bool chance(float p) { return unit() < p; }

private:
    std::uint64_t state_;
};

} // namespace content
