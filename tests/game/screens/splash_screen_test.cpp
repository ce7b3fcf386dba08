// The splash view: 2 seconds of scaled game time after each show, then the main menu.
#include "game/screens/splash_screen.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/time.hpp"
#include "support/case_name.hpp"
#include "support/screens_world.hpp"

namespace {

using screens_test::frames;
using screens_test::ScreensWorld;

struct Scale {
    float timeScale;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Scale& s, std::ostream* os) {
    *os << "time scale " << s.timeScale;
}

class SplashWait : public ::testing::TestWithParam<Scale> {};

TEST_P(SplashWait, ChangesToTheMainMenuTwoSecondsOfGameTimeAfterTheShow) {
    const Scale& s = GetParam();
    ScreensWorld w("SplashScreen"); // its first frame shows the splash
    engine::Time::setTimeScale(s.timeScale);
    EXPECT_EQ(w.current(), "SplashScreen");
    // Real frames of 0.02 s each carry 0.02 x scale of game time.
    const auto gameFrames = [&](float seconds) { return frames(seconds / s.timeScale); };
    w.step(gameFrames(1.96f));
    EXPECT_EQ(w.current(), "SplashScreen");
    w.step(gameFrames(0.06f));
    EXPECT_EQ(w.current(), "MainMenuScreen");
    engine::Time::setTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Rows, SplashWait, ::testing::Values(Scale{1}, Scale{0.5f}, Scale{2}),
                         [](const ::testing::TestParamInfo<Scale>& info) {
                             return testing_support::caseName(
                                 "scale " + std::to_string(info.param.timeScale).substr(0, 4));
                         });

} // namespace
