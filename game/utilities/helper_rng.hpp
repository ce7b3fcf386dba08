#pragma once
// Helper's own general-purpose generator, apart from the engine's shared one: Shuffle draws
// from it, so shuffling never disturbs the sequence that a --seed fixes for the quiz draw.
// A 64-bit Mersenne Twister with our own unbiased mapping to a range.
#include <cstdint>
#include <random>

class HelperRng {
public:
    /// Seeded from the clock.
    HelperRng();
    explicit HelperRng(std::uint64_t seed) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    /// A uniform integer in [0, n); throws std::invalid_argument when n is 0.
    std::uint64_t NextBelow(std::uint64_t n);

private:
    std::mt19937_64 engine_;
};
