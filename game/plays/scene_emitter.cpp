#include "game/plays/scene_emitter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/anim/bezier_curve.hpp"
#include "engine/anim/playable_director.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/plays/ball.hpp"
#include "game/plays/field.hpp"
#include "game/plays/field_geometry.hpp"
#include "game/plays/play_theme.hpp"
#include "game/plays/result_mark.hpp"
#include "game/plays/scene_camera.hpp"
#include "game/plays/scene_layout.hpp"
#include "game/plays/scene_warp.hpp"
#include "game/plays/simulation.hpp"
#include "game/quiz/bat.hpp"
#include "game/quiz/question_visual_player.hpp"

namespace Games::Pennantia::Plays {

namespace {

using engine::Vec2;
using engine::Vec3;
using FieldGeometry::kDepthSquash;
using FieldGeometry::kUnitsPerPixel;
using Layout::StagePerPixel;
using Layout::StagePoint;

// -- The scene's objects, as the timelines name them from a director at the root.
constexpr const char* kStage = "../Stage";
constexpr std::array<const char*, kActorCount> kActorNames = {
    "Fielders/Pitcher",       "Fielders/Catcher",       "Fielders/FirstBaseman",
    "Fielders/SecondBaseman", "Fielders/ThirdBaseman",  "Fielders/Shortstop",
    "Fielders/LeftFielder",   "Fielders/CenterFielder", "Fielders/RightFielder",
    "Runners/Batter",         "Runners/First",          "Runners/Second",
    "Runners/Third"};
constexpr std::array<const char*, kFielderCount> kFielderLetters = {"p",  "c",  "1b", "2b", "3b",
                                                                    "ss", "lf", "cf", "rf"};

std::string OnStage(const std::string& name) {
    return std::string(kStage) + "/" + name;
}
std::string ActorPath(Actor a) {
    return OnStage(kActorNames[static_cast<std::size_t>(a)]);
}

// -- Pools of marks, trail dots and flashes, shared by the timelines: each timeline hides
// what it does not use.
constexpr int kMarkSlots = 8;
constexpr int kMostDotsALeg = 10;
/// The trail dots' draw order: over the ground, under the figures.
constexpr int kDotsOrder = 3;
constexpr int kRings = 3;
constexpr int kStars = 3;

// -- Looks, in reference pixels of the play area.
constexpr float kMarkCharacterPixels = 40;
constexpr float kMarkHeightPixels = 60;
constexpr float kMarkCharacterWidth = 0.72f;
constexpr float kDotPixels = 13;
constexpr float kTrailSpacingPixels = 36;
constexpr float kRingPixels = 150;
constexpr float kStarPixels = 74;
/// Where a fielder holds the ball, from his feet.
constexpr Vec2 kHandPixels{44, 40};

/// The kind of ball as the introduction names it; empty when the ball is not hit.
std::string HitWord(HitKind kind) {
    switch (kind) {
    case HitKind::GroundBall:
        return "GROUND BALL";
    case HitKind::LineDrive:
        return "LINE DRIVE";
    case HitKind::FlyBall:
        return "FLY BALL";
    case HitKind::PopUp:
    case HitKind::InfieldFly:
        return "POP-UP";
    case HitKind::Bunt:
        return "BUNT";
    case HitKind::NotInPlay:
        break;
    }
    return {};
}

float MarkWidthPixels(const std::string& text) {
    return static_cast<float>(text.size()) * kMarkCharacterPixels * kMarkCharacterWidth +
           kMarkHeightPixels;
}

bool IsRunner(Actor a) {
    return !IsFielder(a);
}

/// The scene seconds an out runner stays as he is after his OUT pops up, and the seconds he
/// takes to fade away.
constexpr float kFadeAfter = 0.45f;
constexpr float kFadeLength = 0.35f;

/// Whom an event puts out: the runner forced, tagged or appealed, the batter on a catch that
/// ends a batted ball.
/// (In an introduction, whose result leaves the catch to the answers, any catch of a batted
/// ball: caughtKnown false.)
std::optional<Actor> OutOf(const PlayTimeline& tl, const PlayEvent& e, bool caughtKnown = true) {
    if (e.kind == PlayEventKind::Force || e.kind == PlayEventKind::Tag ||
        e.kind == PlayEventKind::Appeal)
        return e.subject;
    if (e.kind == PlayEventKind::Catch && (tl.result.caught || !caughtKnown))
        for (const BallLeg& leg : tl.ball)
            if (std::fabs(leg.t1 - e.t) < 1e-3f && leg.kind == BallLegKind::Batted)
                return Actor::Batter;
    return std::nullopt;
}

// -- Timeline pieces.
engine::TimelineKey KeyOf(float t, std::vector<float> value, std::vector<float> slope = {}) {
    engine::TimelineKey k;
    k.time = t;
    k.value = std::move(value);
    k.inTangent = slope;
    k.outTangent = std::move(slope);
    return k;
}

engine::TimelineTrack
TrackOf(std::string target, engine::TimelineProperty property,
        engine::TimelineInterpolation interpolation = engine::TimelineInterpolation::Linear) {
    engine::TimelineTrack t;
    t.target = std::move(target);
    t.property = property;
    t.interpolation = interpolation;
    return t;
}

engine::TimelineEvent EventOf(float t, std::string target, std::string component,
                              std::string operation, std::vector<engine::TimelineArgument> args) {
    engine::TimelineEvent e;
    e.time = t;
    e.target = std::move(target);
    e.component = std::move(component);
    e.operation = std::move(operation);
    e.arguments = std::move(args);
    return e;
}

engine::TimelineArgument Number(float n) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Number;
    a.number = n;
    return a;
}
engine::TimelineArgument Text(std::string s) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Text;
    a.text = std::move(s);
    return a;
}
engine::TimelineArgument Flag(bool b) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Bool;
    a.flag = b;
    return a;
}
engine::TimelineArgument ObjectArg(std::string path) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Object;
    a.path = std::move(path);
    return a;
}

/// Sorts keys by time and drops a key that comes too close after another (the later wins).
void Tidy(std::vector<engine::TimelineKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::vector<engine::TimelineKey> out;
    for (auto& k : keys) {
        if (!out.empty() && k.time <= out.back().time + 1e-4f)
            out.back() = std::move(k);
        else
            out.push_back(std::move(k));
    }
    keys = std::move(out);
}

/// A position at a scene time, before it becomes a key.
struct Sample {
    float time = 0;
    Vec3 value;
};

/// Drops samples that a straight line between the samples kept round them gives to within
/// tolerance (every dropped sample is checked against the line that replaces it).
void Thin(std::vector<Sample>& samples, float tolerance) {
    if (samples.size() < 3)
        return;
    const auto off = [&](std::size_t from, std::size_t to) {
        const Sample& a = samples[from];
        const Sample& b = samples[to];
        float error = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            const Sample& k = samples[i];
            const float u = (k.time - a.time) / std::max(b.time - a.time, 1e-6f);
            const Vec3 line = a.value + (b.value - a.value) * u;
            error = std::max({error, std::fabs(line.x - k.value.x), std::fabs(line.y - k.value.y),
                              std::fabs(line.z - k.value.z)});
        }
        return error;
    };
    std::vector<Sample> out{samples.front()};
    std::size_t kept = 0;
    // A kept sample at least every kLongestRun, which bounds the work.
    constexpr std::size_t kLongestRun = 12;
    for (std::size_t i = 1; i + 1 < samples.size(); ++i)
        if (i + 1 - kept > kLongestRun || off(kept, i + 1) > tolerance) {
            out.push_back(samples[i]);
            kept = i;
        }
    out.push_back(samples.back());
    samples = std::move(out);
}

std::vector<float> Values(Vec3 v) {
    return {v.x, v.y, v.z};
}

// -- One timeline being drawn.
struct Shown {
    float play = 0;      ///< when, in play seconds
    std::string text;    ///< the mark's word
    bool isOut = false;  ///< on the out colour
    Point at;            ///< where it happened, on the ground
    bool banner = false; ///< the word for the whole play, at the top of the view
    bool corner = false; ///< a caption in a corner of the view (the kind of ball)
};

class TimelineDrawer {
public:
    /// before: the introduction, for an answer.
    TimelineDrawer(const PlayTimeline& tl, const PlayTimeline* before, const CameraFrame* start,
                   bool batGone, std::string hitWord = {})
        : tl_(tl), before_(before), path_(tl), intro_(before == nullptr), warp_(TimeWarp::Of(tl)),
          batGone_(batGone), hitWord_(std::move(hitWord)) {
        const bool intro = intro_;
        sceneEnd_ = warp_.ToScene(tl.end) + (intro ? 0 : SceneEmitter::kHoldAtEnd);
        camera_ = SceneCamera::Frame(tl, warp_, sceneEnd_, start);
        asset_ = std::make_shared<engine::TimelineAsset>();
        asset_->duration = sceneEnd_;
    }

    /// The timeline, index among count of the scene; its curves go under curves, its trail
    /// dots under trails.
    std::shared_ptr<engine::TimelineAsset> Draw(const std::string& curvePrefix,
                                                engine::Object& curves, engine::Object& trails,
                                                int index, int count);
    CameraFrame EndFrame() const { return camera_.At(sceneEnd_); }
    bool BatGoneAtEnd() const { return batGone_ || contact_; }

private:
    float Scene(float play) const { return std::max(0.0f, warp_.ToScene(play)); }
    float Zoom(float play) const { return camera_.At(Scene(play)).zoom; }
    /// The camera keys as play times, for figures whose size follows the zoom.
    std::vector<float> CameraTimes() const;

    Vec2 Feet(Actor a, float play) const;
    /// The feet of figure a at play time t, everyone standing at `all` (ground points): two
    /// fielders who meet step apart, a runner steps clear of the fielders and of the runners
    /// before him (the batter first, then the runners from first, second and third) who are
    /// still on the field.
    /// drawn, when given, holds the feet already worked out for everyone before a (the
    /// fielders, the runners before him), so that they are not worked out again.
    Vec2 ClearFeet(Actor a, float t, const std::array<Point, kActorCount>& all, float zoom,
                   const std::array<Vec2, kActorCount>* drawn = nullptr) const;
    /// Whether a is on the field at play time t (an out runner has faded away).
    bool OnField(Actor a, float t) const {
        const auto i = static_cast<std::size_t>(a);
        return tl_.present[i] && (goneAt_[i] < 0 || Scene(t) < goneAt_[i]);
    }
    /// When and where each out is shown, from the events and the result.
    void FindOuts();
    /// Where an event happens: its place, or where the one it concerns stands then.
    Point Where(const PlayEvent& e) const;
    /// The out runners fade away a moment after their OUT pops up.
    void DrawFades();
    /// Whether figure a comes near a fielder at any moment of the grid (a runner always may).
    bool GivesWay(Actor a) const;
    static bool Yields(Actor a, int fielder) { return fielder != static_cast<int>(a); }
    /// The moments a runner is looked at every kGrid seconds, with the fielders' places and
    /// the zoom worked out once for all the runners.
    struct GridMoment {
        float t = 0;
        float zoom = 1;
        std::array<Point, kActorCount> all{};
        std::array<Vec2, kActorCount> feet{}; ///< every present figure as drawn
    };
    /// Whether each figure is ever drawn off his own place (and so needs the grid's keys).
    std::array<bool, kActorCount> movedAside_{};
    static constexpr float kGrid = 0.04f;
    void MakeGrid();
    std::vector<GridMoment> grid_;
    /// Play time each one is shown out (-1: he is not), where the out is made, and the scene
    /// time his figure has faded by.
    std::array<float, kActorCount> outShown_ = Unset();
    std::array<Point, kActorCount> outPlace_{};
    std::array<float, kActorCount> goneAt_ = Unset();
    static std::array<float, kActorCount> Unset() {
        std::array<float, kActorCount> a{};
        a.fill(-1);
        return a;
    }
    Vec3 Placed(Actor a, float play) const {
        const Point p = tl_.tracks[static_cast<std::size_t>(a)].At(play);
        const Vec2 f = Feet(a, play);
        return {f.x, f.y, p.z * 0.001f};
    }
    Vec2 Hand(Actor a, float play) const {
        return Feet(a, play) + kHandPixels * StagePerPixel(Zoom(play));
    }

    void DrawStage();
    /// The field's whole picture, shown only while the view reaches past the infield's.
    void DrawField();
    void DrawFigures();
    void DrawBall(const std::string& curvePrefix, engine::Object& curves);
    /// The dots of this timeline (index among count timelines) under trails.
    void DrawTrails(engine::Object& trails, int index, int count);
    void DrawBat();
    void DrawMarks();
    /// Places and shows marks, in time order (a banner first).
    void ShowMarks(std::vector<Shown> shows);
    void DrawFlashes();

    /// A track that keeps a figure its size on screen: the inverse of the zoom (times an
    /// extra factor), keyed with the camera.
    engine::TimelineTrack ScreenSize(const std::string& target, float factor = 1) const;

    const PlayTimeline& tl_;
    const PlayTimeline* before_;
    Layout::BallPath path_;
    bool intro_;
    TimeWarp warp_;
    bool batGone_;
    std::string hitWord_; ///< the kind of ball, named in the introduction as it is hit
    bool contact_ = false;
    float sceneEnd_ = 0;
    SceneCamera camera_ = SceneCamera::Still({});
    std::shared_ptr<engine::TimelineAsset> asset_;
};

std::vector<float> TimelineDrawer::CameraTimes() const {
    std::vector<float> out;
    for (const CameraKey& k : camera_.Keys())
        out.push_back(std::min(warp_.ToPlay(k.t), tl_.end));
    return out;
}

void TimelineDrawer::MakeGrid() {
    for (int i = 0;; ++i) {
        const float t = std::min(static_cast<float>(i) * kGrid, tl_.end);
        GridMoment m;
        m.t = t;
        m.zoom = Zoom(t);
        for (int a = 0; a < kActorCount; ++a)
            m.all[static_cast<std::size_t>(a)] = tl_.tracks[static_cast<std::size_t>(a)].At(t);
        for (int a = 0; a < kActorCount; ++a) {
            if (!tl_.present[static_cast<std::size_t>(a)])
                continue;
            const Point p = m.all[static_cast<std::size_t>(a)];
            // In order: everyone before him is worked out by then.
            const Vec2 feet = ClearFeet(static_cast<Actor>(a), t, m.all, m.zoom, &m.feet);
            m.feet[static_cast<std::size_t>(a)] = feet;
            if ((feet - StagePoint(p)).sqrLength() > 1e-10f)
                movedAside_[static_cast<std::size_t>(a)] = true;
        }
        grid_.push_back(m);
        if (t >= tl_.end)
            break;
    }
}

Vec2 TimelineDrawer::Feet(Actor a, float play) const {
    std::array<Point, kActorCount> all{};
    for (int o = 0; o < kActorCount; ++o)
        all[static_cast<std::size_t>(o)] = tl_.tracks[static_cast<std::size_t>(o)].At(play);
    return ClearFeet(a, play, all, Zoom(play));
}

bool TimelineDrawer::GivesWay(Actor a) const {
    return movedAside_[static_cast<std::size_t>(a)];
}

Vec2 TimelineDrawer::ClearFeet(Actor a, float t, const std::array<Point, kActorCount>& all,
                               float zoom, const std::array<Vec2, kActorCount>* drawn) const {
    const Point p = all[static_cast<std::size_t>(a)];
    const auto& fielders = all;
    const Vec2 here = StagePoint(p);
    // Only the fielders near enough to matter: within the clearance zone on screen (where
    // depth is drawn shorter than width), at this zoom.
    const float zone = Layout::kApartPixels * 1.3f * StagePerPixel(zoom);
    const auto close = [&](Point q, Point r) {
        const Vec2 d = StagePoint(q) - StagePoint(r);
        return d.x * d.x + d.y * d.y < zone * zone;
    };
    // A fielder as drawn: clear of the fielders near him.
    const auto shown = [&](int f) {
        const Point q = fielders[static_cast<std::size_t>(f)];
        std::array<Vec2, kFielderCount> others{};
        std::array<float, kFielderCount> ties{};
        std::size_t n = 0;
        for (int o = 0; o < kFielderCount; ++o)
            if (o != f && close(fielders[static_cast<std::size_t>(o)], q)) {
                ties[n] = o < f ? 1.0f : -1.0f; // the lower of the two steps left
                others[n++] = StagePoint(fielders[static_cast<std::size_t>(o)]);
            }
        const Vec2 at = StagePoint(q);
        return n == 0 ? at
                      : at + Layout::FielderClearance(at, {others.begin(), others.begin() + n},
                                                      zoom, {ties.begin(), ties.begin() + n});
    };
    if (IsFielder(a))
        return shown(static_cast<int>(a));
    std::array<Vec2, kActorCount> near{};
    std::size_t count = 0;
    // The fielders as they are drawn (one may have stepped aside onto him), those further
    // off too: stepping round one he must not land on another. Only the near ones move him.
    const float reach = zone + 3 * Layout::kApartPixels * StagePerPixel(zoom);
    for (int f = 0; f < kFielderCount; ++f) {
        const Vec2 d = StagePoint(fielders[static_cast<std::size_t>(f)]) - here;
        if (d.x * d.x + d.y * d.y < reach * reach)
            near[count++] = drawn ? (*drawn)[static_cast<std::size_t>(f)] : shown(f);
    }
    // The runners before him, as they are drawn: two runners on one bag, or a runner coming
    // home past the batter, never share a disc.
    for (int r = static_cast<int>(Actor::Batter); r < static_cast<int>(a); ++r) {
        const Actor other = static_cast<Actor>(r);
        if (!OnField(other, t))
            continue;
        const Vec2 drawnAt =
            drawn ? (*drawn)[static_cast<std::size_t>(r)] : ClearFeet(other, t, all, zoom);
        const Vec2 d = drawnAt - here;
        if (d.x * d.x + d.y * d.y < reach * reach)
            near[count++] = drawnAt;
    }
    if (count == 0)
        return here;
    // A runner on a fielder leans to the outside of the nearest base: the foul side at first
    // and third, the batter's box at home, the first-base side of second (where he comes
    // from, clear of the fielder covering from the shortstop's side).
    struct Outside {
        Point base, lean;
    };
    static const Outside outsides[] = {
        {{0, 0}, {-1, 0.2f}},
        {{63.6f, 63.6f}, {1, -0.6f}},
        {{0, 127.3f}, {1, 0.1f}},
        {{-63.6f, 63.6f}, {-1, -0.6f}},
    };
    const auto away2 = [&](const Outside& o) {
        return (p.x - o.base.x) * (p.x - o.base.x) + (p.z - o.base.z) * (p.z - o.base.z);
    };
    const Outside* nearest = &outsides[0];
    for (const Outside& o : outsides)
        if (away2(o) < away2(*nearest))
            nearest = &o;
    const Vec2 away = StagePoint(p + nearest->lean * 10);
    return here + Layout::RunnerClearance(here, {near.begin(), near.begin() + count}, zoom, away);
}

Point TimelineDrawer::Where(const PlayEvent& e) const {
    const bool placed = e.at.x != 0 || e.at.z != 0 || e.base == Base::Home;
    if (placed)
        return e.at;
    if (e.base != Base::None)
        return Field::BagOf(e.base);
    if (e.subject)
        return tl_.tracks[static_cast<std::size_t>(*e.subject)].At(e.t);
    if (e.actor)
        return tl_.tracks[static_cast<std::size_t>(*e.actor)].At(e.t);
    return path_.At(e.t).ground;
}

void TimelineDrawer::FindOuts() {
    if (intro_)
        return; // the introduction shows no result
    for (const PlayEvent& e : tl_.events)
        if (const auto who = OutOf(tl_, e); who && outShown_[static_cast<std::size_t>(*who)] < 0) {
            outShown_[static_cast<std::size_t>(*who)] = e.t;
            outPlace_[static_cast<std::size_t>(*who)] = Where(e);
        }
    for (const RunnerFate& fate : tl_.result.fates) {
        const auto i = static_cast<std::size_t>(fate.who);
        if (!fate.present || !fate.out || outShown_[i] >= 0)
            continue;
        const Track& track = tl_.tracks[i];
        bool before = false;
        if (before_)
            for (const PlayEvent& e : before_->events)
                if (OutOf(*before_, e, false) == fate.who) {
                    // Made before this scene began: marked as it starts, where it was made.
                    const bool placed = e.at.x != 0 || e.at.z != 0 || e.base == Base::Home;
                    const Actor by = e.actor.value_or(fate.who);
                    outPlace_[i] =
                        placed ? e.at : before_->tracks[static_cast<std::size_t>(by)].At(e.t);
                    outShown_[i] = std::min(0.15f, tl_.end);
                    before = true;
                }
        if (before)
            continue;
        // No event says when: at the base he is put out at (else where he stops), as the
        // ball comes into the hand of a fielder there (else as he stops).
        const Point place = fate.outAt != Base::None ? Field::BagOf(fate.outAt) : track.At(tl_.end);
        float when = track.keys.empty() ? 0 : track.keys.back().t;
        for (const PlayEvent& e : tl_.events)
            if (e.kind == PlayEventKind::Receive && e.actor &&
                Field::Distance(tl_.tracks[static_cast<std::size_t>(*e.actor)].At(e.t), place) <
                    12) {
                when = e.t;
                break;
            }
        outPlace_[i] = place;
        outShown_[i] = std::clamp(when, std::min(0.15f, tl_.end), tl_.end);
    }
    for (std::size_t i = 0; i < outShown_.size(); ++i)
        if (outShown_[i] >= 0 && IsRunner(static_cast<Actor>(i)))
            goneAt_[i] = Scene(outShown_[i]) + kFadeAfter + kFadeLength;
}

void TimelineDrawer::DrawFades() {
    for (int i = static_cast<int>(Actor::Batter); i < kActorCount; ++i) {
        if (!tl_.present[static_cast<std::size_t>(i)])
            continue;
        auto fade = TrackOf(ActorPath(static_cast<Actor>(i)), engine::TimelineProperty::Alpha);
        fade.component = "SpriteRenderer";
        fade.keys.push_back(KeyOf(0, {1}));
        const float gone = goneAt_[static_cast<std::size_t>(i)];
        if (gone >= 0 && gone - kFadeLength < sceneEnd_) {
            fade.keys.push_back(KeyOf(std::max(gone - kFadeLength, 0.0f), {1}));
            fade.keys.push_back(KeyOf(std::min(gone, sceneEnd_), {0}));
        }
        Tidy(fade.keys);
        asset_->tracks.push_back(std::move(fade));
    }
}

engine::TimelineTrack TimelineDrawer::ScreenSize(const std::string& target, float factor) const {
    auto track =
        TrackOf(target, engine::TimelineProperty::Scale, engine::TimelineInterpolation::Curve);
    for (const engine::Keyframe& k : camera_.ZoomCurve().keys()) {
        const float s = factor / k.value;
        const float slope = -factor * k.outTangent / (k.value * k.value);
        track.keys.push_back(KeyOf(k.time, {s, s, 1}, {slope, slope, 0}));
    }
    return track;
}

void TimelineDrawer::DrawStage() {
    auto scale =
        TrackOf(kStage, engine::TimelineProperty::Scale, engine::TimelineInterpolation::Curve);
    auto position =
        TrackOf(kStage, engine::TimelineProperty::Position, engine::TimelineInterpolation::Curve);
    const auto& z = camera_.ZoomCurve().keys();
    const auto& x = camera_.PositionCurve(0).keys();
    const auto& y = camera_.PositionCurve(1).keys();
    for (std::size_t i = 0; i < z.size(); ++i) {
        scale.keys.push_back(
            KeyOf(z[i].time, {z[i].value, z[i].value, 1}, {z[i].outTangent, z[i].outTangent, 0}));
        position.keys.push_back(
            KeyOf(x[i].time, {x[i].value, y[i].value, 0}, {x[i].outTangent, y[i].outTangent, 0}));
    }
    asset_->tracks.push_back(std::move(scale));
    asset_->tracks.push_back(std::move(position));
}

void TimelineDrawer::DrawField() {
    using namespace FieldGeometry;
    const std::string field = OnStage("Field");
    auto on = TrackOf(field, engine::TimelineProperty::Active);
    auto size = TrackOf(field, engine::TimelineProperty::Scale);
    const Vec2 lo = StagePoint({-kInfieldHalfWidth, kInfieldNear});
    const Vec2 hi = StagePoint({kInfieldHalfWidth, kInfieldFar});
    bool before = false;
    float beforeSize = 1;
    for (int i = 0;; ++i) {
        const float s = std::min(static_cast<float>(i) * 0.05f, sceneEnd_);
        const CameraFrame f = camera_.At(s);
        const Vec2 half{kPlayAreaWidth / 2 / f.zoom, kPlayAreaHeight / 2 / f.zoom};
        const Vec2 a = f.centre - half, b = f.centre + half;
        const bool shown = a.x < lo.x || a.y < lo.y || b.x > hi.x || b.y > hi.y;
        // Hidden, it keeps the size it has at zoom 1 (what is made ready for it).
        const float scale = shown ? 1 : 1 / f.zoom;
        if (i == 0 || shown != before) {
            on.keys.push_back(KeyOf(s, {shown ? 1.0f : 0.0f}));
            if (i > 0)
                size.keys.push_back(KeyOf(s - 1e-3f, {beforeSize, beforeSize, 1}));
            size.keys.push_back(KeyOf(s, {scale, scale, 1}));
            before = shown;
            beforeSize = scale;
        }
        if (s >= sceneEnd_)
            break;
    }
    Tidy(size.keys);
    asset_->tracks.push_back(std::move(on));
    asset_->tracks.push_back(std::move(size));
}

void TimelineDrawer::DrawFigures() {
    const std::vector<float> cameraTimes = CameraTimes();
    for (int i = 0; i < kActorCount; ++i) {
        const Actor a = static_cast<Actor>(i);
        const std::string target = ActorPath(a);
        if (!tl_.present[static_cast<std::size_t>(i)]) {
            auto off = TrackOf(target, engine::TimelineProperty::Active);
            off.keys.push_back(KeyOf(0, {0}));
            asset_->tracks.push_back(std::move(off));
            continue;
        }
        auto on = TrackOf(target, engine::TimelineProperty::Active);
        on.keys.push_back(KeyOf(0, {1}));
        if (const float gone = goneAt_[static_cast<std::size_t>(i)]; gone >= 0 && gone < sceneEnd_)
            on.keys.push_back(KeyOf(gone, {0})); // faded away
        asset_->tracks.push_back(std::move(on));

        // Where he is: at his track's keys, and wherever the clock changes speed. A runner is
        // also looked at every tenth of a second, since he steps clear of fielders.
        std::vector<float> times;
        const Track& track = tl_.tracks[static_cast<std::size_t>(i)];
        float last = 0;
        times.push_back(0);
        for (const TrackKey& k : track.keys) {
            for (float b : warp_.BreaksWithin(last, k.t))
                times.push_back(b);
            times.push_back(std::clamp(k.t, 0.0f, tl_.end));
            last = k.t;
        }
        times.push_back(tl_.end);
        const bool givesWay = GivesWay(a);
        if (givesWay) {
            // He steps clear of the fielders near him, by an amount that changes with their
            // places and the zoom: he is looked at on the grid too, and at the camera's keys.
            for (float t : cameraTimes)
                times.push_back(t);
            for (float b : warp_.BreaksWithin(0, tl_.end))
                times.push_back(b);
        }
        std::sort(times.begin(), times.end());
        // Sampled first, thinned, and only then made keys.
        std::vector<Sample> samples;
        samples.reserve(times.size() + grid_.size());
        const auto add = [&](float t, Vec3 v) {
            const float s = Scene(t);
            if (!samples.empty() && s <= samples.back().time + 1e-4f)
                samples.pop_back(); // the later of two at one time wins
            samples.push_back({s, v});
        };
        std::size_t g = 0;
        for (float t : times) {
            if (t < 0 || t > tl_.end + 1e-4f)
                continue;
            // The grid's moments up to this one, from the places worked out once.
            for (; givesWay && g < grid_.size() && grid_[g].t < t - 1e-4f; ++g) {
                const GridMoment& m = grid_[g];
                const Vec2 f = m.feet[static_cast<std::size_t>(i)];
                add(m.t, {f.x, f.y, track.At(m.t).z * 0.001f});
            }
            add(t, Placed(a, t));
        }
        if (givesWay)
            Thin(samples, 1.5f * kUnitsPerPixel / SceneCamera::kMaxZoom);
        auto position = TrackOf(target, engine::TimelineProperty::Position);
        position.keys.reserve(samples.size());
        for (const Sample& sample : samples)
            position.keys.push_back(KeyOf(sample.time, Values(sample.value)));
        asset_->tracks.push_back(std::move(position));
        asset_->tracks.push_back(ScreenSize(target));
    }
}

void TimelineDrawer::DrawBall(const std::string& curvePrefix, engine::Object& curves) {
    const std::string ball = OnStage("Ball");
    auto ballSize = TrackOf(ball, engine::TimelineProperty::Scale);
    auto shadow = TrackOf(OnStage("BallShadow"), engine::TimelineProperty::Position);
    auto shadowOn = TrackOf(OnStage("BallShadow"), engine::TimelineProperty::Active);
    auto rest = TrackOf(OnStage("RestBall"), engine::TimelineProperty::Position);
    auto restOn = TrackOf(OnStage("RestBall"), engine::TimelineProperty::Active);
    auto restSize = TrackOf(OnStage("RestBall"), engine::TimelineProperty::Scale);
    const auto grow = [](float height) {
        return std::min(1 + std::max(height - Layout::kBallGrowsAbove, 0.0f) *
                                Layout::kBallGrowthPerFoot,
                        Layout::kBallLargest);
    };
    const auto shadowAt = [&](Point g) {
        const Vec2 p = StagePoint(g);
        return Vec3{p.x, p.y, -0.3f};
    };

    // The flights: every leg, cut where the clock changes speed, is one curve.
    int count = 0;
    for (const BallLeg& leg : tl_.ball) {
        if (leg.t1 <= leg.t0)
            continue;
        std::vector<float> cuts{leg.t0};
        for (float b : warp_.BreaksWithin(leg.t0, leg.t1))
            cuts.push_back(b);
        cuts.push_back(leg.t1);
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
            const BallLeg piece = SplitLeg(leg, cuts[c], cuts[c + 1]);
            const float bulge = Layout::Bulge(piece);
            const float s0 = Scene(piece.t0), s1 = Scene(piece.t1);
            const Vec2 a = StagePoint(piece.from, piece.h0);
            const Vec2 b = StagePoint(piece.to, piece.h1);
            const float middle = (piece.t0 + piece.t1) / 2;
            const Vec2 m =
                StagePoint(piece.GroundAt(middle), Layout::HeightOf(piece, bulge, middle));
            // The quadratic through a, m (at half time) and b: its handle is 2m - (a + b)/2.
            const Vec2 control = m * 2 - (a + b) * 0.5f;
            const std::string name = curvePrefix + std::to_string(count++);
            engine::Object& curve = curves.createChild(name);
            curve.addComponent<engine::BezierCurve>();
            engine::Object& start = curve.createChild("Start");
            start.transform().localPosition = {a.x, a.y, -0.5f};
            auto& startAnchor = start.addComponent<engine::BezierAnchor>();
            if ((control - (a + b) * 0.5f).length() > 1e-4f)
                startAnchor.handle2 = Vec3(control - a);
            engine::Object& end = curve.createChild("End");
            end.transform().localPosition = {b.x, b.y, -0.5f};
            end.addComponent<engine::BezierAnchor>();
            asset_->events.push_back(EventOf(s0, ball, "Ball", "SetMoveTime", {Number(s1 - s0)}));
            asset_->events.push_back(
                EventOf(s0, ball, "Ball", "MoveBall", {ObjectArg(OnStage("Curves/" + name))}));
            // Its size: larger when high, and the same on screen at any zoom.
            for (int k = 0; k <= 2; ++k) {
                const float t = piece.t0 + (piece.t1 - piece.t0) * static_cast<float>(k) / 2;
                const float s = grow(Layout::HeightOf(piece, bulge, t)) / Zoom(t);
                ballSize.keys.push_back(KeyOf(Scene(t), {s, s, 1}));
            }
            shadow.keys.push_back(KeyOf(s0, Values(shadowAt(piece.from))));
            shadow.keys.push_back(KeyOf(s1, Values(shadowAt(piece.to))));
        }
        if (leg.kind == BallLegKind::Batted || leg.kind == BallLegKind::Pitch)
            contact_ = contact_ || leg.kind == BallLegKind::Batted;
    }

    // Between flights the ball is in a hand or lies where it stopped. Moments to look at:
    // every leg's ends, every holding, the holder's own keys, the camera's keys.
    std::vector<float> times{0, tl_.end};
    for (const BallLeg& leg : tl_.ball) {
        times.push_back(leg.t0);
        times.push_back(leg.t1);
    }
    for (const BallHolding& h : tl_.holdings) {
        times.push_back(h.t);
        for (const TrackKey& k : tl_.tracks[static_cast<std::size_t>(h.holder)].keys)
            times.push_back(k.t);
    }
    for (float t : CameraTimes())
        times.push_back(t);
    for (float b : warp_.BreaksWithin(0, tl_.end))
        times.push_back(b);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    bool wasFlying = false, wasHeld = false;
    bool first = true;
    for (float t : times) {
        if (t < 0 || t > tl_.end + 1e-4f)
            continue;
        const Layout::BallPlace place = path_.At(t);
        // In flight on any leg that has begun and not ended (a leg's end, where the next one
        // starts at once, is flight too; the end of the last is rest).
        bool flying = false;
        for (const BallLeg& leg : tl_.ball)
            flying = flying || (t >= leg.t0 - 1e-4f && t < leg.t1 - 1e-4f);
        const bool held = !flying && place.holder.has_value();
        const float s = Scene(t);
        if (first || flying != wasFlying || held != wasHeld) {
            restOn.keys.push_back(KeyOf(s, {flying ? 0.0f : 1.0f}));
            shadowOn.keys.push_back(KeyOf(s, {held ? 0.0f : 1.0f}));
        }
        first = false;
        wasFlying = flying;
        wasHeld = held;
        if (flying)
            continue;
        Vec3 at;
        float size = 1;
        if (held) {
            const Vec2 hand = Hand(*place.holder, t);
            at = {hand.x, hand.y, -0.4f};
        } else {
            const Vec2 p = StagePoint(place.ground, place.height);
            at = {p.x, p.y, -0.4f};
            size = grow(place.height);
            shadow.keys.push_back(KeyOf(s, Values(shadowAt(place.ground))));
        }
        rest.keys.push_back(KeyOf(s, Values(at)));
        const float scale = size / Zoom(t);
        restSize.keys.push_back(KeyOf(s, {scale, scale, 1}));
    }
    for (auto* track : {&ballSize, &shadow, &rest, &restSize}) {
        Tidy(track->keys);
        if (!track->keys.empty())
            asset_->tracks.push_back(std::move(*track));
    }
    asset_->tracks.push_back(std::move(restOn));
    asset_->tracks.push_back(std::move(shadowOn));
    asset_->tracks.push_back(ScreenSize(OnStage("BallShadow")));
}

void TimelineDrawer::DrawTrails(engine::Object& trails, int index, int count) {
    // Dots behind the ball: on throws a bright trail, on the batted ball a faint one. They
    // come on as the ball passes and stay to the end, so a still frame shows the path. Each
    // timeline has its own group of dots; it shows its group and hides the others.
    engine::Object& group = trails.createChild("T" + std::to_string(index));
    const std::string groupPath = "Trails/T" + std::to_string(index) + "/";
    for (int other = 0; other < count; ++other) {
        auto shown =
            TrackOf(OnStage("Trails/T" + std::to_string(other)), engine::TimelineProperty::Active);
        shown.keys.push_back(KeyOf(0, {other == index ? 1.0f : 0.0f}));
        asset_->tracks.push_back(std::move(shown));
    }
    int made = 0;
    for (const BallLeg& leg : tl_.ball) {
        const bool isThrow = leg.kind == BallLegKind::Throw || leg.kind == BallLegKind::Toss;
        const bool isHit = leg.kind == BallLegKind::Batted || leg.kind == BallLegKind::Roll;
        if (!isThrow && !isHit)
            continue;
        const Vec2 a = StagePoint(leg.from, leg.h0);
        const float bulge = Layout::Bulge(leg);
        const float zoom = Zoom((leg.t0 + leg.t1) / 2);
        const float apart = kTrailSpacingPixels * StagePerPixel(zoom);
        // The drawn length of the path, measured in a few steps.
        float length = 0;
        Vec2 last = a;
        for (int k = 1; k <= 8; ++k) {
            const float t = leg.t0 + (leg.t1 - leg.t0) * static_cast<float>(k) / 8;
            const Vec2 p = StagePoint(leg.GroundAt(t), Layout::HeightOf(leg, bulge, t));
            length += (p - last).length();
            last = p;
        }
        const int dots = std::clamp(static_cast<int>(length / apart), 1, kMostDotsALeg);
        for (int d = 1; d <= dots; ++d) {
            const float u = static_cast<float>(d) / static_cast<float>(dots + 1);
            const float t = leg.t0 + (leg.t1 - leg.t0) * u;
            const std::string name = "Dot" + std::to_string(made++);
            engine::Object& dot = group.createChild(name);
            const Vec2 p = StagePoint(leg.GroundAt(t), Layout::HeightOf(leg, bulge, t));
            dot.transform().localPosition = {p.x, p.y, -0.2f};
            const float size = 1 / Zoom(t);
            dot.transform().localScale = {size, size, 1};
            dot.setActive(false);
            auto& sprite = dot.addComponent<engine::SpriteRenderer>();
            sprite.sprite = isThrow ? "sprites/plays/trail_dot.svg" : "sprites/plays/path_dot.svg";
            sprite.size = {kDotPixels * kUnitsPerPixel, kDotPixels * kUnitsPerPixel};
            sprite.sortingOrder = kDotsOrder;
            auto on = TrackOf(OnStage(groupPath + name), engine::TimelineProperty::Active);
            on.keys.push_back(KeyOf(0, {0}));
            on.keys.push_back(KeyOf(Scene(t), {1}));
            asset_->tracks.push_back(std::move(on));
        }
    }
}

void TimelineDrawer::DrawBat() {
    const std::string bat = OnStage("Bat");
    auto on = TrackOf(bat, engine::TimelineProperty::Active);
    auto turn = TrackOf(bat, engine::TimelineProperty::Rotation);
    const PlayEvent* contact = nullptr;
    for (const PlayEvent& e : tl_.events)
        if (e.kind == PlayEventKind::Contact) {
            contact = &e;
            break;
        }
    bool bunt = false;
    for (const BallLeg& leg : tl_.ball)
        if (leg.kind == BallLegKind::Batted && contact && std::fabs(leg.t0 - contact->t) < 0.05f)
            bunt = leg.peak < 4 && std::hypot(leg.to.x, leg.to.z) < 45;
    on.keys.push_back(KeyOf(0, {batGone_ ? 0.0f : 1.0f}));
    turn.keys.push_back(KeyOf(0, {bunt ? 95.0f : 55.0f}));
    if (contact && !batGone_) {
        const float s = Scene(contact->t);
        if (!bunt) {
            turn.keys.push_back(KeyOf(std::max(0.0f, s - 0.06f), {55}));
            turn.keys.push_back(KeyOf(std::min(s + 0.08f, sceneEnd_), {-115}));
        }
        on.keys.push_back(KeyOf(std::min(Scene(contact->t + 0.45f), sceneEnd_), {0}));
        contact_ = true;
    }
    Tidy(turn.keys);
    asset_->tracks.push_back(std::move(on));
    asset_->tracks.push_back(std::move(turn));
}

void TimelineDrawer::DrawMarks() {
    for (int m = 0; m < kMarkSlots; ++m)
        asset_->events.push_back(
            EventOf(0, OnStage("Marks/Mark" + std::to_string(m)), "ResultMark", "Hide", {}));
    if (intro_) {
        // The introduction shows no result; it names the kind of ball as it is hit.
        std::vector<Shown> caption;
        for (const PlayEvent& e : tl_.events)
            if (e.kind == PlayEventKind::Contact && !hitWord_.empty()) {
                caption.push_back(
                    {std::min(e.t + 0.2f, tl_.end), hitWord_, false, Point{0, 0}, false, true});
                break;
            }
        ShowMarks(caption);
        return;
    }

    std::vector<Shown> shows;
    const auto where = [&](const PlayEvent& e) { return Where(e); };
    // Every out where it is made (FindOuts), whether an event, the introduction or only the
    // result says so.
    for (std::size_t i = 0; i < outShown_.size(); ++i)
        if (outShown_[i] >= 0)
            shows.push_back({outShown_[i], "OUT", true, outPlace_[i]});
    for (const PlayEvent& e : tl_.events) {
        switch (e.kind) {
        case PlayEventKind::Force:
        case PlayEventKind::Tag:
        case PlayEventKind::Appeal:
            if (!e.subject) // else marked with the outs above
                shows.push_back({e.t, "OUT", true, where(e)});
            break;
        case PlayEventKind::Safe:
            shows.push_back({e.t, "SAFE", false, where(e)});
            break;
        case PlayEventKind::Scores:
            shows.push_back({e.t, "RUN SCORES", false, where(e)});
            break;
        case PlayEventKind::NoRun:
            shows.push_back({e.t, "NO RUN", true, where(e)});
            break;
        case PlayEventKind::Foul:
            shows.push_back({e.t, "FOUL BALL", false, where(e)});
            break;
        case PlayEventKind::InfieldFly:
            shows.push_back({e.t, "INFIELD FLY", false, where(e)});
            break;
        default:
            break;
        }
    }
    // Likewise a run the scene has no event for: marked as he touches the plate (or as the
    // scene starts, when he touched it before).
    std::array<bool, kActorCount> scored{};
    for (const PlayEvent& e : tl_.events)
        if (e.kind == PlayEventKind::Scores && e.subject)
            scored[static_cast<std::size_t>(*e.subject)] = true;
    for (const RunnerFate& fate : tl_.result.fates) {
        if (!fate.present || !fate.scored || scored[static_cast<std::size_t>(fate.who)])
            continue;
        float when = std::min(0.15f, tl_.end);
        for (const TrackKey& k : tl_.tracks[static_cast<std::size_t>(fate.who)].keys)
            if (k.p.x * k.p.x + k.p.z * k.p.z < 9) {
                when = std::max(when, std::min(k.t, tl_.end));
                break;
            }
        shows.push_back({when, "RUN SCORES", false, Point{0, 0}});
    }
    // And a runner who takes a new base with no race to call: SAFE as he reaches it.
    std::array<bool, kActorCount> safe{};
    for (const PlayEvent& e : tl_.events)
        if (e.kind == PlayEventKind::Safe && e.subject)
            safe[static_cast<std::size_t>(*e.subject)] = true;
    for (const RunnerFate& fate : tl_.result.fates) {
        const int from = static_cast<int>(fate.who) - static_cast<int>(Actor::Batter);
        if (!fate.present || fate.out || fate.scored || fate.endsOn == Base::None ||
            fate.endsOn == Base::Home || static_cast<int>(fate.endsOn) <= from ||
            safe[static_cast<std::size_t>(fate.who)])
            continue;
        const Point bag = Field::BagOf(fate.endsOn);
        // As he reaches it, or (the play over before he gets there) as he stops.
        const auto& keys = tl_.tracks[static_cast<std::size_t>(fate.who)].keys;
        float when = keys.empty() ? tl_.end : keys.back().t;
        for (const TrackKey& k : keys)
            if (Field::Distance(k.p, bag) < 5) {
                when = k.t;
                break;
            }
        shows.push_back({std::clamp(when, std::min(0.15f, tl_.end), tl_.end), "SAFE", false, bag});
    }
    std::stable_sort(shows.begin(), shows.end(),
                     [](const Shown& a, const Shown& b) { return a.play < b.play; });
    // The outs the picture shows (a catch in the air included), however the result counts them.
    int outs = 0;
    for (const float shown : outShown_)
        outs += shown >= 0 ? 1 : 0;
    if (outs >= 2) {
        // One large word for the whole play, at the top of the view once the last out is made.
        float last = 0;
        for (const Shown& s : shows)
            last = std::max(last, s.play);
        shows.push_back({last + 0.25f, outs >= 3 ? "TRIPLE PLAY" : "DOUBLE PLAY", true, {}, true});
    }
    ShowMarks(shows);
}

void TimelineDrawer::ShowMarks(std::vector<Shown> shows) {
    // More than the slots hold: the latest marks give way, never the banner.
    for (std::size_t i = shows.size();
         shows.size() > static_cast<std::size_t>(kMarkSlots) && i-- > 0;)
        if (!shows[i].banner)
            shows.erase(shows.begin() + static_cast<std::ptrdiff_t>(i));

    // Places: the banner first, at the top of the view; then each mark beside where it
    // happened, clear of every figure (now and at the end) and of the marks placed before.
    std::vector<Layout::Box> placed;
    std::vector<Vec2> centres(shows.size()), anchors(shows.size());
    std::vector<float> zooms(shows.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < shows.size(); ++i) {
            const Shown& m = shows[i];
            if (m.banner != (pass == 0))
                continue;
            const float t = std::min(m.play, tl_.end);
            const float s = std::min(Scene(t), sceneEnd_ - 0.05f);
            const CameraFrame f = camera_.At(s);
            const float width = MarkWidthPixels(m.text);
            zooms[i] = f.zoom;
            if (m.banner) {
                const float down = kMarkHeightPixels * 0.5f + 14;
                anchors[i] = centres[i] =
                    f.centre + Vec2{0, FieldGeometry::kPlayAreaHeight / kUnitsPerPixel / 2 - down} *
                                   StagePerPixel(f.zoom);
            } else {
                std::vector<Layout::Box> taken = placed;
                // Every figure wherever he goes while the mark stands (until he fades away),
                // as he stands to the mark's place: the mark keeps its distance from its
                // place on screen as the camera zooms, the field does not.
                const Vec2 place = m.corner ? f.centre : StagePoint(m.at);
                for (std::size_t k = 0; k < grid_.size(); k += 2)
                    if (const GridMoment& g = grid_[k]; g.t >= t - 2 * kGrid)
                        for (int a = 0; a < kActorCount; ++a)
                            if (OnField(static_cast<Actor>(a), g.t)) {
                                const Vec2 feet = g.feet[static_cast<std::size_t>(a)];
                                taken.push_back(Layout::TokenBox(
                                    m.corner ? feet : place + (feet - place) * (g.zoom / f.zoom),
                                    f.zoom));
                            }
                const Vec2 half{FieldGeometry::kPlayAreaWidth / 2 / f.zoom,
                                FieldGeometry::kPlayAreaHeight / 2 / f.zoom};
                const Layout::Box view{f.centre - half, f.centre + half};
                if (m.corner) {
                    // In a lower corner of the view (foul ground behind the plate), the first
                    // that no figure crosses.
                    const float u = StagePerPixel(f.zoom);
                    const Vec2 inset{(width / 2 + 14) * u, (kMarkHeightPixels / 2 + 12) * u};
                    const Vec2 corners[] = {{view.min.x + inset.x, view.min.y + inset.y},
                                            {view.max.x - inset.x, view.min.y + inset.y},
                                            {view.min.x + inset.x, view.max.y - inset.y},
                                            {view.max.x - inset.x, view.max.y - inset.y}};
                    float least = -1;
                    for (Vec2 c : corners) {
                        const Layout::Box box =
                            Layout::MarkBox(c, width, kMarkHeightPixels, f.zoom);
                        float covered = 0;
                        for (const Layout::Box& b : taken)
                            covered += box.Overlap(b);
                        if (least < 0 || covered < least) {
                            least = covered;
                            centres[i] = c;
                        }
                        if (covered <= 0)
                            break;
                    }
                    anchors[i] = centres[i];
                } else {
                    anchors[i] = StagePoint(m.at);
                    const bool atThePlate = m.at.x * m.at.x + m.at.z * m.at.z < 25;
                    // Clear of them at its largest, as it pops up.
                    centres[i] =
                        Layout::PlaceMark(anchors[i], width * 1.15f, kMarkHeightPixels * 1.15f,
                                          f.zoom, taken, view, atThePlate);
                }
            }
            placed.push_back(Layout::MarkBox(centres[i], width, kMarkHeightPixels, f.zoom));
        }

    const std::vector<float> cameraTimes = CameraTimes();
    for (std::size_t i = 0; i < shows.size(); ++i) {
        const Shown& m = shows[i];
        const float s = std::min(Scene(std::min(m.play, tl_.end)), sceneEnd_ - 0.05f);
        const float zoom = zooms[i];
        const Vec2 anchor = anchors[i], centre = centres[i];
        const std::string slot = OnStage("Marks/Mark" + std::to_string(i));
        // It keeps its place beside the anchor, in screen pixels, as the camera moves.
        auto where = TrackOf(slot, engine::TimelineProperty::Position);
        auto size = TrackOf(slot, engine::TimelineProperty::Scale);
        const float width = MarkWidthPixels(m.text);
        const auto at = [&](float when) {
            const CameraFrame f = camera_.At(when);
            // The banner keeps its place at the top of the view; a mark its place beside its
            // anchor, inside the view (popped up to full size included) while the place it
            // marks is in view.
            Vec2 c = m.banner ? centre + (f.centre - camera_.At(s).centre)
                              : anchor + (centre - anchor) * (zoom / f.zoom);
            const Vec2 view{FieldGeometry::kPlayAreaWidth / 2 / f.zoom,
                            FieldGeometry::kPlayAreaHeight / 2 / f.zoom};
            if (!m.banner && (std::fabs(anchor.x - f.centre.x) > view.x ||
                              std::fabs(anchor.y - f.centre.y) > view.y))
                return std::vector<float>{c.x, c.y, -1};
            const float u = StagePerPixel(f.zoom) * 1.15f;
            const Vec2 half{FieldGeometry::kPlayAreaWidth / 2 / f.zoom - width / 2 * u - 4 * u,
                            FieldGeometry::kPlayAreaHeight / 2 / f.zoom -
                                kMarkHeightPixels / 2 * u - 4 * u};
            if (half.x > 0)
                c.x = std::clamp(c.x, f.centre.x - half.x, f.centre.x + half.x);
            if (half.y > 0)
                c.y = std::clamp(c.y, f.centre.y - half.y, f.centre.y + half.y);
            return std::vector<float>{c.x, c.y, -1};
        };
        where.keys.push_back(KeyOf(s, at(s)));
        const float u = 1 / zoom;
        // Until it pops up (hidden) it keeps its resting size, the one made ready for it.
        if (s > 1e-3f) {
            const float rest = 1 / camera_.At(0).zoom;
            size.keys.push_back(KeyOf(0, {rest, rest, 1}));
            size.keys.push_back(KeyOf(s - 1e-3f, {rest, rest, 1}));
        }
        size.keys.push_back(KeyOf(s, {0.3f * u, 0.3f * u, 1}));
        size.keys.push_back(KeyOf(std::min(s + 0.12f, sceneEnd_), {1.15f * u, 1.15f * u, 1}));
        size.keys.push_back(KeyOf(std::min(s + 0.22f, sceneEnd_), {u, u, 1}));
        for (float ct : cameraTimes) {
            const float cs = Scene(ct);
            if (cs > s + 0.22f) {
                where.keys.push_back(KeyOf(cs, at(cs)));
                const float v = 1 / camera_.At(cs).zoom;
                size.keys.push_back(KeyOf(cs, {v, v, 1}));
            }
        }
        Tidy(where.keys);
        Tidy(size.keys);
        asset_->tracks.push_back(std::move(where));
        asset_->tracks.push_back(std::move(size));
        asset_->events.push_back(
            EventOf(s, slot, "ResultMark", "Show", {Text(m.text), Flag(m.isOut)}));
    }
}

void TimelineDrawer::DrawFlashes() {
    int rings = 0, stars = 0;
    for (const PlayEvent& e : tl_.events) {
        const bool force = e.kind == PlayEventKind::Force || e.kind == PlayEventKind::Appeal;
        const bool tag = e.kind == PlayEventKind::Tag;
        if ((!force && !tag) || intro_)
            continue;
        int& used = force ? rings : stars;
        if (used >= (force ? kRings : kStars))
            continue;
        const std::string target =
            OnStage(std::string(force ? "Rings/Ring" : "Stars/Star") + std::to_string(used++));
        const float s = Scene(e.t);
        Vec2 at = StagePoint(e.at);
        if (tag && e.actor && e.subject) {
            // Between the glove and the runner, as they are drawn.
            at = (Hand(*e.actor, e.t) + Feet(*e.subject, e.t) +
                  Vec2{0, Layout::kTokenHeightPixels * 0.4f} * StagePerPixel(Zoom(e.t))) *
                 0.5f;
        }
        auto where = TrackOf(target, engine::TimelineProperty::Position);
        where.keys.push_back(KeyOf(0, {at.x, at.y, force ? 0.5f : -0.6f}));
        auto on = TrackOf(target, engine::TimelineProperty::Active);
        on.keys.push_back(KeyOf(0, {0}));
        on.keys.push_back(KeyOf(s, {1}));
        auto size = TrackOf(target, engine::TimelineProperty::Scale);
        const float u = 1 / Zoom(e.t);
        size.keys.push_back(KeyOf(s, {0.4f * u, 0.4f * u, 1}));
        size.keys.push_back(KeyOf(s + 0.15f, {1.25f * u, 1.25f * u, 1}));
        size.keys.push_back(KeyOf(s + 0.3f, {u, u, 1}));
        asset_->tracks.push_back(std::move(where));
        asset_->tracks.push_back(std::move(on));
        asset_->tracks.push_back(std::move(size));
    }
    for (int r = rings; r < kRings; ++r) {
        auto off =
            TrackOf(OnStage("Rings/Ring" + std::to_string(r)), engine::TimelineProperty::Active);
        off.keys.push_back(KeyOf(0, {0}));
        asset_->tracks.push_back(std::move(off));
    }
    for (int r = stars; r < kStars; ++r) {
        auto off =
            TrackOf(OnStage("Stars/Star" + std::to_string(r)), engine::TimelineProperty::Active);
        off.keys.push_back(KeyOf(0, {0}));
        asset_->tracks.push_back(std::move(off));
    }
}

std::shared_ptr<engine::TimelineAsset> TimelineDrawer::Draw(const std::string& curvePrefix,
                                                            engine::Object& curves,
                                                            engine::Object& trails, int index,
                                                            int count) {
    FindOuts();
    MakeGrid();
    DrawStage();
    DrawField();
    DrawFigures();
    DrawFades();
    DrawBat();
    DrawBall(curvePrefix, curves);
    DrawTrails(trails, index, count);
    DrawFlashes();
    DrawMarks();
    std::stable_sort(asset_->events.begin(), asset_->events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return asset_;
}

// -- The scene's objects.

/// Binds the reference field of that name among a component's authored fields (a field that
/// is not public, as a scene file would set it).
class RefFieldSetter : public engine::FieldVisitor {
public:
    RefFieldSetter(std::string_view name, engine::Component& target)
        : name_(name), target_(target) {}
    bool done() const { return done_; }
    bool reading() const override { return true; }
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, std::int32_t&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, double&) override {}
    void visit(std::string_view, std::string&) override {}
    void visitEnum(std::string_view, std::int64_t&, const engine::EnumTable&) override {}
    void visitRef(std::string_view name, engine::RefBase& ref) override {
        if (name == name_)
            done_ = ref.bindTo(target_) || done_;
    }
    void visitAsset(std::string_view, engine::AssetRefBase&) override {}
    bool beginRecord(std::string_view) override { return false; }
    void endRecord() override {}
    bool beginArray(std::string_view, std::size_t&) override { return false; }
    void endArray() override {}

private:
    std::string_view name_;
    engine::Component& target_;
    bool done_ = false;
};

void SetRefField(engine::Component& owner, std::string_view field, engine::Component& target) {
    RefFieldSetter setter(field, target);
    owner.visitFields(setter);
    if (!setter.done())
        throw std::logic_error("cannot set the field '" + std::string(field) + "' of " +
                               owner.typeName());
}

engine::SpriteRenderer& AddSprite(engine::Object& o, std::string sprite, Vec2 size, int order,
                                  Vec2 pivot = {0.5f, 0.5f}) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.size = size;
    r.sortingOrder = order;
    r.pivot = pivot;
    return r;
}

/// Pixels of the play area as world units at zoom 1 (a figure's scale divides by the zoom).
Vec2 Pixels(float w, float h) {
    return {w * kUnitsPerPixel, h * kUnitsPerPixel};
}
/// Something lying flat on the field, pixels across.
Vec2 Flat(float pixels) {
    return {pixels * kUnitsPerPixel, pixels * kUnitsPerPixel * kDepthSquash};
}

// Draw order, bottom to top.
enum Order : int {
    kField = 0,
    kBases = 1,
    kOnGround = 2,
    kDots = kDotsOrder,
    kFielders = 4,
    kRunners = 5,
    kBallOrder = 7,
    kFlash = 8,
    kMarks = 9,
};

void AddField(engine::Object& stage) {
    using namespace FieldGeometry;
    engine::Object& field = stage.createChild("Field");
    const float width = 2 * kFieldHalfWidth * kUnitsPerFoot;
    const float height = (kFieldFar - kFieldNear) * kUnitsPerFoot * kDepthSquash;
    field.transform().localPosition = {0, ToWorld({0, kFieldNear}).y, 1};
    AddSprite(field, "sprites/plays/field.svg", {width, height}, kField, {0.5f, 0});
    engine::Object& infield = stage.createChild("Infield");
    infield.transform().localPosition = {0, ToWorld({0, kInfieldNear}).y, 0.95f};
    AddSprite(infield, "sprites/plays/infield.svg",
              {2 * kInfieldHalfWidth * kUnitsPerFoot,
               (kInfieldFar - kInfieldNear) * kUnitsPerFoot * kDepthSquash},
              kField, {0.5f, 0});
    // The mound, the plate and the bags, a little larger than life so they read at a glance.
    const auto flat = [&](const char* name, Point p, const char* sprite, float feet) {
        engine::Object& o = stage.createChild(name);
        o.transform().localPosition = ToWorld({p.x, p.z});
        o.transform().localPosition.z = 0.9f;
        AddSprite(o, sprite, {feet * kUnitsPerFoot, feet * kUnitsPerFoot * kDepthSquash}, kBases);
    };
    flat("Mound", Field::Rubber(), "sprites/plays/mound.svg", 20);
    flat("HomePlate", {0, 0}, "sprites/plays/home_plate.svg", 6);
    flat("FirstBase", Field::BagOf(Base::First), "sprites/plays/base.svg", 10);
    flat("SecondBase", Field::BagOf(Base::Second), "sprites/plays/base.svg", 10);
    flat("ThirdBase", Field::BagOf(Base::Third), "sprites/plays/base.svg", 10);
}

void AddPool(engine::Object& stage, const char* group, const char* item, int count,
             const char* sprite, Vec2 size, int order) {
    engine::Object& g = stage.createChild(group);
    for (int i = 0; i < count; ++i) {
        engine::Object& o = g.createChild(item + std::to_string(i));
        o.setActive(false);
        AddSprite(o, sprite, size, order);
    }
}

void AddMarks(engine::Object& stage) {
    const PlayTheme& theme = PlayTheme::Current();
    engine::Object& marks = stage.createChild("Marks");
    const float h = kMarkHeightPixels * kUnitsPerPixel;
    for (int s = 0; s < kMarkSlots; ++s) {
        engine::Object& m = marks.createChild("Mark" + std::to_string(s));
        m.setActive(false);
        auto& body = AddSprite(m.createChild("Body"), "", {1, h}, kMarks);
        body.color = theme.navy;
        auto& left = AddSprite(m.createChild("LeftCap"), "sprites/plays/badge_cap_left.svg",
                               {h / 2, h}, kMarks, {1, 0.5f});
        auto& right = AddSprite(m.createChild("RightCap"), "sprites/plays/badge_cap_right.svg",
                                {h / 2, h}, kMarks, {0, 0.5f});
        engine::Object& labelObject = m.createChild("Label");
        labelObject.transform().localPosition = {0, -1 * kUnitsPerPixel, 0};
        auto& label = labelObject.addComponent<engine::TextMesh>();
        label.color = theme.chalk;
        label.characterSize = kMarkCharacterPixels * kUnitsPerPixel;
        label.bold = true;
        auto& mark = m.addComponent<ResultMark>();
        mark.label = label;
        mark.body = body;
        mark.leftCap = left;
        mark.rightCap = right;
        mark.outColor = theme.wrong;
        mark.otherColor = theme.navy;
        mark.characterWidth = kMarkCharacterWidth;
    }
}

void AddFigures(engine::Object& stage, const PlayTimeline& intro, Fielder player) {
    const Vec2 figure = Pixels(Layout::kTokenPixels, Layout::kTokenHeightPixels);
    const Vec2 pivot{0.5f, Layout::kTokenPivot};
    engine::Object& fielders = stage.createChild("Fielders");
    engine::Object& runners = stage.createChild("Runners");
    for (int i = 0; i < kActorCount; ++i) {
        const Actor a = static_cast<Actor>(i);
        const std::string path = kActorNames[static_cast<std::size_t>(i)];
        const std::string name = path.substr(path.find('/') + 1);
        engine::Object& o = (IsFielder(a) ? fielders : runners).createChild(name);
        const Point p = intro.tracks[static_cast<std::size_t>(i)].At(0);
        o.transform().localPosition = FieldGeometry::ToWorld({p.x, p.z});
        o.setActive(intro.present[static_cast<std::size_t>(i)]);
        if (IsFielder(a)) {
            AddSprite(o, SceneEmitter::FielderSprite(static_cast<Fielder>(i)), figure, kFielders,
                      pivot);
            if (static_cast<Fielder>(i) == player) {
                // A gold ring round the feet of the fielder the question asks.
                engine::Object& ring = o.createChild("YouRing");
                // Over every figure, so that no one standing by hides it.
                AddSprite(ring, "sprites/plays/player_ring.svg", Flat(112), kRunners + 1);
                ring.transform().localPosition = {0, 3 * kUnitsPerPixel, 0};
            }
        } else {
            AddSprite(o, "sprites/plays/runner.svg", figure, kRunners, pivot);
        }
    }
}

} // namespace

std::string SceneEmitter::FielderSprite(Fielder fielder) {
    const int f = std::clamp(static_cast<int>(fielder), 0, kFielderCount - 1);
    return std::string("sprites/plays/fielder_") + kFielderLetters[static_cast<std::size_t>(f)] +
           ".svg";
}

std::shared_ptr<engine::Template> SceneEmitter::Build(const Play& play, const std::string& path) {
    if (play.outcomes.empty())
        throw std::invalid_argument(path + ": the play has no outcomes to show");
    return Emit(play, SimulatePlay(play), path);
}

std::shared_ptr<engine::Template>
SceneEmitter::Emit(const Play& play, const SimulatedPlay& simulated, const std::string& path) {
    if (simulated.answers.empty())
        throw std::invalid_argument(path + ": the play has no answers to show");

    auto root = std::make_unique<engine::Object>("Play");
    auto& visual = root->addComponent<QuestionVisualPlayer>();
    engine::Object& stage = root->createChild("Stage");
    AddField(stage);
    AddPool(stage, "Rings", "Ring", kRings, "sprites/plays/force_ring.svg", Flat(kRingPixels),
            kOnGround);
    engine::Object& trails = stage.createChild("Trails");
    AddFigures(stage, simulated.intro, play.player);

    engine::Object& bat = stage.createChild("Bat");
    bat.transform().localPosition = FieldGeometry::ToWorld({-1.5f, 0.5f}, 4);
    bat.transform().localPosition.z = -0.05f;
    bat.transform().localEulerAngles = {0, 0, 55};
    bat.addComponent<Bat>();
    AddSprite(bat, "sprites/plays/bat.svg", Pixels(11, 66), kRunners + 1, {0.5f, 0.04f});

    engine::Object& shadow = stage.createChild("BallShadow");
    shadow.setActive(false);
    AddSprite(shadow, "sprites/plays/ball_shadow.svg", Pixels(36, 18), kOnGround);
    engine::Object& ballObject = stage.createChild("Ball");
    const Vec2 ballSize = Pixels(Layout::kBallPixels, Layout::kBallPixels);
    auto& ballSprite = AddSprite(ballObject, "sprites/plays/ball.svg", ballSize, kBallOrder);
    ballSprite.setEnabled(false);
    SetRefField(ballObject.addComponent<Ball>(), "meshRenderer", ballSprite);
    engine::Object& rest = stage.createChild("RestBall");
    rest.setActive(false);
    AddSprite(rest, "sprites/plays/ball.svg", ballSize, kBallOrder);
    AddPool(stage, "Stars", "Star", kStars, "sprites/plays/tag_star.svg",
            Pixels(kStarPixels, kStarPixels), kFlash);
    AddMarks(stage);
    engine::Object& curves = stage.createChild("Curves");

    auto director = [&](const std::string& name, std::shared_ptr<engine::TimelineAsset> tl,
                        const std::string& asset) {
        engine::Object& o = root->createChild(name);
        auto& d = o.addComponent<engine::PlayableDirector>();
        d.timeline = engine::AssetRef<engine::TimelineAsset>(std::move(tl), path + "/" + asset);
        return engine::Ref<engine::PlayableDirector>(d);
    };
    TimelineDrawer intro(simulated.intro, nullptr, nullptr, false, HitWord(play.hit.kind));
    const int timelines = 1 + static_cast<int>(simulated.answers.size());
    visual.initialPlayableDirector =
        director("Intro", intro.Draw("I", curves, trails, 0, timelines), "intro");
    // The first frame of the introduction is the scene's resting look.
    const CameraFrame first =
        SceneCamera::Frame(simulated.intro, TimeWarp::Of(simulated.intro), 0, nullptr).At(0);
    stage.transform().localPosition = StagePosition(first);
    stage.transform().localScale = {first.zoom, first.zoom, 1};
    // What keeps its size on screen starts at it too (the pictures made ready before the
    // first question are made at that size).
    const float size = 1 / first.zoom;
    {
        // The field's whole picture as the introduction's start has it.
        const auto& tracks = visual.initialPlayableDirector->timeline.get().tracks;
        for (const auto& track : tracks)
            if (track.target == OnStage("Field") && !track.keys.empty()) {
                engine::Object& field = *stage.find("Field");
                if (track.property == engine::TimelineProperty::Active)
                    field.setActive(track.keys.front().value.at(0) >= 0.5f);
                else if (track.property == engine::TimelineProperty::Scale)
                    field.transform().localScale = {track.keys.front().value.at(0),
                                                    track.keys.front().value.at(1), 1};
            }
    }
    for (const char* single : {"BallShadow", "Ball", "RestBall"})
        stage.find(single)->transform().localScale = {size, size, 1};
    for (const char* group : {"Fielders", "Runners", "Rings", "Stars", "Marks"}) {
        engine::Object& g = *stage.find(group);
        for (std::size_t i = 0; i < g.childCount(); ++i)
            g.child(i).transform().localScale = {size, size, 1};
    }
    const CameraFrame decision = intro.EndFrame();
    for (std::size_t i = 0; i < simulated.answers.size(); ++i) {
        TimelineDrawer answer(simulated.answers[i], &simulated.intro, &decision,
                              intro.BatGoneAtEnd());
        const std::string n = std::to_string(i);
        visual.optionsPlayableDirector.push_back(
            director("Answer" + n,
                     answer.Draw("A" + n + "_", curves, trails, static_cast<int>(i) + 1, timelines),
                     "answer" + n));
    }
    return engine::makeTemplate(std::move(root), path);
}

} // namespace Games::Pennantia::Plays
