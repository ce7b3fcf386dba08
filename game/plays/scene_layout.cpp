#include "game/plays/scene_layout.hpp"

#include <algorithm>
#include <cmath>

#include "game/plays/field_geometry.hpp"

namespace Games::Pennantia::Plays::Layout {

namespace {
using FieldGeometry::kUnitsPerPixel;
/// The outer share of the clearance circle over which a runner blends back into his place.
constexpr float kBlendShare = 0.3f;
} // namespace

float StagePerPixel(float zoom) {
    return kUnitsPerPixel / std::max(zoom, 0.01f);
}

engine::Vec2 StagePoint(Point ground, float heightFeet) {
    const engine::Vec3 w = FieldGeometry::ToWorld({ground.x, ground.z}, heightFeet);
    return {w.x, w.y};
}

float Bulge(const BallLeg& leg) {
    const float middle = (leg.t0 + leg.t1) / 2;
    return leg.HeightAt(middle) - (leg.h0 + leg.h1) / 2;
}

float HeightOf(const BallLeg& leg, float bulge, float t) {
    const float u = leg.t1 > leg.t0 ? std::clamp((t - leg.t0) / (leg.t1 - leg.t0), 0.0f, 1.0f) : 1;
    return leg.h0 + (leg.h1 - leg.h0) * u + 4 * bulge * u * (1 - u);
}

BallPath::BallPath(const PlayTimeline& timeline) : timeline_(&timeline) {
    for (const BallLeg& leg : timeline.ball)
        bulges_.push_back(Bulge(leg));
}

BallPlace BallPath::At(float t) const {
    const PlayTimeline& timeline = *timeline_;
    BallPlace place;
    const BallLeg* before = nullptr;
    for (std::size_t i = 0; i < timeline.ball.size(); ++i) {
        const BallLeg& leg = timeline.ball[i];
        if (t >= leg.t0 && t <= leg.t1) {
            place.ground = leg.GroundAt(t);
            place.height = HeightOf(leg, bulges_[i], t);
            place.leg = &leg;
            return place;
        }
        if (leg.t1 < t)
            before = &leg;
    }
    place.holder = timeline.HolderAt(t);
    if (place.holder) {
        place.ground = timeline.tracks[static_cast<std::size_t>(*place.holder)].At(t);
        place.height = 4;
    } else if (before) {
        place.ground = before->to;
        place.height = before->h1;
    } else if (!timeline.holdings.empty()) {
        place.holder = timeline.holdings.front().holder;
        place.ground = timeline.tracks[static_cast<std::size_t>(*place.holder)].At(t);
        place.height = 4;
    }
    return place;
}

engine::Vec2 RunnerClearance(engine::Vec2 runner, std::span<const engine::Vec2> fielders,
                             float zoom, engine::Vec2 awayFrom) {
    const float apart = kApartPixels * StagePerPixel(zoom);
    // Close to a fielder, he is drawn on the circle round him, leaning to the outside of the
    // base: the direction from the fielder plus a pull outward, so that running by or
    // through the fielder's spot he slides round him without a jump. Just outside the
    // circle he blends back into his own place.
    engine::Vec2 out = awayFrom - runner;
    const float outLength = std::hypot(out.x, out.y);
    out = outLength > 1e-6f ? out / outLength : engine::Vec2{1, 0};
    // One pass from where he really is, each fielder's step added: a smooth function of the
    // positions (iterating could settle on either side of a fielder from one frame to the
    // next).
    engine::Vec2 push{0, 0};
    for (engine::Vec2 f : fielders) {
        const engine::Vec2 d = runner - f;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        const float zone = apart * (1 + kBlendShare);
        if (length >= zone)
            continue;
        // The pull outward cancels the direction only on the zone's edge, where he is not
        // moved at all.
        engine::Vec2 dir = d / zone + out;
        const float dirLength = std::max(std::sqrt(dir.x * dir.x + dir.y * dir.y), 1e-6f);
        const engine::Vec2 target = f + dir * (apart * 1.002f / dirLength);
        const float edge = std::clamp((zone - length) / (apart * kBlendShare), 0.0f, 1.0f);
        const float smooth = edge * edge * (3 - 2 * edge);
        push += (target - runner) * (smooth * smooth);
    }
    engine::Vec2 moved = runner + push;
    // Between two fielders their steps can cancel out, or a step round one lands him on
    // another: then he steps straight out from the one he is still on, a few times at most.
    // Only a runner hemmed in takes these steps.
    for (int round = 0; round < 4; ++round) {
        const engine::Vec2* on = nullptr;
        float nearest = apart * 0.95f;
        for (const engine::Vec2& f : fielders)
            if (const float l = (moved - f).length(); l < nearest) {
                nearest = l;
                on = &f;
            }
        if (!on)
            break;
        // Straight out from him (on his very spot, to the outside), which moves him least.
        engine::Vec2 dir = moved - *on;
        if (nearest < 1e-6f)
            dir = out;
        moved = *on + dir * (apart * 0.96f / std::max(dir.length(), 1e-6f));
    }
    // Hemmed in by three or more (a crowd at a bag): the nearest clear place round him,
    // looking first to the outside.
    const auto clear = [&](engine::Vec2 p) {
        for (const engine::Vec2& f : fielders)
            if ((p - f).length() < apart * 0.95f)
                return false;
        return true;
    };
    if (!clear(moved)) {
        const float start = std::atan2(out.y, out.x);
        for (float r = 1; r <= 3.01f; r += 0.5f)
            for (int k = 0; k < 16; ++k) {
                const float turn = static_cast<float>((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
                const float angle = start + turn * 3.14159265f / 8;
                const engine::Vec2 p =
                    runner + engine::Vec2{std::cos(angle), std::sin(angle)} * (apart * r);
                if (clear(p))
                    return p - runner;
            }
    }
    return moved - runner;
}

engine::Vec2 FielderClearance(engine::Vec2 fielder, std::span<const engine::Vec2> others,
                              float zoom, std::span<const float> ties) {
    const float apart = kApartPixels * StagePerPixel(zoom);
    const float zone = apart * (1 + kBlendShare);
    engine::Vec2 push{0, 0};
    for (std::size_t i = 0; i < others.size(); ++i) {
        engine::Vec2 d = fielder - others[i];
        float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length >= zone)
            continue;
        if (length < 1e-5f) {
            // On the very same spot: sideways, by the tie (a length of stage units, so that
            // the step below is the full half).
            d = {i < ties.size() && ties[i] < 0 ? -1e-5f : 1e-5f, 0};
            length = 1e-5f;
        }
        // Each of the two steps half the way to apart, straight away from the other; near
        // the zone's edge the step fades out.
        const float edge = std::clamp((zone - length) / (apart * kBlendShare), 0.0f, 1.0f);
        const float smooth = edge * edge * (3 - 2 * edge);
        push += d * (std::max(apart - length, 0.0f) * 0.5f / length * smooth);
    }
    return push;
}

float Box::Overlap(const Box& o) const {
    const float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
    const float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
    return w > 0 && h > 0 ? w * h : 0;
}

Box TokenBox(engine::Vec2 feet, float zoom) {
    const float u = StagePerPixel(zoom);
    const float half = kTokenPixels * 0.5f * u;
    const float below = kTokenHeightPixels * kTokenPivot * u;
    const float above = kTokenHeightPixels * (1 - kTokenPivot) * u;
    return {{feet.x - half, feet.y - below}, {feet.x + half, feet.y + above}};
}

Box MarkBox(engine::Vec2 centre, float widthPixels, float heightPixels, float zoom) {
    const float u = StagePerPixel(zoom);
    const engine::Vec2 half{widthPixels * 0.5f * u, heightPixels * 0.5f * u};
    return {centre - half, centre + half};
}

engine::Vec2 PlaceMark(engine::Vec2 at, float widthPixels, float heightPixels, float zoom,
                       const std::vector<Box>& taken, const Box& view, bool besideFirst) {
    const float u = StagePerPixel(zoom);
    const float up = kTokenHeightPixels * (1 - kTokenPivot) + heightPixels * 0.5f + 10;
    const float side = kTokenPixels * 0.5f + widthPixels * 0.5f + 12;
    // Above the place, then higher, then to either side, then below it.
    const engine::Vec2 offsets[] = {
        {0, up},
        {0, up + heightPixels + 8},
        {side, up * 0.5f},
        {-side, up * 0.5f},
        {side, -heightPixels * 0.5f},
        {-side, -heightPixels * 0.5f},
        {0, -kTokenHeightPixels * kTokenPivot - heightPixels * 0.5f - 10},
        {side, up},
        {-side, up},
        {side * 1.7f, up * 0.25f},
        {-side * 1.7f, up * 0.25f},
        {side, -up * 0.6f},
        {-side, -up * 0.6f},
        {0, -up * 0.8f},
        {0, up + 2 * (heightPixels + 8)},
    };
    // Beside it first (at the plate, where above is the mound): a little above the feet,
    // then level with them, then below.
    static constexpr int kBesideOrder[] = {2, 3, 4, 5, 6, 0, 1, 7, 8, 9, 10, 11, 12, 13, 14};
    static constexpr int kAboveOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    engine::Vec2 best = at + offsets[besideFirst ? kBesideOrder[0] : 0] * u;
    float least = -1;
    for (int i : besideFirst ? kBesideOrder : kAboveOrder) {
        const engine::Vec2 o = offsets[i];
        const engine::Vec2 centre = at + o * u;
        const Box box = MarkBox(centre, widthPixels, heightPixels, zoom);
        float covered = 0;
        for (const Box& b : taken)
            covered += box.Overlap(b);
        // Out of the picture counts worse than over a figure.
        const float area = (box.max.x - box.min.x) * (box.max.y - box.min.y);
        covered += 4 * (area - box.Overlap(view));
        if (covered <= 0)
            return centre;
        if (least < 0 || covered < least) {
            least = covered;
            best = centre;
        }
    }
    return best;
}

} // namespace Games::Pennantia::Plays::Layout
