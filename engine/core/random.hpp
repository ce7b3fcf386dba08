#pragma once
// The engine's shared random generator. Its own uniform mapping (not <random>'s distributions,
// which differ between standard libraries) makes a seed give the same draws on every build.
#include <cstdint>

namespace engine {

class Random {
public:
    /// Restarts the sequence; the runtime seeds from the clock unless --seed says otherwise.
    static void seed(std::uint32_t seed);
    /// Uniform integer in [min, maxExclusive); min when the range is empty.
    static int range(int min, int maxExclusive);
    /// Uniform float in [min, max], both included.
    static float range(float min, float max);
    /// Uniform float in [0, 1].
    static float value();
    /// The next raw 32-bit value.
    static std::uint32_t next();
};

} // namespace engine
