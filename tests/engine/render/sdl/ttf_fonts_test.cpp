/*
 * Checks where the fonts come from and how wide and high they measure text. The fixture points the
 * process-wide data path at the shipped content for its tests, while the search test sets paths of
 * its own and needs DejaVu Sans installed on the system. Either way the old path is put back
 * afterwards.
 */
#include "engine/render/sdl/ttf_fonts.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace {
using namespace engine;

// The member initialiser runs before the constructor's body, so `old` holds the path from before
// the change.
struct TtfFontsTest : testing::Test {
    std::string old = Application::dataPath();
    TtfFontsTest() { Application::setDataPath(PENNANTIA_CONTENT_DIR); }
    ~TtfFontsTest() override { Application::setDataPath(old); }
};

TEST_F(TtfFontsTest, UsesTheFontsShippedWithTheContent) {
    TtfFonts fonts;
    ASSERT_TRUE(fonts.available());
    EXPECT_EQ(fonts.file(FontStyle::Regular), PENNANTIA_CONTENT_DIR "/fonts/DejaVuSans.ttf");
    EXPECT_EQ(fonts.file(FontStyle::Bold), PENNANTIA_CONTENT_DIR "/fonts/DejaVuSans-Bold.ttf");
    EXPECT_NE(fonts.font(24, FontStyle::Regular), nullptr);
    // Asking twice for the same size and style has to give the same pointer, not a second copy of
    // the font.
    EXPECT_EQ(fonts.font(24, FontStyle::Regular), fonts.font(24, FontStyle::Regular));
}

TEST_F(TtfFontsTest, MeasuresLikeTheTypeface) {
    TtfFonts fonts;
    const float hello = fonts.lineWidth("Hello", 32, FontStyle::Regular);
    EXPECT_GT(hello, 60);
    EXPECT_LT(hello, 110);
    // The space between the words makes the line wider than two single words.
    EXPECT_GT(fonts.lineWidth("Hello Hello", 32, FontStyle::Regular), 2 * hello);
    EXPECT_GT(fonts.lineWidth("Hello", 32, FontStyle::Bold), hello);
    EXPECT_NEAR(fonts.lineWidth("Hello", 64, FontStyle::Regular), 2 * hello, 4);
    EXPECT_EQ(fonts.lineWidth("", 32, FontStyle::Regular), 0);
    const float line = fonts.lineHeight(32, FontStyle::Regular);
    EXPECT_GE(line, 32);
    EXPECT_LE(line, 45);
}

TEST(TtfFontsSearch, FallsBackToTheSystemFontsNamingTheOneAContentFolderLacks) {
    const std::string old = Application::dataPath();
    const std::string folder = ::testing::TempDir() + "pennantia-fontless-content";
    // The folder exists but holds no font, unlike the other case's path; that difference decides
    // whether a warning is due.
    std::filesystem::create_directories(folder);
    struct Case {
        std::string content;
        int warnings;
    };
    for (const Case& c : {Case{"/nonexistent-content", 0}, Case{folder, 1}}) {
        Application::setDataPath(c.content);
        // Made anew for each case, so the count does not include the warnings of the case before.
        Log::Capture log;
        EXPECT_EQ(TtfFonts::findFontFile(FontStyle::Regular),
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        EXPECT_EQ(
            log.count(LogLevel::Warning, "the content folder has no font " + c.content +
                                             "/fonts/DejaVuSans.ttf; using "
                                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
            c.warnings)
            << log.text();
    }
    Application::setDataPath(old);
    std::filesystem::remove_all(folder);
}

} // namespace
