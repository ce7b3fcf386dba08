// Solid-colour textures made by Helper::MakeTex.
#include "game/utilities/helper.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Builds textures of several sizes and reads back their bytes, which lie four to a pixel in the
// order red, green, blue, alpha. A texture has to come out with its pixels already applied, and a
// size without area has to raise.
TEST(HelperTextureTest, MakeTexFillsEveryPixelAndAppliesThem) {
    // A channel is stored as its value times 255, rounded to nearest after clamping: 0.5 gives
    // 127.5 and is stored as 128, 0.25 gives 63.75 and becomes 64, and 2 is held at 255.
    const struct {
        int width, height;
        engine::Color color;
        std::uint8_t r, g, b, a; // as stored
    } cases[] = {
        {1, 1, {1, 0, 0, 1}, 255, 0, 0, 255},
        {4, 3, {1, 0.5f, 0, 0.25f}, 255, 128, 0, 64},
        {16, 2, {0, 0, 0, 0}, 0, 0, 0, 0},
        {2, 5, {2, -1, 0.2f, 1}, 255, 0, 51, 255}, // clamped to the channel range
    };
    for (const auto& c : cases) {
        const engine::Texture t = Helper::MakeTex(c.width, c.height, c.color);
        EXPECT_EQ(t.width(), c.width);
        EXPECT_EQ(t.height(), c.height);
        EXPECT_EQ(t.revision(), 1u) << "applied once";
        EXPECT_FALSE(t.hasUnappliedChanges());
        const auto& bytes = t.bytes();
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(c.width * c.height * 4));
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            ASSERT_EQ(bytes[i], c.r) << c.width << "x" << c.height << " pixel " << i / 4;
            ASSERT_EQ(bytes[i + 1], c.g) << c.width << "x" << c.height << " pixel " << i / 4;
            ASSERT_EQ(bytes[i + 2], c.b) << c.width << "x" << c.height << " pixel " << i / 4;
            ASSERT_EQ(bytes[i + 3], c.a) << c.width << "x" << c.height << " pixel " << i / 4;
        }
    }
}

TEST(HelperTextureTest, MakeTexRefusesAnEmptyOrNegativeSize) {
    for (const auto& [w, h] : {std::pair{0, 1}, {1, 0}, {-4, 4}, {4, -4}, {0, 0}})
        EXPECT_THROW(Helper::MakeTex(w, h, {1, 1, 1, 1}), std::invalid_argument) << w << "x" << h;
}

} // namespace
