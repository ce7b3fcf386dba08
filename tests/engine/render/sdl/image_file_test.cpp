// Reading pictures back: a screenshot written by the offscreen back-end reads back pixel for
// pixel; an unreadable file is none, with a warning.
#include "engine/render/sdl/image_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"

namespace {
using namespace engine;

TEST(ImageFile, AScreenshotReadsBackAsDrawn) {
    Log::Capture log;
    OffscreenBackend backend{{40, 20}};
    DrawList list;
    RectCommand half;
    // Red fills only the left 20 of the 40 columns over the blue clear, so a picture read back
    // mirrored, or with its red and blue channels swapped, fails the checks at x 5 and x 35.
    half.rect = {0, 0, 20, 20};
    half.color = {1, 0, 0, 1};
    list.add(half);
    backend.beginFrame({0, 0, 1, 1});
    backend.draw(list);
    backend.present();
    const auto dir = std::filesystem::temp_directory_path() / "pennantia_image_file_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    ASSERT_TRUE(backend.saveScreenshot(path));

    const auto image = loadImage(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 40);
    EXPECT_EQ(image->height(), 20);
    const Color left = image->getPixel(5, 10), right = image->getPixel(35, 10);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.b, 0.1f);
    EXPECT_GT(right.b, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    std::filesystem::remove_all(dir);

    // The folder has just been removed, so this file cannot exist. The count below spans the whole
    // test, so it also shows that saving and loading the good picture logged no warning.
    EXPECT_FALSE(loadImage((dir / "missing.png").string()));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

} // namespace
