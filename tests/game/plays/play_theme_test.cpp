// The question scenes take their colours from the theme file, keeping the built-in palette
// for what the file does not say.
#include "game/plays/play_theme.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.hpp"
#include "support/test_runtime.hpp"

namespace {

using Games::Pennantia::PlayTheme;

// One file holds a readable colour, an unreadable one and a key that is no colour, so taking,
// keeping and reporting are checked together.
TEST(PlayTheme, ReadsTheColoursTheFileGivesAndKeepsTheRest) {
    testing_support::TempFolder folder;
    engine::Log::Capture log;
    // Silences the echo of the error this test provokes; the capture still counts it.
    engine::Log::setEcho(false);
    const std::string path = folder.path() + "/theme.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(path) << R"({"colors": {"wrong": "#FF0000", "navy": "#12345"}, "radius": 24})";
    const PlayTheme theme = PlayTheme::Read(path);
    engine::Log::setEcho(true);
    EXPECT_EQ(theme.wrong, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(theme.chalk, PlayTheme{}.chalk) << "not in the file";
    EXPECT_EQ(theme.navy, PlayTheme{}.navy) << "unreadable: kept, and logged";
    EXPECT_EQ(log.count(engine::LogLevel::Error, "colour 'navy' is not a colour"), 1);
}

TEST(PlayTheme, WithoutAThemeFileThePaletteIsTheBuiltInOne) {
    const PlayTheme theme = PlayTheme::Read("/nonexistent/theme.json");
    EXPECT_EQ(theme.navy, PlayTheme{}.navy);
    EXPECT_EQ(theme.wrong, PlayTheme{}.wrong);
}

TEST(PlayTheme, TheShippedThemeIsThePaletteThePlaySpritesAreDrawnIn) {
    const PlayTheme shipped = PlayTheme::Read(PENNANTIA_CONTENT_DIR "/theme.json");
    const PlayTheme builtIn;
    for (auto [a, b] :
         {std::pair{shipped.navy, builtIn.navy}, std::pair{shipped.chalk, builtIn.chalk},
          std::pair{shipped.wrong, builtIn.wrong}}) {
        // One step of an 8-bit channel is 1/255, about 0.0039, so the tolerance allows for
        // rounding but not for a colour one step off.
        EXPECT_NEAR(a.r, b.r, 0.003f);
        EXPECT_NEAR(a.g, b.g, 0.003f);
        EXPECT_NEAR(a.b, b.b, 0.003f);
    }
}

} // namespace
