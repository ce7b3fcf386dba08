#include "game/plays/play.hpp"

#include <array>

#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia::Plays {

// -- The field spots

namespace {

/// Every spot's place, in the order of Spot. Bases: first (90, 90), second (45, 127), third
/// (0, 90); the front of the rubber (45, 60.5).
constexpr std::array<SpotPlace, 35> kSpotPlaces = {{
    // Near the plate, where bunts and dribblers stop.
    {45, 15, SpotArea::Bunt}, // InFrontOfPlate
    {15, 40, SpotArea::Bunt}, // NearPlateThirdSide
    {75, 40, SpotArea::Bunt}, // NearPlateFirstSide
    {45, 42, SpotArea::Bunt}, // InFrontOfMound
    {1, 60, SpotArea::Bunt},  // ThirdBaseLine
    {89, 60, SpotArea::Bunt}, // FirstBaseLine
    // The infield at normal depth; ThirdBase, SecondBase and FirstBase are a step from the bag.
    {45, 60, SpotArea::Infield},  // PitchersMound
    {2, 88, SpotArea::Infield},   // ThirdBase
    {10, 110, SpotArea::Infield}, // ThirdBaseArea
    {20, 130, SpotArea::Infield}, // HoleThirdShort
    {30, 145, SpotArea::Infield}, // ShortstopArea
    {45, 125, SpotArea::Infield}, // SecondBase
    {62, 145, SpotArea::Infield}, // SecondBaseArea
    {72, 130, SpotArea::Infield}, // HoleFirstSecond
    {82, 105, SpotArea::Infield}, // FirstBaseArea
    {88, 88, SpotArea::Infield},  // FirstBase
    // The infield grass, where infielders playing in take the ball.
    {8, 80, SpotArea::Infield},   // ThirdBaseGrass
    {30, 110, SpotArea::Infield}, // ShortstopGrass
    {62, 110, SpotArea::Infield}, // SecondBaseGrass
    {83, 80, SpotArea::Infield},  // FirstBaseGrass
    // Foul ground beside the bases.
    {-12, 85, SpotArea::Foul}, // ThirdBaseFoul
    {102, 85, SpotArea::Foul}, // FirstBaseFoul
    // The outfield.
    {20, 190, SpotArea::Outfield}, // ShallowLeft
    {45, 200, SpotArea::Outfield}, // ShallowCenter
    {70, 190, SpotArea::Outfield}, // ShallowRight
    {22, 270, SpotArea::Outfield}, // LeftField
    {33, 300, SpotArea::Outfield}, // LeftCenter
    {45, 300, SpotArea::Outfield}, // CenterField
    {57, 300, SpotArea::Outfield}, // RightCenter
    {68, 270, SpotArea::Outfield}, // RightField
    {2, 320, SpotArea::Outfield},  // LeftFieldCorner
    {32, 375, SpotArea::Outfield}, // DeepLeftCenter
    {45, 395, SpotArea::Outfield}, // DeepCenter
    {58, 375, SpotArea::Outfield}, // DeepRightCenter
    {88, 320, SpotArea::Outfield}, // RightFieldCorner
}};
static_assert(kSpotPlaces.size() == static_cast<std::size_t>(Spot::RightFieldCorner) + 1,
              "a place for every spot");

constexpr SpotPlace kMound{45, 60, SpotArea::Infield};

/// An optional word: read when the data holds it, and left out of what is written when it is
/// None, so that a file never spells "no such thing".
template <class E> void optionalWord(engine::FieldVisitor& v, std::string_view name, E& x) {
    if (!v.reading() && x == E::None)
        return;
    engine::field(v, name, x);
}

template <engine::ReflectedEnum E> std::string_view nameOf(E value) {
    return engine::enumTable<E>().nameOf(static_cast<std::int64_t>(value));
}

} // namespace

const SpotPlace& PlaceOf(Spot spot) {
    const auto i = static_cast<std::size_t>(spot);
    return spot == Spot::None || i >= kSpotPlaces.size() ? kMound : kSpotPlaces[i];
}

// -- Fields: the keys of a question's "play" in the bank

void PlayRunner::visitFields(engine::FieldVisitor& v) {
    optionalWord(v, "base", base);
    engine::field(v, "speed", speed);
    engine::field(v, "start", start);
    optionalWord(v, "runsTo", runsTo);
    if (v.reading() || lead != Lead::Normal)
        engine::field(v, "lead", lead);
}

void PlayBatter::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "speed", speed);
    optionalWord(v, "runsTo", runsTo);
}

void PlayHit::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "kind", kind);
    optionalWord(v, "location", location);
    engine::field(v, "strength", strength);
    optionalWord(v, "fielder", fielder);
    if (v.reading() || dropsIn)
        engine::field(v, "dropsIn", dropsIn);
}

void PlayGameState::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "inning", inning);
    optionalWord(v, "half", half);
    engine::field(v, "fieldingRuns", fieldingRuns);
    engine::field(v, "battingRuns", battingRuns);
}

void PlayOutcome::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "action", action);
    optionalWord(v, "base", base);
    optionalWord(v, "fielder", fielder);
    optionalWord(v, "runner", runner);
    engine::field(v, "correct", correct);
    engine::field(v, "outsMade", outsMade);
    engine::field(v, "runsScored", runsScored);
}

void Play::visitFields(engine::FieldVisitor& v) {
    optionalWord(v, "player", player);
    engine::field(v, "outs", outs);
    engine::field(v, "runners", runners);
    engine::field(v, "batter", batter);
    engine::field(v, "hit", hit);
    engine::field(v, "infield", infield);
    engine::field(v, "game", game);
    engine::field(v, "outcomes", outcomes);
}

// -- Questions about the play

const PlayRunner* Play::RunnerOn(Base base) const {
    if (base == Base::None)
        return nullptr;
    for (const auto& r : runners)
        if (r.base == base)
            return &r;
    return nullptr;
}

bool Play::AirBall() const {
    if (hit.dropsIn)
        return false;
    switch (hit.kind) {
    case HitKind::LineDrive:
    case HitKind::FlyBall:
    case HitKind::PopUp:
    case HitKind::InfieldFly:
        return true;
    case HitKind::GroundBall:
    case HitKind::Bunt:
    case HitKind::NotInPlay:
        break;
    }
    return false;
}

// -- Words

std::string_view NameOf(Fielder f) {
    return nameOf(f);
}
std::string_view NameOf(Base b) {
    return nameOf(b);
}
std::string_view NameOf(Runner r) {
    return nameOf(r);
}
std::string_view NameOf(Action a) {
    return nameOf(a);
}
std::string_view NameOf(Spot s) {
    return nameOf(s);
}
std::string_view NameOf(Speed s) {
    return nameOf(s);
}
std::string_view NameOf(RunnerStart s) {
    return nameOf(s);
}
std::string_view NameOf(HitKind k) {
    return nameOf(k);
}
std::string_view NameOf(HitStrength s) {
    return nameOf(s);
}
std::string_view NameOf(Infield i) {
    return nameOf(i);
}
std::string_view NameOf(InningHalf h) {
    return nameOf(h);
}
std::string_view NameOf(SpotArea a) {
    return nameOf(a);
}

} // namespace Games::Pennantia::Plays
