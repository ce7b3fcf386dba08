#pragma once
// Draws a simulated play: the question's scene as a QuestionVisualPlayer template, with the
// introduction timeline and one answer timeline per outcome, mapped from the simulation's
// timelines and nothing else (who stands where when, the ball's legs and holders, the events
// and the result).
//
// What the picture shows:
//   - the figures at their positions, the same size on screen at any zoom; a runner drawn
//     clear of a fielder beside him; a gold ring under the fielder the question asks;
//   - the ball above its shadow by its height, larger when high: each leg of the ball is a
//     flight of the Ball component along a quadratic Bezier curve (a leg's height is a
//     parabola in time, so the curve is exact), driven by the timeline's events; a dotted
//     trail behind every throw and the batted ball;
//   - the camera (scene_camera.hpp) on the action;
//   - a force as a gold ring on the bag, a tag as a flash between glove and runner, and a
//     result mark ("OUT", "SAFE", "RUN SCORES" ...) where each happens, clear of the figures;
//   - key moments slowed for everyone at once (scene_warp.hpp).
// The introduction stops where the simulation stops it, at the moment of the decision, and
// shows no result; each answer starts from there and holds its last frame a moment. Every
// timeline ends.
//
// Timelines are named path + "/intro", path + "/answer0", ... The template lives in memory;
// the pictures it names are under content/sprites/plays/.
#include <memory>
#include <string>

#include "engine/data/scene_file.hpp"
#include "game/plays/play.hpp"
#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays {

class SceneEmitter {
public:
    /// Seconds an answer scene holds its last frame, so that its marks can be read.
    static constexpr float kHoldAtEnd = 1.3f;

    /// The scene of a simulated play, named path. `play` gives what the timelines do not:
    /// the fielder the question asks. Throws std::invalid_argument when there is no answer.
    static std::shared_ptr<engine::Template> Emit(const Play& play, const SimulatedPlay& simulated,
                                                  const std::string& path);
    /// The scene of a play as the simulation plays it out (SimulatePlay, then Emit). Throws
    /// std::invalid_argument for a play without outcomes.
    static std::shared_ptr<engine::Template> Build(const Play& play, const std::string& path);

    /// The sprite of a fielder's figure ("sprites/plays/fielder_ss.svg").
    static std::string FielderSprite(Fielder fielder);
};

} // namespace Games::Pennantia::Plays
