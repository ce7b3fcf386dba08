#pragma once
// Hand-made simulated plays, drawn by `playrender --samples` and used by the scene tests: a
// 6-4-3 double play, a fly ball caught with the runner on third tagging up, a bunt rolling
// foul and a pick-off throw to first. Each is laid out by hand in feet and seconds, with the
// figures coaches use (27 ft/s runners, 80 mph infield throws), so that the picture of a
// known play can be looked at and checked apart from the simulation.
#include <string>
#include <vector>

#include "game/plays/play.hpp"
#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays::Samples {

struct SamplePlay {
    std::string name;                 ///< "double_play"
    std::string question;             ///< what the player is asked
    std::vector<std::string> options; ///< one per answer timeline
    Play play;
    SimulatedPlay simulated;
};

std::vector<SamplePlay> All();

} // namespace Games::Pennantia::Plays::Samples
