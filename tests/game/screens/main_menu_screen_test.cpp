// The main menu on its shipped template, with the game scene's managers: stored switches
// applied on the first frame, switch flips, starting a quiz from a category toggle, and the
// settings panel.
#include "game/screens/main_menu_screen.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/time.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/screens/answer_pause.hpp"
#include "support/case_name.hpp"
#include "support/screens_world.hpp"

namespace {

using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuizCategoryType;
using Games::UI::MainMenuScreen;
using screens_test::frames;
using screens_test::ScreensWorld;

// The paths extend one another. Strings at namespace scope in one source file are initialised in
// the order they are defined, so a path must stay below the one it builds on.
const std::string kMenu = "MainMenuScreen";
const std::string kContent = kMenu + "/Content";
const std::string kPanel = kContent + "/SettingsPanel";
const std::string kMusic = kPanel + "/MusicRow/MusicToggle";
const std::string kEffects = kPanel + "/EffectsRow/EffectsToggle";
const std::string kOn = "sprites/ui/switch_on.svg";
const std::string kOff = "sprites/ui/switch_off.svg";

// Stands for a missing key in the rows and in what stored() returns, so no row may use -1 as a
// real stored value.
constexpr int kAbsent = -1;

// kAbsent writes nothing and removes nothing: a row that expects no key needs a store that does
// not hold it already.
void store(const char* key, int value) {
    if (value != kAbsent)
        engine::Settings::setInt(key, value);
}

/// The stored value, or kAbsent.
int stored(const char* key) {
    return engine::Settings::hasKey(key) ? engine::Settings::getInt(key) : kAbsent;
}

struct MenuWorld : ScreensWorld {
    MainMenuScreen& menu() const { return get<MainMenuScreen>(kMenu); }
    engine::Toggle& toggle(const std::string& path) const { return get<engine::Toggle>(path); }
    const std::string& sprite(const std::string& path) const {
        return get<engine::Image>(path).sprite;
    }
    float layerAlpha() const { return get<engine::Image>(kContent + "/DimLayer").color.a; }
    engine::Vec2 panelPosition() const {
        return get<engine::RectTransform>(kPanel).anchoredPosition();
    }
    /// A finger down and up at the centre of the widget at path, whatever lies over it there.
    void touch(const std::string& path) {
        // The centre is read once and used for both events, so a widget that moves in between is
        // still released where it was pressed. A failed assertion leaves this helper but not the
        // test that called it.
        const auto centre = get<engine::RectTransform>(path).windowCenter();
        ASSERT_TRUE(centre) << path << " is not on screen";
        world.runtime.input().queuePointer({engine::PointerEvent::Type::Down, *centre});
        step();
        world.runtime.input().queuePointer({engine::PointerEvent::Type::Up, *centre});
        step();
    }
    /// Taps the settings button and lets the slide and the fade end.
    void openSettings() {
        // The same button opens and shuts the panel, so call this with the panel shut; on an open
        // one the tap would close it and the last assertion would fail.
        ASSERT_EQ(tap(kContent + "/SettingsButton"), engine::TapResult::Clicked);
        step(frames(0.6f));
        ASSERT_TRUE(menu().IsSettingsOpen());
    }
};

// One start of the game: the values stored beforehand, then what the switches, the store and the
// log must show.
struct StoredSwitches {
    int music, sfx;
    bool musicOn, sfxOn;
    /// What the store holds after the first frame.
    int musicAfter, sfxAfter;
    // Whether log.count() must find one Info message for the switch; the rows expect it exactly
    // where a value was stored beforehand.
    bool loggedMusic, loggedSfx;
};
/// "music none effects 7": what the store holds before the first frame.
std::string describe(const StoredSwitches& c) {
    // The text also becomes the test's name, and GoogleTest needs names to differ within a suite,
    // so two rows must not share both stored values.
    const auto value = [](int v) { return v == kAbsent ? std::string("none") : std::to_string(v); };
    return "music " + value(c.music) + " effects " + value(c.sfx);
}
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const StoredSwitches& c, std::ostream* os) {
    *os << describe(c);
}

class MainMenuStoredSwitches : public ::testing::TestWithParam<StoredSwitches> {};

TEST_P(MainMenuStoredSwitches, AreAppliedToTheSwitchesAndTheMixerOnTheFirstFrame) {
    const StoredSwitches& c = GetParam();
    // The order matters: the values must be stored before the world is built, because the menu
    // applies them on its first frame, and the capture must be open by then. No step follows, so
    // building the world has to include that frame.
    store(MainMenuScreen::kMusicKey, c.music);
    store(MainMenuScreen::kSfxKey, c.sfx);
    engine::Log::Capture log;
    MenuWorld w;

    EXPECT_EQ(w.toggle(kMusic).isOn(), c.musicOn);
    EXPECT_EQ(w.toggle(kEffects).isOn(), c.sfxOn);
    EXPECT_EQ(w.sprite(kMusic), c.musicOn ? kOn : kOff);
    EXPECT_EQ(w.sprite(kEffects), c.sfxOn ? kOn : kOff);
    EXPECT_EQ(w.decibels("BGVolume"), c.musicOn ? 0.0f : -80.0f);
    EXPECT_EQ(w.decibels("SFXVolume"), c.sfxOn ? 0.0f : -80.0f);
    // For the row {kAbsent, 7}, music has no key, so it is on at 0 dB and still has no key
    // afterwards; the effects' 7 is not 1, so they are off at -80 dB and the store now holds 0.
    EXPECT_EQ(stored(MainMenuScreen::kMusicKey), c.musicAfter);
    EXPECT_EQ(stored(MainMenuScreen::kSfxKey), c.sfxAfter);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "Music"), c.loggedMusic ? 1 : 0);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "SFX"), c.loggedSfx ? 1 : 0);
    EXPECT_EQ(w.clicksPlaying(), 0u) << "applying stored switches plays nothing";
}

INSTANTIATE_TEST_SUITE_P(Rows, MainMenuStoredSwitches,
                         ::testing::Values(
                             // First start: both on, nothing stored until a switch is flipped.
                             StoredSwitches{kAbsent, kAbsent, true, true, kAbsent, kAbsent, false,
                                            false},
                             StoredSwitches{0, kAbsent, false, true, 0, kAbsent, true, false},
                             StoredSwitches{1, 1, true, true, 1, 1, true, true},
                             // Only 1 counts as on; the off state is stored back.
                             StoredSwitches{kAbsent, 7, true, false, kAbsent, 0, false, true}),
                         [](const ::testing::TestParamInfo<StoredSwitches>& info) {
                             return testing_support::caseName(describe(info.param));
                         });

TEST(MainMenu, TheVersionLabelAndATransparentDimmingLayerOnTheFirstFrame) {
    MenuWorld w;
    EXPECT_EQ(w.get<engine::Text>(kContent + "/Version").text,
              "V" + engine::Application::version());
    const auto& layer = w.get<engine::Image>(kContent + "/DimLayer");
    EXPECT_EQ(layer.color, (engine::Color{0, 0, 0, 0}));
    EXPECT_FALSE(layer.raycastTarget);
    EXPECT_EQ(w.current(), "MainMenuScreen");
}

// isOn is the state the measured tap must lead to, not the one it starts from; clicks is how many
// click sounds that tap adds.
struct Flip {
    const char* what;
    std::string path;
    bool isOn;
    const char* parameter;
    const char* key;
    std::size_t clicks;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Flip& f, std::ostream* os) {
    *os << f.what;
}

class MainMenuSwitchFlips : public ::testing::TestWithParam<Flip> {};

TEST_P(MainMenuSwitchFlips, SetTheMixerStoreTheStateAndClickUnlessEffectsGoOff) {
    const Flip& f = GetParam();
    MenuWorld w;
    w.openSettings();
    // With nothing stored both switches are on, so the two "off" rows go straight to the measured
    // tap, while the two "on" rows first tap once to switch off.
    if (w.toggle(f.path).isOn() == f.isOn) { // to switch it on, switch it off first
        ASSERT_EQ(w.tap(f.path), engine::TapResult::Clicked);
        w.step(frames(0.5f));
    }
    // Counted after the preparing tap, so that its click is not charged to the measured one.
    const std::size_t before = w.clicksPlaying();
    ASSERT_EQ(w.tap(f.path), engine::TapResult::Clicked);
    EXPECT_EQ(w.toggle(f.path).isOn(), f.isOn);
    EXPECT_EQ(w.clicksPlaying() - before, f.clicks) << f.what;
    EXPECT_EQ(w.decibels(f.parameter), f.isOn ? 0.0f : -80.0f);
    EXPECT_EQ(stored(f.key), f.isOn ? 1 : 0);
    EXPECT_EQ(w.sprite(f.path), f.isOn ? kOn : kOff);
    // Reads the file itself, because Settings could answer from memory before anything is saved.
    // For "music off" the text sought is Music, a tab, 0 and a newline; the newline keeps a longer
    // number with the same first digit from matching.
    const std::string file = engine::readWholeFile(engine::Settings::path());
    EXPECT_NE(file.find(std::string(f.key) + "\t" + (f.isOn ? "1" : "0") + "\n"), std::string::npos)
        << "the flip is on disk at once, before any pause or quit:\n"
        << file;
}

// Music off still clicks, as the effects are on; effects off is the one row that expects no click.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainMenuSwitchFlips,
    ::testing::Values(Flip{"music off", kMusic, false, "BGVolume", "Music", 1},
                      Flip{"music on", kMusic, true, "BGVolume", "Music", 1},
                      Flip{"effects off", kEffects, false, "SFXVolume", "SFX", 0},
                      Flip{"effects on", kEffects, true, "SFXVolume", "SFX", 1}),
    [](const ::testing::TestParamInfo<Flip>& info) {
        return testing_support::caseName(info.param.what);
    });

// The toggle's name is both the object under Categories and the test's name, so it must hold no
// spaces.
struct Category {
    const char* toggle;
    QuizCategoryType type;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Category& c, std::ostream* os) {
    *os << c.toggle;
}

class MainMenuCategories : public ::testing::TestWithParam<Category> {};

TEST_P(MainMenuCategories, StartTheirQuizHalfASecondOfRealTimeAfterOneClick) {
    const Category& c = GetParam();
    MenuWorld w;
    // A slow game clock must not stretch the wait: it runs on real time.
    engine::Time::setTimeScale(0.25f);
    const std::string path = kContent + "/Categories/" + c.toggle;
    const std::size_t before = w.clicksPlaying();
    ASSERT_EQ(w.tap(path), engine::TapResult::Clicked);
    EXPECT_EQ(w.clicksPlaying() - before, 1u);
    // The raycaster goes off with the tap, not with the screen change, so a second tap during the
    // wait cannot pick another category. In the Miscellaneous row the next check taps the same
    // toggle again, which must be out of reach too.
    EXPECT_FALSE(w.menu().graphicRaycaster->enabled());
    EXPECT_EQ(w.tap(kContent + "/Categories/Miscellaneous"), engine::TapResult::Unreachable)
        << "no further taps reach the menu";
    EXPECT_EQ(w.tap(kContent + "/LeaderboardButton"), engine::TapResult::Unreachable);

    // Pins the wait to the frame: one frame short of half a second no quiz runs, and the next
    // frame starts it. At this scale those frames move game time on by about 0.125 s, so a wait on
    // game time would take 2 s and fail here.
    w.step(frames(0.5f) - 1);
    EXPECT_EQ(w.current(), "MainMenuScreen");
    EXPECT_FALSE(QuestionVisualManager::Instance->isQuizRunning);
    w.step();
    EXPECT_EQ(w.current(), "QuizScreen");
    EXPECT_TRUE(QuestionVisualManager::Instance->isQuizRunning);
    EXPECT_EQ(QuestionVisualManager::Instance->currentCategoryType, c.type);
    EXPECT_FALSE(w.toggle(path).isOn()) << "hiding switches the category toggles off";
    engine::Time::setTimeScale(1);

    // Back on the menu, every toggle is off and taps work again.
    QuestionVisualManager::Instance->QuitOrCompleteQuiz();
    w.controller().ChangeView(Games::UI::ScreenName::MainMenuScreen);
    w.step();
    // The category tap switched the raycaster off, so showing the menu must switch it on again, or
    // the player would come back to a menu that takes no taps.
    EXPECT_TRUE(w.menu().graphicRaycaster->enabled());
    for (const auto& row : w.menu().categoryDataList)
        EXPECT_FALSE(row.toggle->isOn());
    EXPECT_EQ(w.tap(kContent + "/LeaderboardButton"), engine::TapResult::Clicked);
    EXPECT_EQ(w.current(), "LeaderboardScreen");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MainMenuCategories,
    ::testing::Values(Category{"FirstBase", QuizCategoryType::FirstBase},
                      Category{"SecondBase", QuizCategoryType::SecondBase},
                      Category{"ThirdBase", QuizCategoryType::ThirdBase},
                      Category{"ShortStop", QuizCategoryType::ShortStop},
                      Category{"Miscellaneous", QuizCategoryType::Miscellaneous}),
    [](const ::testing::TestParamInfo<Category>& info) { return std::string(info.param.toggle); });

// Calls the handler directly, with no toggle on. There is no category to start, so the raycaster
// must stay on: switched off with no quiz to follow, it would lock the menu.
TEST(MainMenu, ACategoryHandlerWithNoToggleOnOnlyClicks) {
    MenuWorld w;
    const std::size_t before = w.clicksPlaying();
    w.menu().OnCategoryTogglePressed();
    EXPECT_EQ(w.clicksPlaying() - before, 1u);
    EXPECT_TRUE(w.menu().graphicRaycaster->enabled());
    // A full second, twice the delay before a quiz starts.
    w.step(frames(1));
    EXPECT_EQ(w.current(), "MainMenuScreen");
}

TEST(MainMenu, TheSettingsPanelSlidesOpenAndShutWithTheDimmingLayer) {
    MenuWorld w;
    // The two places are copied before the first tap because one animation serves both directions
    // and swaps its ends: after a closing tap, fromPosition is the open place and toPosition the
    // shut one.
    const auto& slide = *w.menu().settingsAnimation;
    const engine::Vec2 up{slide.fromPosition.x, slide.fromPosition.y};
    const engine::Vec2 down{slide.toPosition.x, slide.toPosition.y};
    auto& group = w.get<engine::CanvasGroup>(kPanel);
    auto& layer = w.get<engine::Image>(kContent + "/DimLayer");
    EXPECT_EQ(w.panelPosition(), up);

    w.openSettings();
    EXPECT_EQ(w.panelPosition(), down);
    EXPECT_TRUE(group.interactable);
    EXPECT_TRUE(layer.raycastTarget);
    EXPECT_FLOAT_EQ(w.layerAlpha(), 0.5f);

    ASSERT_EQ(w.tap(kContent + "/SettingsButton"), engine::TapResult::Clicked);
    EXPECT_FALSE(w.menu().IsSettingsOpen());
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(layer.raycastTarget);
    // 0.25 s lands inside the fade, where the alpha must lie strictly between 0.5 and 0; another
    // 0.35 s makes 0.6 s in all, the time openSettings() allows too.
    w.step(frames(0.25f));
    EXPECT_GT(w.layerAlpha(), 0.0f);
    EXPECT_LT(w.layerAlpha(), 0.5f);
    w.step(frames(0.35f));
    EXPECT_EQ(w.panelPosition(), up);
    EXPECT_EQ(w.layerAlpha(), 0.0f);
}

TEST(MainMenu, ATapOnTheDimmedAreaClosesThePanelAndReachesNothingUnderIt) {
    MenuWorld w;
    w.openSettings();
    // A finger on the panel itself, and Escape (the panel is not a popup): it stays open.
    w.touch(kPanel + "/Title");
    w.world.runtime.input().queueKeyDown(engine::Key::Escape);
    w.step();
    w.world.runtime.input().queueKeyUp(engine::Key::Escape);
    w.step(frames(0.6f));
    ASSERT_TRUE(w.menu().IsSettingsOpen()) << "only the button and the dimmed area close it";

    // The leaderboard button lies outside the panel, under the dimmed area.
    const std::string outside = kContent + "/LeaderboardButton";
    EXPECT_EQ(w.world.host.events().probe(w.get<engine::RectTransform>(outside)),
              engine::TapResult::Covered)
        << "the dimming layer takes the taps around the panel";
    const std::size_t before = w.clicksPlaying();
    // touch() presses at a place on the screen, whatever is on top there. Aimed at the leaderboard
    // button, it lands on the layer, so the panel closes and the leaderboard stays shut.
    w.touch(outside);
    EXPECT_EQ(w.clicksPlaying() - before, 1u) << "one click, as the settings button gives";
    EXPECT_FALSE(w.menu().IsSettingsOpen());
    EXPECT_FALSE(w.get<engine::Image>(kContent + "/DimLayer").raycastTarget);
    w.step(frames(0.6f));
    EXPECT_EQ(w.layerAlpha(), 0.0f);
    EXPECT_EQ(w.current(), "MainMenuScreen") << "the tap reached nothing under the layer";
    // Closed, the layer lets taps through again.
    EXPECT_EQ(w.world.host.events().probe(w.get<engine::RectTransform>(outside)),
              engine::TapResult::Clicked);
}

TEST(MainMenu, ASecondTapWhileOpeningCutsTheSlideAndFadesBackToClear) {
    MenuWorld w;
    // A reference, not a copy: the second tap swaps the animation's ends, and the checks below
    // need them as they stand after that swap.
    const auto& slide = *w.menu().settingsAnimation;
    ASSERT_EQ(w.tap(kContent + "/SettingsButton"), engine::TapResult::Clicked);
    w.step(3);
    ASSERT_EQ(w.tap(kContent + "/SettingsButton"), engine::TapResult::Clicked);
    // The cut put the panel at its open position; it now slides back up from there.
    EXPECT_EQ(w.panelPosition(), (engine::Vec2{slide.fromPosition.x, slide.fromPosition.y}));
    EXPECT_EQ(slide.toPosition.y, w.menu().settingsAnimation->toPosition.y);
    // Two fades were begun, the first towards 0.5 and the later one towards 0. If the first had
    // the last word, the layer would stay at 0.5.
    w.step(frames(0.7f));
    EXPECT_FALSE(w.menu().IsSettingsOpen());
    EXPECT_EQ(w.panelPosition(), (engine::Vec2{slide.toPosition.x, slide.toPosition.y}));
    EXPECT_EQ(w.layerAlpha(), 0.0f) << "the later fade ends last and leaves its target";
}

TEST(MainMenu, PauseAfterEachAnswerIsOffUntilSwitchedOnAndStoredWithAClick) {
    const std::string pause = kPanel + "/PauseRow/PauseToggle";
    {
        MenuWorld w;
        // Here a missing key means off, the reverse of music and effects, and showing the switch
        // must not write the key.
        EXPECT_FALSE(w.toggle(pause).isOn()) << "off on a first start";
        EXPECT_EQ(w.sprite(pause), kOff);
        EXPECT_FALSE(engine::Settings::hasKey(Games::UI::kPauseAfterAnswerKey));
        w.openSettings();
        const std::size_t before = w.clicksPlaying();
        ASSERT_EQ(w.tap(pause), engine::TapResult::Clicked);
        EXPECT_EQ(w.clicksPlaying() - before, 1u);
        EXPECT_TRUE(w.toggle(pause).isOn());
        EXPECT_EQ(w.sprite(pause), kOn);
        EXPECT_EQ(stored(Games::UI::kPauseAfterAnswerKey), 1);
        EXPECT_TRUE(Games::UI::PauseAfterAnswer());
        ASSERT_EQ(w.tap(pause), engine::TapResult::Clicked);
        EXPECT_EQ(stored(Games::UI::kPauseAfterAnswerKey), 0);
        EXPECT_FALSE(Games::UI::PauseAfterAnswer());
    }
    // The last tap left 0 in the store, which looks the same as no key, so 1 is written for the
    // new world to show. It has to be there before that world is built.
    engine::Settings::setInt(Games::UI::kPauseAfterAnswerKey, 1);
    MenuWorld again; // a later start shows what is stored
    EXPECT_TRUE(again.toggle(pause).isOn());
    EXPECT_EQ(again.sprite(pause), kOn);
}

TEST(MainMenu, LeavingWithThePanelOpenClosesIt) {
    MenuWorld w;
    w.openSettings();
    // Goes through the controller, since the dimming layer covers the leaderboard button while the
    // panel is open. No step follows: the panel must count as closed by the time ChangeView()
    // returns.
    w.controller().ChangeView(Games::UI::ScreenName::LeaderboardScreen);
    EXPECT_FALSE(w.menu().IsSettingsOpen());
    EXPECT_FALSE(w.get<engine::CanvasGroup>(kPanel).interactable);
    EXPECT_FALSE(w.get<engine::Image>(kContent + "/DimLayer").raycastTarget);
}

} // namespace
