#include "game/utilities/helper_rng.hpp"

#include <chrono>
#include <stdexcept>

HelperRng::HelperRng() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(steady) << 1));
}

std::uint64_t HelperRng::NextBelow(std::uint64_t n) {
    if (n == 0)
        throw std::invalid_argument("HelperRng::NextBelow: the range is empty");
    // Draws at or above the largest multiple of n would favour the low values: draw again.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % n + 1) % n;
    std::uint64_t r;
    do {
        r = engine_();
    } while (r > limit);
    return r % n;
}
