// What the drawn play promises a player, checked on the scenes of known plays (a double play,
// a fly ball with a tag-up, a bunt rolling foul, a pick-off) as they play frame by frame: the
// ball above its shadow, figures apart, marks clear of the figures and at the place of the
// out, the view on the action, every timeline ending, answers starting from the decision.
#include "game/plays/scene_emitter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/playable_director.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/plays/field_geometry.hpp"
#include "game/plays/play_reader.hpp"
#include "game/plays/result_mark.hpp"
#include "game/plays/scene_layout.hpp"
#include "game/plays/scene_warp.hpp"
#include "game/plays/simulation.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/register_game_types.hpp"
#include "support/test_runtime.hpp"
#include "tools/playrender/sample_plays.hpp"

namespace {

using namespace Games::Pennantia;
using namespace Games::Pennantia::Plays;
using engine::Vec2;

constexpr int kFrameBudget = 1500; // 30 s at 0.02 s a frame
constexpr const char* kFigures[] = {
    "Fielders/Pitcher",       "Fielders/Catcher",       "Fielders/FirstBaseman",
    "Fielders/SecondBaseman", "Fielders/ThirdBaseman",  "Fielders/Shortstop",
    "Fielders/LeftFielder",   "Fielders/CenterFielder", "Fielders/RightFielder",
    "Runners/Batter",         "Runners/First",          "Runners/Second",
    "Runners/Third"};

/// The words that name a kind of ball, the only mark an introduction may show.
bool IsHitWord(const std::string& word) {
    return word == "GROUND BALL" || word == "LINE DRIVE" || word == "FLY BALL" ||
           word == "POP-UP" || word == "BUNT";
}

/// Screen pixels of the play area (1080-wide reference) per world unit.
float PixelsPerUnit() {
    return 1 / FieldGeometry::kUnitsPerPixel;
}
Vec2 Screen(const engine::Object& o) {
    const engine::Vec3 p = o.transform().position();
    return Vec2{p.x, p.y} * PixelsPerUnit();
}

/// One frame as the player sees it, in screen pixels.
struct Frame {
    int scene = 0; ///< -1 the introduction, else the answer
    float time = 0;
    std::map<std::string, Vec2> figures; ///< active figures' feet
    std::map<std::string, float> alpha;  ///< and how opaque each is drawn
    bool ballFlying = false;
    Vec2 ball, shadow;
    bool shadowShown = false;
    struct Mark {
        std::string text;
        Vec2 centre;
        float width = 0, height = 0;
    };
    std::vector<Mark> marks;
    int rings = 0, stars = 0;
};

class DrawnPlay : public ::testing::Test {
protected:
    void SetUp() override {
        Games::RegisterGameTypes();
        samples_ = Samples::All();
    }

    const Samples::SamplePlay& Sample(const std::string& name) {
        for (const auto& s : samples_)
            if (s.name == name)
                return s;
        throw std::invalid_argument(name);
    }

    /// Plays the introduction and then each answer in turn on one copy of the scene (as the
    /// quiz does after a wrong answer), handing every frame to see. Returns the frames each
    /// timeline took to report its end (-1: it never did).
    std::vector<int> Watch(const Samples::SamplePlay& s,
                           const std::function<void(const Frame&)>& see) {
        auto scene = SceneEmitter::Emit(s.play, s.simulated, "plays/test/" + s.name);
        engine::Object& copy = engine::instantiate(*scene, engine::Vec3{});
        auto* player = copy.getComponent<QuestionVisualPlayer>();
        engine::Object& stage = *copy.find("Stage");
        auto* ball = stage.find("Ball")->getComponent<engine::SpriteRenderer>();
        std::vector<int> ends;
        for (int scenes = -1; scenes < static_cast<int>(s.simulated.answers.size()); ++scenes) {
            auto done = std::make_shared<bool>(false);
            if (scenes < 0)
                player->ShowInitialVisualTimeline([done] { *done = true; });
            else
                player->ShowAnswerVisualTimeline(scenes, [done] { *done = true; });
            int frames = -1;
            for (int f = 0; f < kFrameBudget; ++f) {
                Frame frame;
                frame.scene = scenes;
                frame.time = static_cast<float>(f) * 0.02f;
                for (const char* name : kFigures)
                    if (engine::Object* o = stage.find(name); o && o->activeInHierarchy()) {
                        frame.figures[name] = Screen(*o);
                        frame.alpha[name] = o->getComponent<engine::SpriteRenderer>()->color.a;
                    }
                frame.ballFlying = ball->enabled();
                frame.ball = Screen(ball->object());
                engine::Object& shadow = *stage.find("BallShadow");
                frame.shadowShown = shadow.activeInHierarchy();
                frame.shadow = Screen(shadow);
                for (auto* m : copy.getComponentsInChildren<ResultMark>(false)) {
                    const float zoom = stage.transform().localScale.x;
                    const float scale = m->object().transform().localScale.x * zoom;
                    frame.marks.push_back({m->label->text, Screen(m->object()),
                                           (m->BadgeWidth(m->label->text) + m->body->size.y) *
                                               scale * PixelsPerUnit(),
                                           m->body->size.y * scale * PixelsPerUnit()});
                }
                for (int r = 0; r < 3; ++r) {
                    frame.rings += stage.find("Rings/Ring" + std::to_string(r))->activeSelf();
                    frame.stars += stage.find("Stars/Star" + std::to_string(r))->activeSelf();
                }
                see(frame);
                if (*done) {
                    frames = f;
                    break;
                }
                rt.step();
            }
            ends.push_back(frames);
        }
        copy.destroy();
        rt.step();
        return ends;
    }

    testing_support::TestRuntime rt;
    std::vector<Samples::SamplePlay> samples_;
};

TEST_F(DrawnPlay, EveryTimelineEndsAndAnAnswerScenesRunsNoLongerThanAQuizCanWait) {
    for (const auto& s : Samples::All()) {
        const auto ends = Watch(s, [](const Frame&) {});
        ASSERT_EQ(ends.size(), s.simulated.answers.size() + 1);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            EXPECT_GT(ends[i], 0) << s.name << " scene " << i << " never ends";
            EXPECT_LT(ends[i] * 0.02f, TimeWarp::kLongestScene + SceneEmitter::kHoldAtEnd + 1)
                << s.name << " scene " << i;
        }
    }
}

TEST_F(DrawnPlay, TheBallFliesAboveItsShadowHigherTheHigherItIs) {
    for (const auto& s : Samples::All()) {
        float highest = 0;
        int flying = 0;
        std::optional<Frame> before;
        Watch(s, [&](const Frame& f) {
            // A flight leads the timeline by a frame: the ball of one frame stands over the
            // shadow of the next.
            if (before && before->ballFlying && f.ballFlying && before->scene == f.scene) {
                ++flying;
                EXPECT_TRUE(f.shadowShown) << s.name << " at " << f.time;
                // Straight above it (the view keeps x, and height only lifts), within what
                // the shadow moves in a frame.
                const float slack = 2.5f + (f.shadow - before->shadow).length();
                EXPECT_NEAR(before->ball.x, f.shadow.x, slack) << s.name << " at " << f.time;
                EXPECT_GE(before->ball.y, f.shadow.y - slack) << s.name << " at " << f.time;
                highest = std::max(highest, before->ball.y - f.shadow.y);
            }
            before = f;
        });
        EXPECT_GT(flying, 10) << s.name;
        if (s.name == "tag_up") {
            EXPECT_GT(highest, 120) << "a fly ball rises well above its shadow";
        } else if (s.name == "pick_off") {
            EXPECT_LT(highest, 40) << "a throw goes on a line";
        }
    }
}

TEST_F(DrawnPlay, ARunnerIsNeverHiddenUnderAFielderAndStandsClearOfHimAtABase) {
    for (const auto& s : Samples::All()) {
        std::map<int, Frame> last;
        Watch(s, [&](const Frame& f) {
            for (const auto& [runner, r] : f.figures) {
                if (runner.rfind("Runners/", 0) != 0)
                    continue;
                for (const auto& [fielder, p] : f.figures) {
                    // Running by a fielder he may brush his disc, never pass under it.
                    if (fielder.rfind("Fielders/", 0) == 0) {
                        EXPECT_GE((r - p).length(), Layout::kTokenPixels * 0.5f)
                            << s.name << " scene " << f.scene << " at " << f.time << ": " << runner
                            << " under " << fielder;
                    }
                }
            }
            // Two fielders who meet (both going for a pop-up) step apart too.
            for (const auto& [one, a] : f.figures)
                for (const auto& [other, b] : f.figures)
                    if (one < other && one.rfind("Fielders/", 0) == 0 &&
                        other.rfind("Fielders/", 0) == 0) {
                        EXPECT_GE((a - b).length(), Layout::kTokenPixels * 0.5f)
                            << s.name << " scene " << f.scene << " at " << f.time << ": " << one
                            << " on " << other;
                    }
            last[f.scene] = f;
        });
        // Where the play comes to rest (at a bag, after a tag) the two stand apart.
        for (const auto& [scene, f] : last)
            for (const auto& [runner, r] : f.figures) {
                if (runner.rfind("Runners/", 0) != 0)
                    continue;
                for (const auto& [fielder, p] : f.figures) {
                    if (fielder.rfind("Fielders/", 0) == 0) {
                        EXPECT_GE((r - p).length(), Layout::kApartPixels - 3)
                            << s.name << " scene " << scene << " at its end: " << runner << " on "
                            << fielder;
                    }
                }
            }
    }
}

TEST_F(DrawnPlay, MarksStandClearOfEveryFigureAndOfOneAnother) {
    for (const auto& s : Samples::All()) {
        int seen = 0;
        Watch(s, [&](const Frame& f) {
            // Looked at once each mark has popped up, to the end.
            for (std::size_t i = 0; i < f.marks.size(); ++i) {
                const auto& m = f.marks[i];
                if (m.height < Layout::kTokenPixels * 0.5f)
                    continue; // still popping up
                ++seen;
                for (const auto& [name, feet] : f.figures) {
                    const float w = Layout::kTokenPixels * 0.8f, top = Layout::kTokenHeightPixels;
                    const bool apart = m.centre.x + m.width / 2 <= feet.x - w / 2 ||
                                       m.centre.x - m.width / 2 >= feet.x + w / 2 ||
                                       m.centre.y - m.height / 2 >= feet.y + top * 0.85f ||
                                       m.centre.y + m.height / 2 <= feet.y;
                    EXPECT_TRUE(apart) << s.name << " scene " << f.scene << " at " << f.time
                                       << ": '" << m.text << "' covers " << name;
                }
                for (std::size_t j = i + 1; j < f.marks.size(); ++j) {
                    const auto& o = f.marks[j];
                    EXPECT_TRUE(std::fabs(m.centre.x - o.centre.x) >= (m.width + o.width) / 2 - 2 ||
                                std::fabs(m.centre.y - o.centre.y) >= (m.height + o.height) / 2 - 2)
                        << s.name << ": '" << m.text << "' on '" << o.text << "'";
                }
            }
        });
        EXPECT_GT(seen, 0) << s.name << " shows no result";
    }
}

TEST_F(DrawnPlay, AnOutIsMarkedAtTheBaseWhereItIsMade) {
    // The double play: OUT at second and OUT at first, and the play's word on top.
    std::map<std::string, int> words;
    std::vector<Vec2> outs;
    Watch(Sample("double_play"), [&](const Frame& f) {
        if (f.scene != 0)
            return;
        words.clear();
        outs.clear();
        for (const auto& m : f.marks) {
            ++words[m.text];
            if (m.text == "OUT")
                outs.push_back(m.centre);
        }
    });
    EXPECT_EQ(words["OUT"], 2);
    EXPECT_EQ(words["DOUBLE PLAY"], 1);
    ASSERT_EQ(outs.size(), 2u);
    // The first out (at second) stands higher in the picture than the second (at first), and
    // the one at first to the right of it: each beside its own bag.
    EXPECT_GT(outs[0].y, outs[1].y);
    EXPECT_LT(outs[0].x, outs[1].x);
}

TEST_F(DrawnPlay, AForceLightsTheBagAndATagFlashesAtTheRunner) {
    int ringsAtForce = 0, starsAtForce = 0;
    Watch(Sample("double_play"), [&](const Frame& f) {
        if (f.scene == 0) {
            ringsAtForce = std::max(ringsAtForce, f.rings);
            starsAtForce = std::max(starsAtForce, f.stars);
        }
    });
    EXPECT_EQ(ringsAtForce, 2) << "two forces, a ring at each bag";
    EXPECT_EQ(starsAtForce, 0);
    int ringsAtTag = 0, starsAtTag = 0;
    Watch(Sample("pick_off"), [&](const Frame& f) {
        if (f.scene == 0) {
            ringsAtTag = std::max(ringsAtTag, f.rings);
            starsAtTag = std::max(starsAtTag, f.stars);
        }
    });
    EXPECT_EQ(ringsAtTag, 0);
    EXPECT_EQ(starsAtTag, 1);
}

TEST_F(DrawnPlay, TheIntroductionShowsNoResultAndEveryAnswerStartsWhereItStopped) {
    for (const auto& s : Samples::All()) {
        std::map<std::string, Vec2> decision;
        std::map<int, bool> checked;
        Watch(s, [&](const Frame& f) {
            if (f.scene < 0) {
                for (const auto& m : f.marks)
                    EXPECT_TRUE(IsHitWord(m.text))
                        << s.name << ": '" << m.text << "' in the introduction";
                EXPECT_EQ(f.rings + f.stars, 0) << s.name;
                decision = f.figures; // the last frame seen is the decision
                return;
            }
            if (checked[f.scene])
                return;
            checked[f.scene] = true;
            // The first frame of an answer, even one played after another answer.
            EXPECT_TRUE(f.marks.empty()) << s.name << " answer " << f.scene;
            // A runner stepping round a fielder may step a little differently once the
            // answer sets him on his way; nobody jumps.
            for (const auto& [name, p] : decision)
                EXPECT_LT((f.figures.at(name) - p).length(),
                          name.rfind("Runners/", 0) == 0 ? 16.0f : 1.0f)
                    << s.name << " answer " << f.scene << ": " << name << " jumps";
        });
    }
}

TEST_F(DrawnPlay, TheInfieldFillsThePictureAndTheViewWidensForTheFlyBall) {
    const auto zoomOf = [&](const std::string& name, bool widest) {
        auto t = SceneEmitter::Emit(Sample(name).play, Sample(name).simulated, "plays/test/z");
        engine::Object& copy = engine::instantiate(*t, engine::Vec3{});
        auto* player = copy.getComponent<QuestionVisualPlayer>();
        engine::Transform& stage = copy.find("Stage")->transform();
        auto done = std::make_shared<bool>(false);
        float zoom = widest ? 99.0f : 0.0f;
        player->ShowInitialVisualTimeline([done] { *done = true; });
        for (int f = 0; f < kFrameBudget && !*done; ++f) {
            rt.step();
            zoom = widest ? std::min(zoom, stage.localScale.x) : std::max(zoom, stage.localScale.x);
        }
        copy.destroy();
        rt.step();
        return zoom;
    };
    // A ground ball in the infield: the view stays close all through.
    EXPECT_GT(zoomOf("double_play", true), 2.2f);
    // The fly to centre: the view draws back to take in the ball and the runners.
    EXPECT_LT(zoomOf("tag_up", true), 1.5f);
}

TEST_F(DrawnPlay, TheBallAndTheFiguresStayInThePicture) {
    const float halfW = FieldGeometry::kPlayAreaWidth / 2 * PixelsPerUnit();
    const float halfH = FieldGeometry::kPlayAreaHeight / 2 * PixelsPerUnit();
    for (const auto& s : Samples::All())
        Watch(s, [&](const Frame& f) {
            if (f.ballFlying) {
                EXPECT_LT(std::fabs(f.ball.x), halfW) << s.name << " at " << f.time;
                EXPECT_LT(std::fabs(f.ball.y), halfH) << s.name << " at " << f.time;
            }
            for (const char* runner : {"Runners/Batter", "Runners/First", "Runners/Third"}) {
                if (auto it = f.figures.find(runner); it != f.figures.end()) {
                    EXPECT_LT(std::fabs(it->second.x), halfW) << s.name << " " << runner;
                    EXPECT_LT(std::fabs(it->second.y), halfH) << s.name << " " << runner;
                }
            }
        });
}

TEST_F(DrawnPlay, APlayWithoutAnswersIsRefused) {
    EXPECT_THROW(SceneEmitter::Build(Play{}, "plays/test/empty"), std::invalid_argument);
    SimulatedPlay none;
    EXPECT_THROW(SceneEmitter::Emit(Play{}, none, "plays/test/none"), std::invalid_argument);
}

// Every question of the shipped bank: its timelines end, within what the quiz can wait, and
// each answer's marks say what the simulation made of it.
TEST_F(DrawnPlay, EveryQuestionOfTheShippedBankIsDrawnAsTheSimulationPlaysIt) {
    auto reading =
        Data::ReadQuestionsData(std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json");
    int drawn = 0;
    for (const auto& entry : reading.bank->categoriesQuestionData)
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const auto& q = entry.questions[p];
            const std::string name = Data::QuestionPlace(entry.categoryType, q, p);
            if (!CheckPlay(q.play, static_cast<int>(entry.options.size()), q.correctAnswerIndex)
                     .empty())
                continue; // refused, and reported, at load
            const SimulatedPlay simulated = SimulatePlay(q.play);
            auto scene = SceneEmitter::Emit(q.play, simulated, "plays/test/bank");
            auto* player = scene->root().getComponent<QuestionVisualPlayer>();
            ASSERT_NE(player, nullptr);
            ASSERT_EQ(player->optionsPlayableDirector.size(), simulated.answers.size()) << name;
            std::vector<const engine::PlayableDirector*> directors{
                &player->initialPlayableDirector.get()};
            for (const auto& d : player->optionsPlayableDirector)
                directors.push_back(&d.get());
            for (std::size_t i = 0; i < directors.size(); ++i) {
                const engine::TimelineAsset& tl = directors[i]->timeline.get();
                const std::string where =
                    name + (i == 0 ? " intro" : " answer " + std::to_string(i - 1));
                EXPECT_TRUE(tl.check().empty()) << where << ": " << tl.check().front();
                EXPECT_EQ(directors[i]->wrapMode, engine::DirectorWrapMode::None) << where;
                EXPECT_GT(tl.duration, 0) << where;
                EXPECT_LT(tl.duration, TimeWarp::kLongestScene + SceneEmitter::kHoldAtEnd + 0.5f)
                    << where;
                std::map<std::string, int> words;
                for (const auto& e : tl.events) {
                    EXPECT_LE(e.time, tl.duration) << where << ": " << e.describe();
                    if (e.operation == "Show")
                        ++words[e.arguments.at(0).text];
                }
                for (const auto& track : tl.tracks)
                    for (const auto& k : track.keys)
                        EXPECT_LE(k.time, tl.duration + 1e-4f) << where << " " << track.target;
                if (i == 0) {
                    // No result: at most the kind of ball, named as it is hit.
                    for (const auto& [word, n] : words)
                        EXPECT_TRUE(IsHitWord(word) && n == 1)
                            << where << ": the introduction shows '" << word << "'";
                    continue;
                }
                const PlayResult& r = simulated.answers[i - 1].result;
                int outs = 0;
                for (const RunnerFate& f : r.fates)
                    outs += f.present && f.out ? 1 : 0;
                EXPECT_EQ(words["OUT"], std::min(outs, 3)) << where;
                EXPECT_EQ(words.count("DOUBLE PLAY") + words.count("TRIPLE PLAY") > 0, outs >= 2)
                    << where;
                EXPECT_EQ(words["RUN SCORES"], std::min(r.runsScored, 5)) << where;
                EXPECT_FALSE(words.empty()) << where << " ends with no result shown";
            }
            ++drawn;
        }
    EXPECT_GT(drawn, 70);
}

/// The shipped bank's plays, as the samples are: one in every `every` questions.
std::vector<Samples::SamplePlay> BankPlays(std::size_t every) {
    auto reading =
        Data::ReadQuestionsData(std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json");
    std::vector<Samples::SamplePlay> plays;
    std::size_t n = 0;
    for (const auto& entry : reading.bank->categoriesQuestionData)
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const auto& q = entry.questions[p];
            if (n++ % every != 0 ||
                !CheckPlay(q.play, static_cast<int>(entry.options.size()), q.correctAnswerIndex)
                     .empty())
                continue;
            plays.push_back({Data::QuestionPlace(entry.categoryType, q, p), q.questionText,
                             entry.options, q.play, SimulatePlay(q.play)});
        }
    return plays;
}

TEST_F(DrawnPlay, NoFigureCoversAnotherAndAnOutRunnerLeavesThePicture) {
    // Fielder on fielder, runner on runner, runner on fielder, on a spread of the bank's plays:
    // at no moment does one disc sit over another's middle. And every runner the result puts
    // out has left the picture by the end of the answer, a moment after his OUT.
    const auto plays = BankPlays(4);
    ASSERT_GT(plays.size(), 20u);
    for (const auto& s : plays) {
        std::map<int, Frame> last;
        // Frames in a row each pair has been on one another: two who pass may cross for a
        // frame or three (as one steps round the other), never stay.
        std::map<std::pair<std::string, std::string>, int> onEachOther;
        Watch(s, [&](const Frame& f) {
            if (!last.count(f.scene))
                onEachOther.clear();
            for (const auto& [one, a] : f.figures)
                for (const auto& [other, b] : f.figures) {
                    if (one >= other)
                        continue;
                    int& run = onEachOther[{one, other}];
                    const bool shown = f.alpha.at(one) > 0.5f && f.alpha.at(other) > 0.5f;
                    run = shown && (a - b).length() < Layout::kTokenPixels * 0.5f ? run + 1 : 0;
                    EXPECT_LE(run, 3) << s.name << " scene " << f.scene << " at " << f.time << ": "
                                      << one << " on " << other;
                }
            last[f.scene] = f;
        });
        for (const auto& [scene, f] : last) {
            if (scene < 0)
                continue;
            const PlayResult& r = s.simulated.answers[static_cast<std::size_t>(scene)].result;
            static constexpr const char* kRunnerNames[] = {"Runners/Batter", "Runners/First",
                                                           "Runners/Second", "Runners/Third"};
            for (std::size_t i = 0; i < r.fates.size(); ++i) {
                const RunnerFate& fate = r.fates[i];
                if (fate.present && fate.out) {
                    EXPECT_EQ(f.figures.count(kRunnerNames[i]), 0u)
                        << s.name << " answer " << scene << ": " << kRunnerNames[i]
                        << " is out but still on the field at the end";
                } else if (fate.present && !fate.scored && fate.endsOn != Base::Home) {
                    EXPECT_EQ(f.figures.count(kRunnerNames[i]), 1u)
                        << s.name << " answer " << scene << ": " << kRunnerNames[i]
                        << " is not out but has left the field";
                }
            }
        }
    }
}

// -- The clock of a drawn play.

TEST(SceneWarp, SlowsEveryoneAtOnceAroundAKeyMomentAndRunsAtOnePaceElsewhere) {
    const TimeWarp w = TimeWarp::Make(1.2f, {1.0f, 3.0f});
    // Monotone, and its own inverse.
    float last = -1;
    for (float t = 0; t < 5; t += 0.05f) {
        const float s = w.ToScene(t);
        EXPECT_GT(s, last);
        EXPECT_NEAR(w.ToPlay(s), t, 1e-4f);
        last = s;
    }
    // Away from key moments a play second is 1/1.2 scene seconds, around them longer.
    EXPECT_NEAR(w.ToScene(2.2f) - w.ToScene(1.8f), 0.4f / 1.2f, 1e-4f);
    const float around =
        w.ToScene(1.0f + TimeWarp::kSlowAfter) - w.ToScene(1.0f - TimeWarp::kSlowBefore);
    EXPECT_NEAR(around, (TimeWarp::kSlowBefore + TimeWarp::kSlowAfter) / TimeWarp::kSlowPace,
                1e-4f);
    // A race stays a race: who gets there first still does, by the same order.
    EXPECT_LT(w.ToScene(2.9f), w.ToScene(3.0f));
}

TEST(SceneWarp, ALongPlayRunsFasterAsAWholeNotInItsSlowDowns) {
    PlayTimeline tl;
    tl.end = 12;
    tl.keyMoments = {{1, PlayEventKind::Contact}, {9, PlayEventKind::Catch}};
    const TimeWarp w = TimeWarp::Of(tl);
    EXPECT_LE(w.ToScene(tl.end), TimeWarp::kLongestScene + 0.01f);
    EXPECT_GT(w.Pace(), TimeWarp::kPace);
    // Both stretches between moments at the one pace.
    EXPECT_NEAR((w.ToScene(5) - w.ToScene(4)) * w.Pace(), 1, 1e-3f);
    EXPECT_NEAR((w.ToScene(11) - w.ToScene(10)) * w.Pace(), 1, 1e-3f);
}

} // namespace
