#pragma once
// The structured description of one question's baseball play: who is on base, how many are
// out, how and where the ball is hit and who takes it, the game facts that decide the answer,
// and what each of the category's answer options does on this play. The question scenes are
// generated from it, so every descriptive field holds a word from a fixed vocabulary (listed
// below and in content/data/README.md) rather than free text.
//
// Vocabulary fields are kept as strings, not enumerations: the bank is read leniently, and an
// unknown enumeration name would be logged and silently replaced by a default, whereas a string
// survives the read and Validate names the bad word, the place and the words allowed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia::Data {

/// The fixed word lists of a play description, in a stable order.
namespace PlayVocabulary {
/// "Pitcher", "Catcher", "FirstBaseman", "SecondBaseman", "ThirdBaseman", "Shortstop",
/// "LeftFielder", "CenterFielder", "RightFielder".
const std::vector<std::string_view>& Fielders();
/// Bases a runner can stand on: "First", "Second", "Third".
const std::vector<std::string_view>& RunnerBases();
/// Bases a play can go to: "First", "Second", "Third", "Home".
const std::vector<std::string_view>& Bases();
/// "Slow", "Average", "Fast".
const std::vector<std::string_view>& Speeds();
/// When a runner goes: "OnContact", "WithPitch", "TagUp", "Holds", "Delayed" (he breaks once
/// the defence makes its first throw), "Caught" (trapped between his base and the one ahead, a
/// rundown) and "LeftEarly" (he tagged up on a caught ball but left before the catch, so he can
/// be put out on appeal).
const std::vector<std::string_view>& RunnerStarts();
/// "GroundBall", "LineDrive", "FlyBall", "PopUp", "InfieldFly" (a pop-up the umpire declares
/// an infield fly: the batter is out whether or not it is caught, and nobody is forced), "Bunt",
/// and "NotInPlay" for a play made on a pitch the batter does not hit (a steal).
const std::vector<std::string_view>& HitKinds();
/// "Soft", "Routine", "Hard".
const std::vector<std::string_view>& HitStrengths();
/// Where the infielders play: "Normal", "DoublePlay", "In", "Bunt".
const std::vector<std::string_view>& InfieldAlignments();
/// "Top", "Bottom".
const std::vector<std::string_view>& InningHalves();
/// "Throw", "Tag", "StepOnBase", "Cover", "BackUp", "CutOff", "Relay", "Catch", "LetGo",
/// "Hold".
const std::vector<std::string_view>& Actions();
/// Runners an outcome can name: "Batter", then the runner bases.
const std::vector<std::string_view>& RunnerNames();
} // namespace PlayVocabulary

/// One named spot on the field where a batted ball is taken.
struct FieldSpot {
    std::string_view name;
    /// Degrees from the third-base line (0) through second base (45) to the first-base line
    /// (90); below 0 or above 90 is foul ground.
    float angle;
    /// Feet from home plate.
    float distance;
    /// "Bunt" (near the plate), "Infield", "Outfield" or "Foul".
    std::string_view area;
};

/// Every spot of the vocabulary, in a stable order.
const std::vector<FieldSpot>& FieldSpots();
/// The spot of that exact name; none when the name is not in the vocabulary.
std::optional<FieldSpot> FindFieldSpot(std::string_view name);

/// A runner on base when the ball is hit.
struct PlayRunner {
    std::string base;                ///< where he starts: a runner base
    std::string speed = "Average";   ///< a speed
    std::string start = "OnContact"; ///< when he runs: a runner start
    /// The base he runs for; empty when he holds, otherwise a base beyond `base`.
    std::string runsTo;

    void visitFields(engine::FieldVisitor& v);
};

/// The batter once he has hit the ball.
struct PlayBatter {
    std::string speed = "Average"; ///< a speed
    /// The base he runs for: any base; empty exactly when the ball is not in play.
    std::string runsTo = "First";
    void visitFields(engine::FieldVisitor& v);
};

/// The batted ball.
struct PlayHit {
    std::string kind; ///< a hit kind
    /// A field spot name: where the ball is taken; empty when the ball is not in play.
    std::string location;
    std::string strength = "Routine"; ///< a hit strength; may be empty when not in play
    /// Who takes the ball: a fielder (when not in play, the one holding it after the pitch).
    std::string fielder;
    void visitFields(engine::FieldVisitor& v);
};

/// Game facts, stated only where they decide the answer.
struct PlayGameState {
    std::int32_t inning = 0;        ///< 0: not stated
    std::string half;               ///< an inning half; empty when the inning is not stated
    std::int32_t fieldingRuns = -1; ///< runs of the fielding team; -1 with battingRuns: not stated
    std::int32_t battingRuns = -1;  ///< runs of the batting team
    void visitFields(engine::FieldVisitor& v);
};

/// What one answer option does on this play.
struct PlayOutcome {
    std::string action;          ///< an action
    std::string base;            ///< the base it goes to, where the action takes one
    std::string fielder;         ///< the other fielder involved (who receives a throw, whose throw)
    std::string runner;          ///< the runner it is aimed at: a runner name
    bool correct = false;        ///< true for the one right answer
    std::int32_t outsMade = 0;   ///< outs the choice makes on the play
    std::int32_t runsScored = 0; ///< runs that score on the play
    void visitFields(engine::FieldVisitor& v);
};

/// One question's play; `outcomes` holds one entry per option of the category, in order.
struct PlayDescription {
    std::string player; ///< the fielder the question is asked of
    std::int32_t outs = 0;
    std::vector<PlayRunner> runners;
    PlayBatter batter;
    PlayHit hit;
    std::string infield = "Normal"; ///< an infield alignment
    PlayGameState game;
    std::vector<PlayOutcome> outcomes;

    void visitFields(engine::FieldVisitor& v);

    /// Every problem of this play, each in words (empty when there is none), judged against a
    /// category of optionCount options whose right answer is correctAnswerIndex.
    std::vector<std::string> Validate(int optionCount, int correctAnswerIndex) const;
};

} // namespace Games::Pennantia::Data
