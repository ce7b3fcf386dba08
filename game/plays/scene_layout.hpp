#pragma once
// Where the things of a drawn play stand on the screen, so that each can be read: the
// figures keep their size on screen whatever the zoom (kTokenPixels across on the 1080-wide
// reference, a third of an inch on a phone), a runner is drawn clear of a fielder he meets
// (at a bag, in a tag), and a result mark stands beside the place where the thing happened
// without covering a figure or another mark.
//
// Sizes here are reference pixels of the quiz screen's play area (1080 wide); a stage point
// is a world point at zoom 1 (see field_geometry.hpp).
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays::Layout {

/// A figure's disc, across, and the figure's height from its feet (the sprite's box).
inline constexpr float kTokenPixels = 96;
inline constexpr float kTokenHeightPixels = 108;
/// The share of the figure's box under its feet (the sprite's pivot).
inline constexpr float kTokenPivot = 0.1f;
/// The least distance between a runner's and a fielder's feet on screen: their discs touch
/// but neither hides the other.
inline constexpr float kApartPixels = 86;
/// The ball's size on the ground, and how much larger it is drawn per foot of height above
/// a throw's or a hop's (so that only a ball hit in the air grows).
inline constexpr float kBallPixels = 40;
inline constexpr float kBallGrowsAbove = 10;
inline constexpr float kBallGrowthPerFoot = 0.013f;
inline constexpr float kBallLargest = 2.3f;

/// Stage units one screen pixel spans at a zoom.
float StagePerPixel(float zoom);
/// The stage point of a ground point heightFeet above the ground.
engine::Vec2 StagePoint(Point ground, float heightFeet = 0);

/// A leg's height over its chord at its middle (feet): with it the height at any time is
/// worked out directly, where BallLeg::HeightAt searches for it on every call.
float Bulge(const BallLeg& leg);
/// The height of leg at play time t, given its Bulge.
float HeightOf(const BallLeg& leg, float bulge, float t);

/// Where the ball is at play time t: on a leg, in a fielder's hand, or lying where its last
/// leg ended (before any leg, in the first holder's hand).
struct BallPlace {
    Point ground;
    float height = 0;
    std::optional<Actor> holder;  ///< when someone has it
    const BallLeg* leg = nullptr; ///< when it is in flight
};
/// The ball's whereabouts over one timeline, its legs' heights worked out once. The
/// timeline must outlive it.
class BallPath {
public:
    explicit BallPath(const PlayTimeline& timeline);
    [[nodiscard]] BallPlace At(float t) const;

private:
    const PlayTimeline* timeline_;
    std::vector<float> bulges_;
};

/// How far (stage units) to move a runner drawn at `runner` so that he stands clear of the
/// fielders' feet in `fielders`: kApartPixels on screen at that zoom where he is on a
/// fielder, leaning toward `awayFrom` (his base's outside); passing close by, never under
/// one. The move changes smoothly with the positions, so nobody jumps.
engine::Vec2 RunnerClearance(engine::Vec2 runner, std::span<const engine::Vec2> fielders,
                             float zoom, engine::Vec2 awayFrom);

/// How far (stage units) to move a fielder drawn at `fielder` clear of the other fielders
/// near him: each of two who meet steps half the way, straight apart. Two on the very same
/// spot step sideways, to the left when ties[i] is negative (the other one of the pair is
/// given the opposite sign). Smooth in the positions, like RunnerClearance.
engine::Vec2 FielderClearance(engine::Vec2 fielder, std::span<const engine::Vec2> others,
                              float zoom, std::span<const float> ties);

/// A box on screen, in stage units.
struct Box {
    engine::Vec2 min, max;
    [[nodiscard]] bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    [[nodiscard]] float Overlap(const Box& o) const;
};
/// The box a figure standing at feet covers on screen.
Box TokenBox(engine::Vec2 feet, float zoom);

/// The centre of a badge widthPixels x heightPixels near `at`: above it if that is clear of
/// every box in `taken` (figures, marks already placed) and inside `view`, else the first
/// clear place of a few around it, else the one that covers least. besideFirst: to either
/// side of it first (a mark at the plate, where the place above it is the mound).
engine::Vec2 PlaceMark(engine::Vec2 at, float widthPixels, float heightPixels, float zoom,
                       const std::vector<Box>& taken, const Box& view, bool besideFirst = false);
/// The box of a badge centred at centre.
Box MarkBox(engine::Vec2 centre, float widthPixels, float heightPixels, float zoom);

} // namespace Games::Pennantia::Plays::Layout
