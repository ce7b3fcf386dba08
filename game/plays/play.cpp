#include "game/plays/play.hpp"

#include <array>

#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia::Plays {

const SpotPlace& PlaceOf(Spot spot) {
    // Bases: first at (90, 90), second at (45, 127), third at (0, 90); the rubber at (45, 60.5).
    static const std::array<SpotPlace, 35> places = {{
        {45, 15, SpotArea::Bunt},      {15, 40, SpotArea::Bunt},       {75, 40, SpotArea::Bunt},
        {45, 42, SpotArea::Bunt},      {1, 60, SpotArea::Bunt},        {89, 60, SpotArea::Bunt},
        {45, 60, SpotArea::Infield},   {2, 88, SpotArea::Infield},     {10, 110, SpotArea::Infield},
        {20, 130, SpotArea::Infield},  {30, 145, SpotArea::Infield},   {45, 125, SpotArea::Infield},
        {62, 145, SpotArea::Infield},  {72, 130, SpotArea::Infield},   {82, 105, SpotArea::Infield},
        {88, 88, SpotArea::Infield},   {8, 80, SpotArea::Infield},     {30, 110, SpotArea::Infield},
        {62, 110, SpotArea::Infield},  {83, 80, SpotArea::Infield},    {-12, 85, SpotArea::Foul},
        {102, 85, SpotArea::Foul},     {20, 190, SpotArea::Outfield},  {45, 200, SpotArea::Outfield},
        {70, 190, SpotArea::Outfield}, {22, 270, SpotArea::Outfield},  {33, 300, SpotArea::Outfield},
        {45, 300, SpotArea::Outfield}, {57, 300, SpotArea::Outfield},  {68, 270, SpotArea::Outfield},
        {2, 320, SpotArea::Outfield},  {32, 375, SpotArea::Outfield},  {45, 395, SpotArea::Outfield},
        {58, 375, SpotArea::Outfield}, {88, 320, SpotArea::Outfield},
    }};
    const auto i = static_cast<std::size_t>(spot);
    return spot == Spot::None || i >= places.size() ? places[6] : places[i];
}

const PlayRunner* Play::RunnerOn(Base base) const {
    for (const PlayRunner& r : runners)
        if (r.base == base)
            return &r;
    return nullptr;
}

bool Play::AirBall() const {
    if (hit.dropsIn)
        return false;
    return hit.kind == HitKind::LineDrive || hit.kind == HitKind::FlyBall ||
           hit.kind == HitKind::PopUp || hit.kind == HitKind::InfieldFly;
}

namespace {
template <class E> std::string_view Name(E e) {
    return engine::enumTable<E>().nameOf(static_cast<std::int64_t>(e));
}
} // namespace
std::string_view NameOf(Fielder f) {
    return Name(f);
}
std::string_view NameOf(Base b) {
    return Name(b);
}
std::string_view NameOf(Runner r) {
    return Name(r);
}
std::string_view NameOf(Action a) {
    return Name(a);
}
std::string_view NameOf(Spot s) {
    return Name(s);
}

void PlayRunner::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "base", base);
    engine::field(v, "speed", speed);
    engine::field(v, "start", start);
    engine::field(v, "runsTo", runsTo);
    engine::field(v, "lead", lead);
}
void PlayBatter::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "speed", speed);
    engine::field(v, "runsTo", runsTo);
}
void PlayHit::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "kind", kind);
    engine::field(v, "location", location);
    engine::field(v, "strength", strength);
    engine::field(v, "fielder", fielder);
    engine::field(v, "dropsIn", dropsIn);
}
void PlayGameState::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "inning", inning);
    engine::field(v, "half", half);
    engine::field(v, "fieldingRuns", fieldingRuns);
    engine::field(v, "battingRuns", battingRuns);
}
void PlayOutcome::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "action", action);
    engine::field(v, "base", base);
    engine::field(v, "fielder", fielder);
    engine::field(v, "runner", runner);
    engine::field(v, "correct", correct);
    engine::field(v, "outsMade", outsMade);
    engine::field(v, "runsScored", runsScored);
}
void Play::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "player", player);
    engine::field(v, "outs", outs);
    engine::field(v, "runners", runners);
    engine::field(v, "batter", batter);
    engine::field(v, "hit", hit);
    engine::field(v, "infield", infield);
    engine::field(v, "game", game);
    engine::field(v, "outcomes", outcomes);
}

} // namespace Games::Pennantia::Plays
