/*
 * Checks the screen values used when no render system exists. A size set by hand is returned as
 * given and resets the safe area, so a safe area has to be set after the size. A screenshot
 * request logs one warning that names the path.
 */
#include "engine/render/screen.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "support/quiet_log.hpp"

namespace {
using namespace engine;

TEST(Screen, WithoutARenderSystemUsesTheValuesSet) {
    Screen::setSize(1000, 2000);
    EXPECT_EQ(Screen::width(), 1000);
    EXPECT_EQ(Screen::height(), 2000);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1000, 2000}));
    Screen::setSafeArea({0, 50, 1000, 1900});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 50, 1000, 1900}));
    // A new size resets the safe area to the whole screen.
    Screen::setSize(1080, 1920);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
}

TEST(Screen, CaptureWithoutARenderSystemWarns) {
    QuietLog log;
    Screen::captureScreenshot("/tmp/never.png");
    EXPECT_EQ(log.count(LogLevel::Warning, "/tmp/never.png"), 1);
}

} // namespace
