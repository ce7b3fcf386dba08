/*
 * Produces all random values from one shared 128-bit state: seed() fills it, next() advances it,
 * and the integer and float mappings draw from next(). Every draw therefore shifts all later ones,
 * and an integer range may use more than one.
 */
#include "engine/core/random.hpp"

namespace engine {
namespace {
// xoshiro128** : small, fast and identical everywhere.
struct State {
    std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};
} g_state;

std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::seed(std::uint32_t seed) {
    std::uint64_t x = seed;
    for (auto& word : g_state.s)
        word = splitmix(x);
    // An all-zero state would make next() return zero forever.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0)
        g_state.s[0] = 1;
}

std::uint32_t Random::next() {
    auto& s = g_state.s;
    const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened to 64 bits because the difference can exceed int, as it does from INT_MIN to
    // INT_MAX.
    const std::uint32_t span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t bound = (1ull << 32) - ((1ull << 32) % span);
    std::uint32_t r;
    do {
        r = next();
    } while (r >= bound);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

// Keeps 24 bits, which a float holds exactly; the largest, 0xFFFFFF, gives exactly 1.
float Random::value() {
    return static_cast<float>(next() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

} // namespace engine
