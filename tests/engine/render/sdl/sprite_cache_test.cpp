/*
 * Checks how the sprite cache rounds raster sizes and turns sprite names into file paths, through
 * static functions, so no window or back-end is set up.
 */
#include "engine/render/sdl/sprite_cache.hpp"

#include <gtest/gtest.h>

#include "engine/core/application.hpp"

namespace {
using engine::Application;
using engine::SpriteCache;

TEST(SpriteCache, QuantisesRasterSizesToSmallSteps) {
    struct Case {
        int in, out;
    };
    // From 16 up the expected sizes advance by an eighth of the power of two below: 100 lies past
    // 64, so it steps by 8 to 104.
    const Case cases[] = {{0, 1},   {1, 1},     {16, 16},   {17, 18},   {31, 32},     {32, 32},
                          {33, 36}, {100, 104}, {104, 104}, {105, 112}, {1080, 1152}, {1920, 1920}};
    for (const Case& c : cases)
        EXPECT_EQ(SpriteCache::quantise(c.in), c.out) << c.in;
    // Never smaller, never more than an eighth larger (past the exact small sizes).
    for (int n = 17; n < 5000; ++n) {
        const int q = SpriteCache::quantise(n);
        EXPECT_GE(q, n);
        EXPECT_LE(q, n + n / 8 + 1) << n;
    }
}

TEST(SpriteCache, ResolvesPathsUnderTheContentFolder) {
    // The data path is shared by the whole process, so the old one is put back at the end.
    const std::string old = Application::dataPath();
    Application::setDataPath("/some/content");
    EXPECT_EQ(SpriteCache::resolve("sprites/ball.svg"), "/some/content/sprites/ball.svg");
    EXPECT_EQ(SpriteCache::resolve("/abs/ball.svg"), "/abs/ball.svg");
    Application::setDataPath(old);
}

} // namespace
