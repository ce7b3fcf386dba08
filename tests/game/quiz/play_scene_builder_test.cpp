// The scenes generated from plays: each one plays its introduction and every answer to an
// end, the ball flies, and each answer closes on result marks that agree with its outcome's
// outs and runs, with every runner put out at a bag standing at it. Checked on a table of
// small plays and on every question of the shipped bank.
#include "game/quiz/play_scene_builder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "engine/data/json.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/plays/play_reader.hpp"
#include "game/quiz/play_rules.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/quiz/result_mark.hpp"
#include "game/register_game_types.hpp"
#include "quiz_test_support.hpp"
#include "support/test_runtime.hpp"

namespace {

using namespace Games::Pennantia;
using Plays::PlayOutcome;

// A timeline that has not called back within this many frames counts as never ending, so a stuck
// scene fails its test instead of looping for good.
constexpr int kFrameBudget = 1500; // 30 s at 0.02 s a frame

/// What one timeline showed.
struct Watched {
    // Frames are counted from 1, so a value above 0 is proof that the callback came.
    int frames = -1; ///< frames until its completion callback; -1 when it never came
    bool ballFlew = false;
    // A word that was not shown has no entry at all, which is why readers ask count() before at().
    std::map<std::string, int> marks; ///< the result marks shown at its end, by word
};

class GeneratedScene : public ::testing::Test {
protected:
    // The component types must be registered before a template is built or copied, since a
    // generated scene is put together from them.
    void SetUp() override { Games::RegisterGameTypes(); }

    /// Plays the introduction, then (when answer >= 0) that answer, on a fresh copy; atEnd sees
    /// the scene as it stands at the end.
    Watched Play(const engine::Template& t, int answer,
                 const std::function<void(engine::Object&)>& atEnd = {}) {
        // Each call works on its own copy, so whatever an earlier answer moved, enabled or marked
        // cannot leak into the next one.
        engine::Object& scene = engine::instantiate(t, engine::Vec3{});
        auto* player = scene.getComponent<QuestionVisualPlayer>();
        auto* ball = scene.find("Ball")->getComponent<engine::SpriteRenderer>();
        // The callbacks hold the flag by shared ownership, so a callback that the scene still
        // keeps after this function returns does not point at a dead local.
        auto done = std::make_shared<bool>(false);
        Watched w;
        // Steps first and looks afterwards, so the earliest possible result is 1. If the budget
        // runs out, w.frames is left at -1.
        auto run = [&] {
            for (int f = 1; f <= kFrameBudget; ++f) {
                rt.step();
                // Once seen, the flight stays recorded: the ball's sprite need only be enabled
                // after one of the frames, not at the end.
                w.ballFlew = w.ballFlew || ball->enabled();
                if (*done) {
                    w.frames = f;
                    return;
                }
            }
        };
        player->ShowInitialVisualTimeline([done] { *done = true; });
        run();
        // An introduction that never ended leaves frames at -1 and the answer is not tried, so the
        // caller reports the answer as never ending too.
        if (answer >= 0 && w.frames > 0) {
            *done = false;
            // Clears what the introduction left. Without this, an answer that hangs would return
            // the introduction's frame count, and one without a ball would inherit its flight.
            w = {};
            player->ShowAnswerVisualTimeline(answer, [done] { *done = true; });
            run();
        }
        // Read after the last frame, from the copy as it then stands. Marks with the same word add
        // up, so two outs give OUT the count 2.
        for (auto* mark : scene.getComponentsInChildren<ResultMark>(false))
            ++w.marks[mark->label->text];
        // Must come before the destroy below, because the check reads the positions of objects in
        // this copy.
        if (atEnd)
            atEnd(scene);
        // Destruction is carried out by a later frame, so one more step lets the copy leave before
        // the next one is made.
        scene.destroy();
        rt.step();
        return w;
    }

    /// A runner put out at a bag ends at it (the out is made there), unless he is out on the
    /// appeal of the base he left early, wherever he stands.
    static void CheckOutsAtTheirBags(engine::Object& scene, const Plays::Play& play,
                                     const PlayRules::Resolution& res, const std::string& where) {
        // Indexed by out.who: 0 is the batter, 1 to 3 the runner who began on that base.
        static const char* runners[] = {"Runners/Batter", "Runners/First", "Runners/Second",
                                        "Runners/Third"};
        // Indexed by out.base, 1 to 4. Entry 0 only keeps the numbering straight and is not looked
        // up, since outs without a base are skipped first.
        static const char* bags[] = {"", "FirstBase", "SecondBase", "ThirdBase", "HomePlate"};
        const auto at = [&](const char* path) {
            const engine::Vec3 p = scene.find(path)->transform().position();
            return engine::Vec2{p.x, p.y}; // on the field's plane: figures stand at other depths
        };
        // The distance from first to second gives the scene's own scale, so the tolerance below
        // holds whatever units the field is drawn in. With bases 4 units apart, a runner must end
        // less than 1 unit from the bag.
        const float basePath = (at("SecondBase") - at("FirstBase")).length();
        for (const auto& out : res.outs) {
            // An out made by the catch, or one with no base, has no bag at which the runner should
            // be standing.
            if (out.base <= 0 || out.onCatch)
                continue;
            // Only who 1 to 3 names a base runner. For the batter r stays null, so the exemption
            // below cannot apply to him.
            const auto* r = out.who > 0 ? PlayRules::RunnerAt(play, out.who) : nullptr;
            // The appeal is recognised by the out being made at the runner's own starting base. A
            // runner from second who left early is skipped when out at 2, but still checked when
            // out at 3.
            if (r && r->start == Plays::RunnerStart::LeftEarly && out.base == out.who)
                continue;
            const float off = (at(runners[out.who]) - at(bags[out.base])).length();
            EXPECT_LT(off, basePath * 0.25f)
                << where << ": " << runners[out.who] << " is out at " << bags[out.base]
                << " but ends " << off / basePath << " of a base path from it";
        }
    }

    /// Every answer of play ends, its ball flies, its marks agree with the outcome, and each
    /// runner put out at a bag ends at it.
    void CheckAgreement(const Plays::Play& play, const std::string& name) {
        // The template is built once and copied for each answer, so all answers are judged against
        // the same generated scene.
        auto t = PlaySceneBuilder::Build(play, "plays/test/" + name);
        // The answer -1 plays the introduction alone. Its frames and ball flight are checked here
        // because Play drops them when it goes on to an answer.
        const Watched intro = Play(*t, -1);
        EXPECT_GT(intro.frames, 0) << name << ": the introduction never ends";
        EXPECT_TRUE(intro.ballFlew) << name << ": no pitch in the introduction";
        for (std::size_t i = 0; i < play.outcomes.size(); ++i) {
            const PlayOutcome& o = play.outcomes[i];
            const std::string where = name + " answer " + std::to_string(i) + " (" +
                                      std::string(NameOf(o.action)) + " " +
                                      std::string(NameOf(o.base)) + ")";
            // The outcome is resolved again from the rules and compared with where the figures
            // really stand, so scene and rules have to agree on who is out and where.
            const Watched w = Play(*t, static_cast<int>(i), [&](engine::Object& scene) {
                CheckOutsAtTheirBags(scene, play, PlayRules::Resolve(play, o), where);
            });
            // A fatal assertion leaves only this helper: the remaining answers of this play are
            // skipped, while the caller carries on with its next play.
            ASSERT_GT(w.frames, 0) << where << ": never ends";
            // at() throws for a word that is not in the map, hence the count() test. An outcome
            // without outs expects 0 marks, not a missing check.
            EXPECT_EQ(w.marks.count("OUT") ? w.marks.at("OUT") : 0, o.outsMade) << where;
            EXPECT_EQ(w.marks.count("RUN SCORES") ? w.marks.at("RUN SCORES") : 0, o.runsScored)
                << where;
            // Compared both ways: two outs must show the mark, and one, none or three must not.
            EXPECT_EQ(w.marks.count("DOUBLE PLAY") > 0, o.outsMade == 2) << where;
            // Even an answer that makes no out and lets no run in has to tell the player
            // something.
            EXPECT_FALSE(w.marks.empty()) << where << ": no result is shown";
        }
    }

    testing_support::TestRuntime rt;
    // The shipped content folder, under which the last test finds the question bank.
    quiz_test::ContentFolder folder{PENNANTIA_CONTENT_DIR};
};

/// A play read as the bank reads it; a fixture that breaks a rule fails the test.
Plays::Play Read(const std::string& json) {
    // The failures are not fatal, so every problem in the fixture is listed, each with the JSON it
    // came from, and the play is still returned.
    const Plays::PlayReading r = Plays::ReadPlay(json);
    for (const auto& p : r.problems)
        ADD_FAILURE() << p.field << ": " << p.message << "\n" << json;
    return r.play;
}

TEST_F(GeneratedScene, EveryAnswerEndsOnMarksThatAgreeWithItsOutcome) {
    // The key becomes part of the template's path and of the failure messages. As an example of
    // what is checked, answer 1 of sacrifice_fly makes one out and one run, so it must close on
    // one OUT, one RUN SCORES and no DOUBLE PLAY.
    const std::map<std::string, std::string> plays = {
        {"double_play", R"({"player": "Shortstop", "outs": 0,
            "runners": [{"base": "First", "start": "OnContact", "runsTo": "Second"}],
            "batter": {"runsTo": "First"},
            "hit": {"kind": "GroundBall", "location": "ShortstopArea", "fielder": "Shortstop"},
            "infield": "DoublePlay",
            "outcomes": [
              {"action": "Throw", "base": "Second", "fielder": "SecondBaseman", "correct": true, "outsMade": 2},
              {"action": "Throw", "base": "First", "fielder": "FirstBaseman", "outsMade": 1},
              {"action": "Cover", "base": "Second"},
              {"action": "Hold"}]})"},
        {"sacrifice_fly", R"({"player": "CenterFielder", "outs": 1,
            "runners": [{"base": "Third", "start": "TagUp", "runsTo": "Home", "speed": "Fast"}],
            "batter": {"runsTo": "First"},
            "hit": {"kind": "FlyBall", "location": "CenterField", "fielder": "CenterFielder"},
            "outcomes": [
              {"action": "Throw", "base": "Home", "fielder": "Catcher", "correct": true, "outsMade": 2},
              {"action": "Throw", "base": "Second", "fielder": "Shortstop", "outsMade": 1, "runsScored": 1},
              {"action": "Hold", "outsMade": 1, "runsScored": 1}]})"},
        {"relay_and_cut_off", R"({"player": "Shortstop", "outs": 0,
            "runners": [{"base": "First", "start": "OnContact", "runsTo": "Home"}],
            "batter": {"runsTo": "Second"},
            "hit": {"kind": "LineDrive", "location": "LeftCenter", "fielder": "LeftFielder"},
            "outcomes": [
              {"action": "Relay", "base": "Home", "fielder": "LeftFielder", "correct": true, "outsMade": 1},
              {"action": "CutOff", "base": "Home", "outsMade": 0, "runsScored": 1},
              {"action": "BackUp", "base": "Second", "runsScored": 1}]})"},
        {"steal_tag", R"({"player": "Shortstop", "outs": 1,
            "runners": [{"base": "First", "start": "WithPitch", "runsTo": "Second"}],
            "hit": {"kind": "NotInPlay", "fielder": "Catcher"},
            "outcomes": [
              {"action": "Tag", "base": "Second", "runner": "First", "correct": true, "outsMade": 1},
              {"action": "StepOnBase", "base": "Second"}]})"},
        {"foul_bunt", R"({"player": "ThirdBaseman", "outs": 0,
            "batter": {"speed": "Fast", "runsTo": "First"},
            "hit": {"kind": "Bunt", "location": "ThirdBaseLine", "strength": "Soft", "fielder": "ThirdBaseman"},
            "outcomes": [
              {"action": "LetGo", "correct": true},
              {"action": "Throw", "base": "First", "fielder": "FirstBaseman"}]})"},
        {"infield_fly_and_teammate", R"({"player": "SecondBaseman", "outs": 0,
            "runners": [{"base": "First", "start": "Holds"}, {"base": "Second", "start": "Holds"}],
            "hit": {"kind": "InfieldFly", "location": "SecondBaseGrass", "fielder": "SecondBaseman"},
            "outcomes": [
              {"action": "Catch", "correct": true},
              {"action": "LetGo", "fielder": "Shortstop"}]})"},
        {"beaten_by_far_to_second", R"({"player": "Shortstop", "outs": 1,
            "batter": {"runsTo": "Second"},
            "hit": {"kind": "GroundBall", "location": "RightField", "fielder": "RightFielder"},
            "outcomes": [
              {"action": "Cover", "base": "Second", "correct": true, "outsMade": 1},
              {"action": "Cover", "base": "Third"}]})"},
        {"run_scores_on_the_grounder", R"({"player": "SecondBaseman", "outs": 0,
            "runners": [{"base": "Third", "start": "OnContact", "runsTo": "Home"},
                        {"base": "First", "start": "Delayed", "runsTo": "Second"}],
            "batter": {"runsTo": "First"},
            "hit": {"kind": "GroundBall", "location": "SecondBaseArea", "fielder": "SecondBaseman"},
            "outcomes": [
              {"action": "Throw", "base": "First", "fielder": "FirstBaseman", "correct": true, "outsMade": 1, "runsScored": 1},
              {"action": "Throw", "base": "Home", "fielder": "Catcher", "outsMade": 1},
              {"action": "Tag", "runner": "First", "outsMade": 1, "runsScored": 1}]})"},
    };
    for (const auto& [name, json] : plays)
        CheckAgreement(Read(json), name);
}

TEST_F(GeneratedScene, AFoulBallLeftAloneSaysSo) {
    const auto play = Read(R"({"player": "ThirdBaseman", "outs": 0,
        "batter": {"runsTo": "First"},
        "hit": {"kind": "PopUp", "location": "ThirdBaseFoul", "fielder": "ThirdBaseman"},
        "outcomes": [{"action": "LetGo", "correct": true}, {"action": "Catch", "outsMade": 1}]})");
    auto t = PlaySceneBuilder::Build(play, "plays/test/foul");
    // count() on a map is 0 or 1, so this asks whether the words appear, not how many marks carry
    // them. The caught foul is an out and must not be called a foul ball as well.
    EXPECT_EQ(Play(*t, 0).marks.count("FOUL BALL"), 1u);
    EXPECT_EQ(Play(*t, 1).marks.count("FOUL BALL"), 0u);
}

TEST_F(GeneratedScene, TheIntroductionStopsJustBeforeTheFielderHasTheBall) {
    // The decision is the player's: the batted ball is still on its way when the introduction
    // stops, and every answer scene starts with its last leg (into his glove, or past him).
    const auto play = Read(R"({"player": "Shortstop", "outs": 0,
        "batter": {"runsTo": "First"},
        "hit": {"kind": "GroundBall", "location": "HoleThirdShort", "fielder": "Shortstop"},
        "outcomes": [{"action": "Throw", "base": "First", "fielder": "FirstBaseman",
                      "correct": true, "outsMade": 1},
                     {"action": "Cover", "base": "Second"}]})");
    // Must stay in scope to the end of the test, because player and intro refer into the template
    // it owns.
    auto t = PlaySceneBuilder::Build(play, "plays/test/decision");
    // Nothing is played here: the timelines are read as data straight from the template's root.
    auto* player = t->root().getComponent<QuestionVisualPlayer>();
    const auto& intro = player->initialPlayableDirector->timeline.get();
    // Ends up as the end of the last flight in the event list: its start plus its first argument,
    // the travel time. A flight set at 1.2 for 0.5 would end at 1.7. Later entries overwrite
    // earlier ones, so the events are taken to be in time order.
    float lastFlightEnd = 0;
    for (const auto& e : intro.events)
        if (e.operation == "SetMoveTime")
            lastFlightEnd = e.time + e.arguments.at(0).number;
    // The tolerance is one frame of 0.02 s.
    EXPECT_NEAR(lastFlightEnd, intro.duration, 0.02) << "the intro ends as the ball's flight does";
    for (const auto& answer : player->optionsPlayableDirector) {
        const auto& tl = answer->timeline.get();
        // The ball must be moved by an event at exactly time 0. One placed even a frame later
        // would leave the ball hanging at the cut from introduction to answer.
        bool legAtStart = false;
        for (const auto& e : tl.events)
            legAtStart = legAtStart || (e.operation == "MoveBall" && e.time == 0);
        EXPECT_TRUE(legAtStart) << answer->timeline.path();
    }
}

TEST_F(GeneratedScene, APlayWithoutOutcomesIsRefused) {
    // A default-made play has no outcomes, hence no answers to draw. The refusal is an exception,
    // not an empty scene.
    EXPECT_THROW(PlaySceneBuilder::Build(Plays::Play{}, "plays/test/empty"), std::invalid_argument);
}

TEST_F(GeneratedScene, EveryQuestionOfTheShippedBankPlaysOutItsOutcomes) {
    auto reading =
        Data::ReadQuestionsData(std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json");
    // The message is built only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(reading.problems.empty()) << reading.problems.front().Text("questions.json");
    // A reference into reading, which therefore has to outlive all the work below.
    Data::QuestionsData& bank = *reading.bank;
    for (auto& entry : bank.categoriesQuestionData)
        for (auto& q : entry.questions)
            q.visualPlayerPrefab.reset(); // draw every play, whatever the bank names
    // Has to follow the resets above, so that the scenes found below are the generated ones.
    bank.GenerateQuestionScenes();
    int checked = 0;
    for (const auto& entry : bank.categoriesQuestionData)
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const auto& q = entry.questions[p];
            // The bank's own scene is only checked for being there. CheckAgreement builds another
            // from the same play and runs that one.
            ASSERT_TRUE(q.visualPlayerPrefab) << q.questionText;
            CheckAgreement(q.play,
                           QuizCategoryName(entry.categoryType) + "_" + std::to_string(p + 1));
            ++checked;
        }
    // Keeps an empty bank from passing without a single check.
    EXPECT_GT(checked, 0);
}

} // namespace
