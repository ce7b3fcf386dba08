// The play vocabulary as data: its field spots, its words, and the play record's JSON, where
// an optional word that does not apply is left out.
#include "game/plays/play.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/data/json.hpp"

namespace {

using namespace Games::Pennantia::Plays;

// Filled in directly, without JSON, so these tests do not lean on the reader they are checking.
// The braces follow the order of the fields, and the game is left at its defaults.
Play DoublePlayBall() {
    Play play;
    play.player = Fielder::Shortstop;
    play.outs = 1;
    play.runners = {{Base::First, Speed::Average, RunnerStart::OnContact, Base::Second}};
    play.batter = {Speed::Average, Base::First};
    play.hit = {HitKind::GroundBall, Spot::ShortstopArea, HitStrength::Routine, Fielder::Shortstop};
    play.infield = Infield::DoublePlay;
    play.outcomes = {
        {Action::Throw, Base::First, Fielder::FirstBaseman, Runner::None, false, 1, 0},
        {Action::Throw, Base::Second, Fielder::SecondBaseman, Runner::None, true, 2, 0},
        {Action::Tag, Base::None, Fielder::None, Runner::First, false, 0, 0},
    };
    return play;
}

// Writes a play, looks at the text itself, then reads it back and writes it again.
TEST(Play, RoundTripsThroughJsonLeavingOptionalWordsOut) {
    Play play = DoublePlayBall();
    // A runner who holds has no runsTo, which gives the text a second kind of record with a word
    // to leave out.
    play.runners.push_back({Base::Third, Speed::Fast, RunnerStart::Holds, Base::None});
    // Sets all four values of the game, none of them negative, so a -1 in the text could not come
    // from the score.
    play.game = {9, InningHalf::Bottom, 3, 3};
    const std::string text = engine::writeJson(play);
    // A word that does not apply is not written at all: no "" and no number stands for it.
    EXPECT_NE(text.find(R"({"base":"Third","speed":"Fast","start":"Holds"})"), std::string::npos)
        << text;
    EXPECT_NE(text.find(R"({"action":"Tag","runner":"First","correct":false,"outsMade":0,)"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find(":-1"), std::string::npos) << text;
    EXPECT_EQ(text.find("\"\""), std::string::npos) << text;

    Play back;
    std::vector<engine::JsonProblem> problems;
    // The problems are collected in the list, so a failure can name the place that went wrong.
    engine::readJson(text, back, {.problems = &problems});
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().place << ": " << problems.front().message;
    // Comparing the two texts covers every field that is written. What is left out would not show
    // there, so the None values are looked at separately below.
    EXPECT_EQ(engine::writeJson(back), text);
    EXPECT_EQ(back.runners.at(1).runsTo, Base::None);
    EXPECT_EQ(back.outcomes.at(2).base, Base::None);
    EXPECT_EQ(back.game.half, InningHalf::Bottom);
}

// Reads into a new play from a text with few keys: what the text does not mention must be None
// afterwards.
TEST(Play, AWordLeftOutIsNone) {
    Play play;
    engine::readJson(R"({"batter": {"speed": "Slow"}, "hit": {"kind": "NotInPlay"}})", play);
    EXPECT_EQ(play.player, Fielder::None);
    EXPECT_EQ(play.batter.runsTo, Base::None) << "a batter who does not run leaves runsTo out";
    EXPECT_EQ(play.hit.location, Spot::None);
    EXPECT_EQ(play.hit.fielder, Fielder::None);
    EXPECT_EQ(play.game.half, InningHalf::None);
}

TEST(Play, FieldSpotsLieWhereTheirAreaSays) {
    const auto& spots = engine::enumTable<Spot>().members;
    // Pins the number of spots, so adding or removing one fails here until the count is changed
    // too.
    ASSERT_EQ(spots.size(), 35u);
    for (const auto& member : spots) {
        const auto spot = static_cast<Spot>(member.value);
        // Fair ground runs from angle 0 to 90, both ends included: 88 for RightFieldCorner is
        // fair, -12 for ThirdBaseFoul is foul. The test works both ways, so a fair area with a
        // foul angle fails as well.
        const SpotPlace& p = PlaceOf(spot);
        SCOPED_TRACE(std::string(member.name));
        EXPECT_EQ(NameOf(spot), member.name);
        // Foul spots lie outside the lines, fair spots inside them; bunts stop near the plate,
        // the outfield begins past the infield dirt.
        EXPECT_EQ(p.area == SpotArea::Foul, p.angle < 0 || p.angle > 90);
        // Bunt and infield spots meet at 60, while no infield or outfield spot may lie between 150
        // and 190. Foul spots are not held to a distance.
        if (p.area == SpotArea::Bunt) {
            EXPECT_LE(p.distance, 60);
        } else if (p.area == SpotArea::Outfield) {
            EXPECT_GE(p.distance, 190);
        } else if (p.area == SpotArea::Infield) {
            EXPECT_TRUE(p.distance >= 60 && p.distance <= 150);
        }
    }
    // A few fixed points authors rely on.
    EXPECT_EQ(PlaceOf(Spot::InFrontOfPlate).distance, 15);
    EXPECT_EQ(PlaceOf(Spot::ThirdBaseFoul).angle, -12);
    EXPECT_EQ(PlaceOf(Spot::DeepCenter).distance, 395);
    EXPECT_EQ(PlaceOf(Spot::RightFieldCorner).angle, 88);
    EXPECT_EQ(PlaceOf(Spot::None).area, SpotArea::Infield) << "no spot: the pitcher's mound";
}

TEST(Play, RunnersAndAirBalls) {
    Play play = DoublePlayBall();
    // ASSERT and not EXPECT, because the next line follows the pointer. RunnerOn gives null for a
    // base where nobody starts, and for None.
    ASSERT_NE(play.RunnerOn(Base::First), nullptr);
    EXPECT_EQ(play.RunnerOn(Base::First)->runsTo, Base::Second);
    EXPECT_EQ(play.RunnerOn(Base::Second), nullptr);
    EXPECT_EQ(play.RunnerOn(Base::None), nullptr);
    for (auto [kind, air] : {std::pair{HitKind::GroundBall, false},
                             {HitKind::LineDrive, true},
                             {HitKind::FlyBall, true},
                             {HitKind::PopUp, true},
                             {HitKind::InfieldFly, true},
                             {HitKind::Bunt, false},
                             {HitKind::NotInPlay, false}}) {
        // Only the kind changes from turn to turn. Ground balls and bunts show that a ball can be
        // in play without being an air ball.
        play.hit.kind = kind;
        EXPECT_EQ(play.AirBall(), air) << NameOf(kind);
        EXPECT_EQ(play.InPlay(), kind != HitKind::NotInPlay) << NameOf(kind);
    }
    EXPECT_EQ(NameOf(Fielder::None), "");
    EXPECT_EQ(NameOf(Runner::Batter), "Batter");
}

} // namespace
