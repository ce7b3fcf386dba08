#include "game/plays/scene_camera.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/plays/field_geometry.hpp"
#include "game/plays/scene_layout.hpp"

namespace Games::Pennantia::Plays {

namespace {

using FieldGeometry::kPlayAreaHeight;
using FieldGeometry::kPlayAreaWidth;
using FieldGeometry::kUnitsPerPixel;
using Layout::StagePoint;

// Room kept round the points framed, in screen pixels: a figure stands above its feet, and a
// mark above him.
constexpr float kMarginSide = 70;
constexpr float kMarginBelow = 34;
constexpr float kMarginAbove = 120;
// How often the action is looked at, and how far ahead the view is made ready (play seconds).
constexpr float kSampleEvery = 0.25f;
constexpr float kLookAhead = 0.6f;
// Fielders this close to home plate are kept in the picture.
constexpr float kInfieldReach = 150;
// Frames this close count as the same and are not keyed again.
constexpr float kSameZoom = 0.04f;
constexpr float kSameCentrePixels = 24;

/// The part of the field that every frame keeps: home plate and the catcher to the infield's
/// depth, line to line. On a play that stays in it, it fills the picture.
const std::vector<Point>& Core() {
    static const std::vector<Point> core = {
        {-72, -12}, {72, -12}, {-84, 92}, {84, 92}, {0, 150},
    };
    return core;
}

/// What must be seen around play time t: the infield, the runners, the ball now and a little
/// ahead, and whoever has it.
std::vector<engine::Vec2> Interest(const PlayTimeline& tl, const Layout::BallPath& ball, float t,
                                   float horizon) {
    std::vector<engine::Vec2> points;
    for (Point p : Core())
        points.push_back(StagePoint(p));
    // The runners, and the fielders in and round the infield (a back-up behind a base among
    // them); the outfielders only when they have the ball.
    for (int a = 0; a < kActorCount; ++a) {
        if (!tl.present[static_cast<std::size_t>(a)])
            continue;
        const Point p = tl.tracks[static_cast<std::size_t>(a)].At(t);
        if (!IsFielder(static_cast<Actor>(a)) ||
            p.x * p.x + p.z * p.z < kInfieldReach * kInfieldReach)
            points.push_back(StagePoint(p));
    }
    // Whoever takes the ball next, wherever he is.
    for (const BallHolding& h : tl.holdings)
        if (h.t > t) {
            points.push_back(StagePoint(tl.tracks[static_cast<std::size_t>(h.holder)].At(t)));
            break;
        }
    // And the fielder nearest to where the ball's leg in flight comes down: the one going
    // for it.
    if (const Layout::BallPlace now = ball.At(t); now.leg) {
        float nearest = 1e9f;
        Point who;
        for (int f = 0; f < kFielderCount; ++f) {
            const Point p = tl.tracks[static_cast<std::size_t>(f)].At(now.leg->t1);
            const float dx = p.x - now.leg->to.x, dz = p.z - now.leg->to.z;
            const float d = dx * dx + dz * dz;
            if (d < nearest) {
                nearest = d;
                who = tl.tracks[static_cast<std::size_t>(f)].At(t);
            }
        }
        points.push_back(StagePoint(who));
    }
    for (float s = t; s <= std::min(t + kLookAhead, horizon) + 1e-4f; s += 0.15f) {
        const Layout::BallPlace at = ball.At(s);
        points.push_back(StagePoint(at.ground));
        points.push_back(StagePoint(at.ground, at.height));
    }
    return points;
}

bool Same(const CameraFrame& a, const CameraFrame& b) {
    const float pixels = (a.centre - b.centre).length() / Layout::StagePerPixel(a.zoom);
    return std::fabs(a.zoom - b.zoom) / a.zoom < kSameZoom && pixels < kSameCentrePixels;
}

/// Slopes that ease through a run of keys: the neighbours' chord, flat at the ends and
/// wherever the value turns (so the camera never overshoots a frame).
std::vector<engine::Keyframe> Eased(const std::vector<float>& times,
                                    const std::vector<float>& values) {
    std::vector<engine::Keyframe> keys;
    for (std::size_t i = 0; i < times.size(); ++i) {
        float slope = 0;
        if (i > 0 && i + 1 < times.size()) {
            const float before = values[i] - values[i - 1];
            const float after = values[i + 1] - values[i];
            if (before * after > 0)
                slope = (values[i + 1] - values[i - 1]) / (times[i + 1] - times[i - 1]);
        }
        keys.push_back({times[i], values[i], slope, slope});
    }
    return keys;
}

} // namespace

CameraFrame SceneCamera::Fit(const std::vector<engine::Vec2>& points) {
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (engine::Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    if (points.empty())
        lo = hi = {0, 0};
    const float wide = kPlayAreaWidth / kUnitsPerPixel;  // screen pixels across
    const float tall = kPlayAreaHeight / kUnitsPerPixel; // and up
    const float w = std::max(hi.x - lo.x, 1e-3f), h = std::max(hi.y - lo.y, 1e-3f);
    float zoom = std::min((wide - 2 * kMarginSide) * kUnitsPerPixel / w,
                          (tall - kMarginAbove - kMarginBelow) * kUnitsPerPixel / h);
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const float u = Layout::StagePerPixel(zoom);
    engine::Vec2 centre{(lo.x + hi.x) / 2,
                        (lo.y + hi.y) / 2 + (kMarginAbove - kMarginBelow) / 2 * u};
    // Keep the view on the field picture.
    const float halfW = kPlayAreaWidth / 2 / zoom, halfH = kPlayAreaHeight / 2 / zoom;
    const engine::Vec2 fieldLo =
        StagePoint({-FieldGeometry::kFieldHalfWidth, FieldGeometry::kFieldNear});
    const engine::Vec2 fieldHi =
        StagePoint({FieldGeometry::kFieldHalfWidth, FieldGeometry::kFieldFar});
    if (fieldHi.x - fieldLo.x > 2 * halfW)
        centre.x = std::clamp(centre.x, fieldLo.x + halfW, fieldHi.x - halfW);
    if (fieldHi.y - fieldLo.y > 2 * halfH)
        centre.y = std::clamp(centre.y, fieldLo.y + halfH, fieldHi.y - halfH);
    return {zoom, centre};
}

SceneCamera SceneCamera::Still(CameraFrame frame) {
    SceneCamera c;
    c.keys_.push_back({0, frame});
    c.Finish();
    return c;
}

SceneCamera SceneCamera::Frame(const PlayTimeline& tl, const TimeWarp& warp, float sceneEnd,
                               const CameraFrame* start) {
    // The frame the action wants at each sample, widened early: a frame takes in what the
    // next moments need, so the view is ready before the ball gets there.
    std::vector<float> times;
    for (float t = 0; t < tl.end; t += kSampleEvery)
        times.push_back(t);
    times.push_back(tl.end);
    // Before contact the view stays on the pitch: it does not give away where the ball goes.
    float contact = -1;
    for (const PlayEvent& e : tl.events)
        if (e.kind == PlayEventKind::Contact) {
            contact = e.t;
            break;
        }
    const auto horizon = [&](float t) { return t < contact ? contact - 1e-3f : tl.end; };
    if (contact > 0) {
        times.push_back(contact - 2e-3f);
        std::sort(times.begin(), times.end());
    }
    const Layout::BallPath ball(tl);
    std::vector<engine::Vec2> core;
    for (Point p : Core())
        core.push_back(StagePoint(p));
    const CameraFrame infield = Fit(core);
    std::vector<CameraFrame> wanted;
    for (float t : times) {
        std::vector<engine::Vec2> points = Interest(tl, ball, t, horizon(t));
        CameraFrame f = Fit(points);
        // A figure the frame takes in anyway is taken in whole, not cut at an edge (taking
        // one in may bring the next into view: a few rounds).
        std::array<bool, kFielderCount> taken{};
        for (int round = 0; round < 3; ++round) {
            bool more = false;
            for (int a = 0; a < kFielderCount; ++a) {
                if (taken[static_cast<std::size_t>(a)])
                    continue;
                const engine::Vec2 p = StagePoint(tl.tracks[static_cast<std::size_t>(a)].At(t));
                const engine::Vec2 d = p - f.centre;
                if (std::fabs(d.x) < kPlayAreaWidth / 2 / f.zoom &&
                    std::fabs(d.y) < kPlayAreaHeight / 2 / f.zoom) {
                    points.push_back(p);
                    taken[static_cast<std::size_t>(a)] = true;
                    more = true;
                }
            }
            if (!more)
                break;
            f = Fit(points);
        }
        // Close to the infield's own frame, the infield's own frame: one look for every play
        // in the infield (and one picture of the field made for it).
        if (f.zoom >= infield.zoom * 0.95f)
            f = infield;
        wanted.push_back(f);
    }
    for (std::size_t i = 0; i < wanted.size(); ++i)
        for (std::size_t j = i + 1; j < wanted.size() && times[j] <= times[i] + kLookAhead &&
                                    times[j] <= horizon(times[i]);
             ++j)
            if (wanted[j].zoom < wanted[i].zoom) {
                // Wider later: take the wider frame now, round the same middle.
                wanted[i].zoom = wanted[j].zoom;
                wanted[i].centre = (wanted[i].centre + wanted[j].centre) * 0.5f;
            }

    SceneCamera c;
    if (start)
        c.keys_.push_back({0, *start});
    for (std::size_t i = 0; i < times.size(); ++i) {
        const float s = warp.ToScene(times[i]);
        // A frame like the one before is keyed only where the view starts to move on from it.
        const bool holdsHere = i + 1 < times.size() && !Same(wanted[i], wanted[i + 1]);
        if (!c.keys_.empty() && Same(c.keys_.back().frame, wanted[i]) && !holdsHere)
            continue;
        if (!c.keys_.empty() && s <= c.keys_.back().t + 1e-3f)
            continue;
        c.keys_.push_back({s, wanted[i]});
    }
    // The last frame holds to the end.
    if (c.keys_.back().t < sceneEnd - 1e-3f && !c.keys_.empty() && c.keys_.size() > 1)
        c.keys_.push_back({sceneEnd, c.keys_.back().frame});
    c.Finish();
    return c;
}

void SceneCamera::Finish() {
    std::vector<float> t, zoom, x, y;
    for (const CameraKey& k : keys_) {
        const engine::Vec3 p = StagePosition(k.frame);
        t.push_back(k.t);
        zoom.push_back(k.frame.zoom);
        x.push_back(p.x);
        y.push_back(p.y);
    }
    zoom_ = engine::AnimationCurve(Eased(t, zoom));
    x_ = engine::AnimationCurve(Eased(t, x));
    y_ = engine::AnimationCurve(Eased(t, y));
}

CameraFrame SceneCamera::At(float sceneTime) const {
    const float zoom = zoom_.evaluate(sceneTime);
    const engine::Vec2 p{x_.evaluate(sceneTime), y_.evaluate(sceneTime)};
    return {zoom, p * (-1 / zoom)};
}

engine::Vec3 StagePosition(const CameraFrame& frame) {
    return {-frame.centre.x * frame.zoom, -frame.centre.y * frame.zoom, 0};
}

} // namespace Games::Pennantia::Plays
