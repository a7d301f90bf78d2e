/*
 * Draws integers and reals from one shared generator state, so the order of calls across the whole
 * run decides what each caller gets. Every public function goes through gen(), which starts from a
 * fixed seed, so draws made before seed() repeat too.
 */
#include "engine/core/Random.h"

#include <utility>

namespace engine {
namespace {

// xoshiro256** with splitmix64 seeding: fast, well mixed and identical on every platform.
struct Generator {
    std::uint64_t s[4];
    explicit Generator(std::uint64_t seed) { reseed(seed); }
    void reseed(std::uint64_t seed) {
        // The four inputs differ and the mix is one-to-one, so at most one word comes out zero,
        // even for seed 0; an all-zero state would yield zeros forever.
        for (auto& v : s) {
            seed += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            v = z ^ (z >> 31);
        }
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t next() {
        std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Generator& gen() {
    static Generator g(0x5eed);
    return g;
}

} // namespace

void Random::seed(std::uint64_t s) { gen().reseed(s); }
std::uint64_t Random::next() { return gen().next(); }

int Random::range(int a, int b) {
    // Returns without a draw, so an empty range leaves the sequence where it was.
    if (a == b) return a;
    if (a > b) std::swap(a, b);
    // Subtracted in 64 bits because b - a can overflow int. For range(-2, 3) the span is 5, the
    // remainder 0 to 4 and the result -2 to 2.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(next() >> 40) / 16777215.0f;
}

float Random::range(float a, float b) {
    if (a > b) std::swap(a, b);
    return a + (b - a) * value();
}

} // namespace engine
