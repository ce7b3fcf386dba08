#pragma once
// The clock of a drawn play: scene seconds from the simulation's play seconds.
//
// A scene runs a little faster than the game would, the same for everyone on the field, and
// slows down for a moment around each key moment of its timeline (contact, a catch, a close
// play at a base) so that the eye can take it in. The warp changes the speed of everything at
// once, so every race keeps its real order and margin. It is piecewise linear: a straight
// move or a ball leg stays straight within each piece, and the emission splits them at the
// breaks.
#include <vector>

#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays {

class TimeWarp {
public:
    /// Play seconds per scene second away from key moments.
    static constexpr float kPace = 1.2f;
    /// Play seconds per scene second within a key moment's slow-down (a third of real speed).
    static constexpr float kSlowPace = 0.35f;
    /// The slow-down around a key moment: from this long before it to this long after it,
    /// in play seconds.
    static constexpr float kSlowBefore = 0.15f;
    static constexpr float kSlowAfter = 0.2f;
    /// The longest a scene should run before it is sped up as a whole (scene seconds).
    static constexpr float kLongestScene = 6.5f;

    /// The warp of a timeline: the pace, slowed around its key moments; a timeline that would
    /// run longer than kLongestScene is sped up as a whole, never its slow-downs alone.
    static TimeWarp Of(const PlayTimeline& timeline);
    /// A warp at one pace with slow-downs around the given play times.
    static TimeWarp Make(float pace, const std::vector<float>& slowAt);

    /// Scene time of a play time (times before 0 run at the pace).
    [[nodiscard]] float ToScene(float playTime) const;
    /// Play time of a scene time (the inverse of ToScene).
    [[nodiscard]] float ToPlay(float sceneTime) const;
    /// The play times strictly between a and b where the speed changes.
    [[nodiscard]] std::vector<float> BreaksWithin(float a, float b) const;
    /// The pace away from key moments (play seconds per scene second).
    [[nodiscard]] float Pace() const { return pace_; }

private:
    struct Piece {
        float play = 0;  ///< where the piece starts, in play time
        float scene = 0; ///< and in scene time
        float rate = 1;  ///< play seconds per scene second from there on
    };
    std::vector<Piece> pieces_;
    float pace_ = kPace;
};

} // namespace Games::Pennantia::Plays
