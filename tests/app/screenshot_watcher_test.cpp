// Screenshots at every settled screen change, and of a state that goes before it settles.
#include "app/screenshot_watcher.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/host/test_host.hpp"

namespace {

// A directory is listed in no particular order, so the names are sorted; the zero-padded frame
// number in front makes that the order of the frames.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScreenshotWatcher, SavesEachStateOnceWhenSettledOrAsItGoes) {
    engine::HostOptions o;
    o.display = engine::Display::Offscreen;
    o.size = {108, 192};
    o.drawEveryFrame = false;
    testing_support::TestHost t(o);
    const std::string folder = t.persistent.path() + "/shots";
    std::filesystem::create_directories(folder);
    // The watcher's callback captures this by reference, so assigning it in play is what the
    // watcher sees as a screen change.
    std::string state = "Boot";
    app::ScreenshotWatcher watcher(t.host.render(), folder, [&] { return state; });

    // Frames of 0.02 s: Boot for 40 frames, Menu for 5, then Quiz for 40.
    const auto play = [&](const char* name, int frames) {
        state = name;
        for (int i = 0; i < frames; ++i) {
            // Checked before the step, so the first check of a new state comes before any frame
            // has been played in it.
            watcher.check();
            t.step();
        }
    };
    play("Boot", 40);
    // Five frames last 0.1 s, less than the 0.6 s a state needs to settle, so this picture has to
    // be saved when Quiz takes over.
    play("Menu", 5);
    play("Quiz", 40);
    const auto files = filesIn(folder);
    // Boot and Quiz stay for 40 frames, beyond their 30 to settle, and still give one file each.
    // The numbers are 30 for Boot, 40 + 5 = 45 for Menu and 45 + 30 = 75 for Quiz.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], "000030_Boot.png") << "0.6 s after it began";
    EXPECT_EQ(files[1], "000045_Menu.png") << "the frame before it went";
    EXPECT_EQ(files[2], "000075_Quiz.png");
    EXPECT_EQ(watcher.saved(), 3);
}

} // namespace
