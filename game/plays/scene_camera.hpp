#pragma once
// How a drawn play is framed. The scene's figures stand on a stage that the timelines move
// and scale: a camera that keeps the action in the quiz screen's play area. On a play in the
// infield the infield fills the picture; when the ball goes to the outfield the view widens
// ahead of it to take in the ball and the runners, and it comes back in as the ball does.
//
// A frame is a zoom (1: the whole field as field_geometry.hpp lays it out) and the stage
// point at the middle of the view. Frames are keyed in scene seconds and eased between keys
// the way a Curve track of a timeline eases (the same AnimationCurve), so what the emission
// computes for a moment is what the player sees then.
#include <vector>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/math.hpp"
#include "game/plays/play_timeline.hpp"
#include "game/plays/scene_warp.hpp"

namespace Games::Pennantia::Plays {

struct CameraFrame {
    float zoom = 1;
    engine::Vec2 centre; ///< stage point (world units at zoom 1) at the middle of the view
};

struct CameraKey {
    float t = 0; ///< scene seconds
    CameraFrame frame;
};

class SceneCamera {
public:
    /// The closest the camera comes: the infield and the figures on it fill the picture.
    static constexpr float kMaxZoom = 2.35f;
    /// The widest: the whole field, home plate to the fence, with the figures on it.
    static constexpr float kMinZoom = 0.88f;

    /// The camera of one timeline, starting from `start` when given (an answer starts where
    /// the introduction left the view) and holding its last frame up to sceneEnd.
    static SceneCamera Frame(const PlayTimeline& timeline, const TimeWarp& warp, float sceneEnd,
                             const CameraFrame* start);
    /// A camera that holds one frame.
    static SceneCamera Still(CameraFrame frame);

    /// The frame that shows every given stage point (world units at zoom 1) with room for the
    /// figures drawn at them, as close as kMaxZoom allows.
    static CameraFrame Fit(const std::vector<engine::Vec2>& points);

    /// The frame at a scene time, eased between keys as the stage's track eases.
    [[nodiscard]] CameraFrame At(float sceneTime) const;
    /// The keys, in time order; at least one.
    [[nodiscard]] const std::vector<CameraKey>& Keys() const { return keys_; }
    /// The stage's tracks: its scale (the zoom) and its position, eased through the keys.
    [[nodiscard]] const engine::AnimationCurve& ZoomCurve() const { return zoom_; }
    [[nodiscard]] const engine::AnimationCurve& PositionCurve(int axis) const {
        return axis == 0 ? x_ : y_;
    }

private:
    void Finish();
    std::vector<CameraKey> keys_;
    engine::AnimationCurve zoom_, x_, y_;
};

/// The stage's local position and scale that show a frame: the centre comes to the middle of
/// the view.
engine::Vec3 StagePosition(const CameraFrame& frame);

} // namespace Games::Pennantia::Plays
