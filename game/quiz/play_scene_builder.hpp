#pragma once
// Builds a question's animated scene from its play description: a QuestionVisualPlayer
// template with the field, the nine fielders at the depth the infield plays, the batter and
// the runners, an introduction timeline and one answer timeline per outcome.
//
// The introduction shows the pitch, the swing and the ball's flight (the Ball component,
// driven by timeline events, along Bezier curves), the runners starting as the play says and
// the fielder who takes the ball going to it; it stops just before he has it, at the moment
// of the decision, with every other fielder where he stood. Each answer scene starts from
// that moment and plays its option out as PlayRules reads it: the catch or the ball left
// alone, the throws (a receiver on the bag, a cut-off or relay man, a back-up behind it), the
// steps and tags, the runners racing at their speeds (timed so that an out is out by a step
// and a safe runner beats the ball), and a result mark over every runner concerned when his
// fate is decided, with one large mark for a double play. Every timeline ends.
//
// Nothing is read from files: the template and its timelines live in memory. The scene fits
// the play area of the quiz screen (see field_geometry.hpp); the pictures it names are under
// content/sprites/plays/.
#include <memory>
#include <string>

#include "engine/data/scene_file.hpp"
#include "game/plays/play.hpp"

namespace Games::Pennantia {

class PlaySceneBuilder {
public:
    /// The scene of play, named path (its timelines are named path + "/intro", "/answer0"...).
    /// The play should pass Plays::CheckPlay; what it leaves out is drawn as best it can be
    /// (no spot as the pitcher's mound). Throws std::invalid_argument for a play without
    /// outcomes.
    static std::shared_ptr<engine::Template> Build(const Plays::Play& play,
                                                   const std::string& path);

    /// The sprite of a fielder's figure ("sprites/plays/fielder_ss.svg").
    static std::string FielderSprite(Plays::Fielder fielder);
};

} // namespace Games::Pennantia
