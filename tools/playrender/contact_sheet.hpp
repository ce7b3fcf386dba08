#pragma once
// A contact sheet of one question's play: one picture with a strip of frames for the
// introduction and one for each answer scene, each frame taken at a key moment of its
// timeline (the start, contact, the top of the ball's flight, every catch, throw and play at
// a base, the end) and labelled with its scene time and what happens then; each strip is
// labelled with the option it plays. The scenes play in one copy of the question's scene,
// introduction first and the answers one after another, as the quiz plays them after a
// wrong answer, so a strip that does not start from the decision shows up.
//
// Frames are drawn at kFrameWidth x kFrameHeight, the quiz screen's play area at 0.4 of the
// 1080-wide reference: about the size it has on a phone held in the hand.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/scene_file.hpp"
#include "game/plays/play_timeline.hpp"

namespace engine {
class Runtime;
class OffscreenBackend;
class RenderSystem;
class AudioOutput;
} // namespace engine

namespace Games::Pennantia::Plays {

class ContactSheet {
public:
    static constexpr int kFrameWidth = 432;
    static constexpr int kFrameHeight = 328;
    static constexpr int kMostFrames = 7;

    ContactSheet();
    ~ContactSheet();

    /// Plays the scene and writes the sheet to file (PNG). labels: the introduction's first,
    /// then one per answer. Returns false (with a line on stderr) when it could not be written.
    bool Write(const std::string& title, const engine::Template& scene,
               const SimulatedPlay& simulated, const std::vector<std::string>& labels,
               const std::string& file);

    /// The scene times a strip of this timeline shows, with what happens at each.
    struct Moment {
        float sceneTime = 0;
        std::string caption;
    };
    static std::vector<Moment> MomentsOf(const PlayTimeline& timeline, bool intro);

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::OffscreenBackend> frames_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::AudioOutput> audio_;
};

} // namespace Games::Pennantia::Plays
