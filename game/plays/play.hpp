#pragma once
// The play vocabulary: one question's baseball play as typed values, read once from the bank.
//
// A question's `play` in content/data/questions.json is read into these records through their
// field lists, strictly: an unknown key, a word outside a list or a value of the wrong type is
// refused, naming the field (see ReadPlay in play_reader.hpp). Optional words are left out of
// the file when they do not apply; nothing downstream compares strings.
//
// Ground positions, where they appear, are in feet: x toward the first-base side, z from home
// plate toward centre field, home plate at the origin.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/enum_info.hpp"

namespace engine {
class FieldVisitor;
}

namespace Games::Pennantia::Plays {

/// The nine fielders, in scorer's order (pitcher 1 ... right fielder 9).
enum class Fielder : std::int32_t {
    None = -1,
    Pitcher = 0,
    Catcher,
    FirstBaseman,
    SecondBaseman,
    ThirdBaseman,
    Shortstop,
    LeftFielder,
    CenterFielder,
    RightFielder,
};
PENNANTIA_ENUM(Fielder, Pitcher, Catcher, FirstBaseman, SecondBaseman, ThirdBaseman, Shortstop,
               LeftFielder, CenterFielder, RightFielder)
inline constexpr int kFielderCount = 9;

/// A base by its order round the diamond; Home is the fourth.
enum class Base : std::int32_t { None = 0, First = 1, Second = 2, Third = 3, Home = 4 };
PENNANTIA_ENUM(Base, First, Second, Third, Home)

enum class Speed : std::int32_t { Slow, Average, Fast };
PENNANTIA_ENUM(Speed, Slow, Average, Fast)

/// How far off his base a runner stands before the pitch.
enum class Lead : std::int32_t {
    Short,  ///< a step or two: he is being held close
    Normal, ///< the usual lead for the base
    Big,    ///< a walking or daring lead, a few steps more
};
PENNANTIA_ENUM(Lead, Short, Normal, Big)

/// When a runner goes.
enum class RunnerStart : std::int32_t {
    OnContact, ///< he breaks when the ball is hit
    WithPitch, ///< a steal or hit-and-run: he breaks with the pitcher's first move
    TagUp,     ///< he goes back to his base, and on for the next once an air ball is caught
    Holds,     ///< he stays on his base
    Delayed,   ///< he breaks once the defence makes its first throw
    Caught,    ///< trapped between his base and the next: a rundown
    LeftEarly, ///< tagged up on an air ball but left before the catch: out on appeal
};
PENNANTIA_ENUM(RunnerStart, OnContact, WithPitch, TagUp, Holds, Delayed, Caught, LeftEarly)

enum class HitKind : std::int32_t {
    GroundBall,
    LineDrive,
    FlyBall,
    PopUp,
    InfieldFly, ///< a pop-up the umpire declares: the batter is out, nobody is forced
    Bunt,
    NotInPlay, ///< a play made on a pitch the batter does not hit (a steal, a pick-off)
};
PENNANTIA_ENUM(HitKind, GroundBall, LineDrive, FlyBall, PopUp, InfieldFly, Bunt, NotInPlay)

enum class HitStrength : std::int32_t { Soft, Routine, Hard };
PENNANTIA_ENUM(HitStrength, Soft, Routine, Hard)

/// Where the infielders play.
enum class Infield : std::int32_t { Normal, DoublePlay, In, Bunt };
PENNANTIA_ENUM(Infield, Normal, DoublePlay, In, Bunt)

enum class InningHalf : std::int32_t { None = -1, Top = 0, Bottom = 1 };
PENNANTIA_ENUM(InningHalf, Top, Bottom)

/// What the player does in one answer option.
enum class Action : std::int32_t {
    Throw,      ///< takes the ball (fields or catches it) and throws to the base
    Tag,        ///< tags the runner (at the base, when given)
    StepOnBase, ///< touches the base with the ball: a force, or doubling off a runner
    Cover,      ///< goes to the base to take a throw, leaving the ball to others
    BackUp,     ///< goes behind the base in line with the throw to it
    CutOff,     ///< lines up as the cut-off man on the throw to the base
    Relay,      ///< goes out toward the outfielder as the relay man for the throw to the base
    Catch,      ///< takes the ball in the air and keeps it
    LetGo,      ///< leaves the ball alone (lets it roll or fall foul, or gives way to `fielder`)
    Hold,       ///< holds the ball; no throw
};
PENNANTIA_ENUM(Action, Throw, Tag, StepOnBase, Cover, BackUp, CutOff, Relay, Catch, LetGo, Hold)

/// A participant of the play by where he started: the batter, or the runner on a base.
enum class Runner : std::int32_t { None = -1, Batter = 0, First = 1, Second = 2, Third = 3 };
PENNANTIA_ENUM(Runner, Batter, First, Second, Third)

/// Where a batted ball is taken.
enum class SpotArea : std::int32_t { Bunt, Infield, Outfield, Foul };
PENNANTIA_ENUM(SpotArea, Bunt, Infield, Outfield, Foul)

/// The named spots of the field.
enum class Spot : std::int32_t {
    None = -1,
    InFrontOfPlate = 0,
    NearPlateThirdSide,
    NearPlateFirstSide,
    InFrontOfMound,
    ThirdBaseLine,
    FirstBaseLine,
    PitchersMound,
    ThirdBase,
    ThirdBaseArea,
    HoleThirdShort,
    ShortstopArea,
    SecondBase,
    SecondBaseArea,
    HoleFirstSecond,
    FirstBaseArea,
    FirstBase,
    ThirdBaseGrass,
    ShortstopGrass,
    SecondBaseGrass,
    FirstBaseGrass,
    ThirdBaseFoul,
    FirstBaseFoul,
    ShallowLeft,
    ShallowCenter,
    ShallowRight,
    LeftField,
    LeftCenter,
    CenterField,
    RightCenter,
    RightField,
    LeftFieldCorner,
    DeepLeftCenter,
    DeepCenter,
    DeepRightCenter,
    RightFieldCorner,
};
PENNANTIA_ENUM(Spot, InFrontOfPlate, NearPlateThirdSide, NearPlateFirstSide, InFrontOfMound,
               ThirdBaseLine, FirstBaseLine, PitchersMound, ThirdBase, ThirdBaseArea,
               HoleThirdShort, ShortstopArea, SecondBase, SecondBaseArea, HoleFirstSecond,
               FirstBaseArea, FirstBase, ThirdBaseGrass, ShortstopGrass, SecondBaseGrass,
               FirstBaseGrass, ThirdBaseFoul, FirstBaseFoul, ShallowLeft, ShallowCenter,
               ShallowRight, LeftField, LeftCenter, CenterField, RightCenter, RightField,
               LeftFieldCorner, DeepLeftCenter, DeepCenter, DeepRightCenter, RightFieldCorner)

/// Where a spot lies: degrees from the third-base line (0) through second base (45) to the
/// first-base line (90), below 0 or above 90 foul ground; feet from home plate.
struct SpotPlace {
    float angle = 45;
    float distance = 60;
    SpotArea area = SpotArea::Infield;
};
/// The place of a spot (Spot::None: the pitcher's mound).
const SpotPlace& PlaceOf(Spot spot);

/// A runner on base when the ball is pitched.
struct PlayRunner {
    Base base = Base::None; ///< where he starts: First, Second or Third
    Speed speed = Speed::Average;
    RunnerStart start = RunnerStart::OnContact;
    /// The base he runs for, beyond `base`; None when he holds.
    Base runsTo = Base::None;
    Lead lead = Lead::Normal;

    void visitFields(engine::FieldVisitor& v);
};

/// The batter once he has hit the ball.
struct PlayBatter {
    Speed speed = Speed::Average;
    /// The base he runs for; None exactly when he does not run (not in play, infield fly).
    /// None when the key is left out, like every optional word.
    Base runsTo = Base::None;
    void visitFields(engine::FieldVisitor& v);
};

/// The batted ball.
struct PlayHit {
    HitKind kind = HitKind::GroundBall;
    /// Where the ball is taken; None when it is not in play.
    Spot location = Spot::None;
    HitStrength strength = HitStrength::Routine;
    /// Who takes the ball (when not in play, who holds it after the pitch).
    Fielder fielder = Fielder::None;
    /// An air ball that lands before anyone can reach it, for a hit: the fielder takes it on
    /// the hop at `location`. Only for line drives, fly balls and pop-ups.
    bool dropsIn = false;
    void visitFields(engine::FieldVisitor& v);
};

/// Game facts, stated only where they decide the answer.
struct PlayGameState {
    std::int32_t inning = 0; ///< 0: not stated
    InningHalf half = InningHalf::None;
    std::int32_t fieldingRuns = -1; ///< -1 with battingRuns: no score stated
    std::int32_t battingRuns = -1;
    void visitFields(engine::FieldVisitor& v);
};

/// What one answer option does on this play: the author's description of the choice, and the
/// author's claim of what comes of it (outsMade, runsScored), which the simulation checks.
struct PlayOutcome {
    Action action = Action::Hold;
    Base base = Base::None;          ///< the base it goes to, where the action takes one
    Fielder fielder = Fielder::None; ///< the other fielder involved
    Runner runner = Runner::None;    ///< the runner it is aimed at
    bool correct = false;
    std::int32_t outsMade = 0;
    std::int32_t runsScored = 0;
    void visitFields(engine::FieldVisitor& v);
};

/// One question's play; `outcomes` holds one entry per option of the category, in order.
struct Play {
    Fielder player = Fielder::None; ///< the fielder the question is asked of
    std::int32_t outs = 0;
    std::vector<PlayRunner> runners;
    PlayBatter batter;
    PlayHit hit;
    Infield infield = Infield::Normal;
    PlayGameState game;
    std::vector<PlayOutcome> outcomes;

    void visitFields(engine::FieldVisitor& v);

    /// The runner who starts on base (First..Third), or nullptr.
    const PlayRunner* RunnerOn(Base base) const;
    /// True when the ball is hit into play.
    bool InPlay() const { return hit.kind != HitKind::NotInPlay; }
    /// True for a ball in the air: a line drive, fly ball, pop-up or infield fly.
    bool AirBall() const;
};

/// The vocabulary word of a value ("Shortstop"), for messages and labels; empty for None.
std::string_view NameOf(Fielder f);
std::string_view NameOf(Base b);
std::string_view NameOf(Runner r);
std::string_view NameOf(Action a);
std::string_view NameOf(Spot s);
std::string_view NameOf(Speed s);
std::string_view NameOf(RunnerStart s);
std::string_view NameOf(HitKind k);
std::string_view NameOf(HitStrength s);
std::string_view NameOf(Infield i);
std::string_view NameOf(InningHalf h);
std::string_view NameOf(SpotArea a);

} // namespace Games::Pennantia::Plays
