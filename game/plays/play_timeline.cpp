#include "game/plays/play_timeline.hpp"

#include <algorithm>
#include <cmath>

namespace Games::Pennantia::Plays {

namespace {
/// Height at share u of a leg whose height runs from h0 to h1 with a bulge of `arc` feet over
/// that chord at the middle: a parabola in time.
float Parabola(float h0, float h1, float arc, float u) {
    return h0 + (h1 - h0) * u + 4 * arc * u * (1 - u);
}

float PeakOf(float h0, float h1, float arc) {
    float peak = std::max(h0, h1);
    if (arc > 0) {
        const float u = 0.5f + (h1 - h0) / (8 * arc);
        if (u > 0 && u < 1)
            peak = std::max(peak, Parabola(h0, h1, arc, u));
    }
    return peak;
}

/// The bulge over the chord that gives the leg its peak (found by halving: the peak grows
/// with the bulge).
float ArcFor(float h0, float h1, float peak) {
    if (peak <= std::max(h0, h1))
        return 0;
    float low = 0, high = std::max(1.0f, 2 * peak);
    for (int i = 0; i < 40; ++i) {
        const float mid = (low + high) / 2;
        (PeakOf(h0, h1, mid) < peak ? low : high) = mid;
    }
    return (low + high) / 2;
}
} // namespace

Point Track::At(float t) const {
    if (keys.empty())
        return {};
    if (t <= keys.front().t)
        return keys.front().p;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const TrackKey& a = keys[i - 1];
            const TrackKey& b = keys[i];
            const float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
            return a.p + (b.p - a.p) * u;
        }
    return keys.back().p;
}

float BallLeg::HeightAt(float t) const {
    const float u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 1;
    return Parabola(h0, h1, ArcFor(h0, h1, peak), u);
}

Point BallLeg::GroundAt(float t) const {
    const float u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 1;
    return from + (to - from) * u;
}

BallLeg SplitLeg(const BallLeg& leg, float ta, float tb) {
    const float span = leg.t1 - leg.t0;
    if (span <= 0)
        return leg;
    const float ua = std::clamp((ta - leg.t0) / span, 0.0f, 1.0f);
    const float ub = std::clamp((tb - leg.t0) / span, 0.0f, 1.0f);
    const float arc = ArcFor(leg.h0, leg.h1, leg.peak);
    BallLeg part = leg;
    part.t0 = leg.t0 + ua * span;
    part.t1 = leg.t0 + ub * span;
    part.from = leg.from + (leg.to - leg.from) * ua;
    part.to = leg.from + (leg.to - leg.from) * ub;
    part.h0 = Parabola(leg.h0, leg.h1, arc, ua);
    part.h1 = Parabola(leg.h0, leg.h1, arc, ub);
    // Restricted to [ua, ub] the parabola keeps its shape: its bulge shrinks with the square
    // of the share of time it spans.
    part.peak = PeakOf(part.h0, part.h1, arc * (ub - ua) * (ub - ua));
    return part;
}

std::optional<Actor> PlayTimeline::HolderAt(float t) const {
    std::optional<Actor> holder;
    float since = -1;
    for (const BallHolding& h : holdings)
        if (h.t <= t && h.t >= since) {
            holder = h.holder;
            since = h.t;
        }
    for (const BallLeg& leg : ball)
        if (leg.t0 >= since && leg.t0 <= t)
            return std::nullopt;
    return holder;
}

} // namespace Games::Pennantia::Plays
