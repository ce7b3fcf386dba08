// Textures made in code: sizes, pixels as stored, filling, and publishing with apply().
#include "engine/render/texture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {
using namespace engine;

// Both ends of the range are tried: sizes of 1 and kMaxSize are accepted, while 0, negative sizes
// and kMaxSize + 1 throw.
TEST(TextureTest, SizesOutsideTheRangeAreRefused) {
    const struct {
        int width, height;
        bool ok;
    } cases[] = {
        {1, 1, true},
        {3, 2, true},
        {Texture::kMaxSize, 1, true},
        {0, 4, false},
        {4, 0, false},
        {-1, 4, false},
        {4, -3, false},
        {Texture::kMaxSize + 1, 1, false},
    };
    for (const auto& c : cases) {
        if (c.ok) {
            Texture t(c.width, c.height);
            EXPECT_EQ(t.width(), c.width);
            EXPECT_EQ(t.height(), c.height);
            // Four bytes a pixel, with no padding between rows.
            EXPECT_EQ(t.bytes().size(), static_cast<std::size_t>(c.width) * c.height * 4);
        } else {
            EXPECT_THROW(Texture(c.width, c.height), std::invalid_argument)
                << c.width << " x " << c.height;
        }
    }
}

TEST(TextureTest, ANewTextureIsTransparentBlackAndNotYetApplied) {
    Texture t(2, 2);
    EXPECT_EQ(t.getPixel(1, 1), (Color{0, 0, 0, 0}));
    EXPECT_EQ(t.revision(), 0u);
    EXPECT_TRUE(t.hasUnappliedChanges());
}

TEST(TextureTest, ChannelsAreStoredInWholeStepsRounded) {
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.499 gives 127.2 and so
    // 127. Values outside 0..1, infinities included, are clamped, and NaN becomes 0.
    const struct {
        float channel;
        int stored;
    } cases[] = {{0, 0},     {1, 255}, {0.5f, 128},        {0.499f, 127},   {1.0f / 255, 1},
                 {-0.5f, 0}, {2, 255}, {std::nanf(""), 0}, {INFINITY, 255}, {-INFINITY, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Texture::toByte(c.channel), c.stored) << c.channel;
}

TEST(TextureTest, PixelsAreAddressedFromTheTopLeftRowByRow) {
    // A channel sits at (y * width + x) * 4 + channel, in the order red, green, blue, alpha. The
    // red of (2, 0) is byte 8, the alpha of (0, 1) is byte 15.
    Texture t(3, 2);
    t.setPixel(2, 0, {1, 0, 0, 1});
    t.setPixel(0, 1, {0, 0, 1, 0.5f});
    const std::vector<std::uint8_t>& b = t.bytes();
    EXPECT_EQ(b[(0 * 3 + 2) * 4 + 0], 255);
    EXPECT_EQ(b[(1 * 3 + 0) * 4 + 2], 255);
    EXPECT_EQ(b[(1 * 3 + 0) * 4 + 3], 128);
    EXPECT_EQ(t.getPixel(2, 0), (Color{1, 0, 0, 1}));
    // 0.5 comes back as 128 / 255 = 0.502, hence the tolerance of one step.
    EXPECT_NEAR(t.getPixel(0, 1).a, 0.5f, 1.0f / 255);

    // x = 3 must be refused although its pixel index, 3, is that of pixel (0, 1); checking only
    // the index would miss it.
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        EXPECT_THROW(t.getPixel(x, y), std::out_of_range) << x << "," << y;
        EXPECT_THROW(t.setPixel(x, y, {}), std::out_of_range) << x << "," << y;
    }
}

TEST(TextureTest, FillAndSetPixelsCoverEveryPixel) {
    Texture t(2, 2);
    t.fill({0.2f, 0.4f, 0.6f, 1});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            const Color c = t.getPixel(x, y);
            EXPECT_NEAR(c.r, 0.2f, 1.0f / 255);
            EXPECT_NEAR(c.g, 0.4f, 1.0f / 255);
            EXPECT_NEAR(c.b, 0.6f, 1.0f / 255);
        }
    // Colours go row by row, so the second is (1, 0) and the third (0, 1).
    t.setPixels({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}});
    EXPECT_EQ(t.getPixel(1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(t.getPixel(0, 1), (Color{0, 0, 1, 1}));
    // Four colours are needed; a wrong count must be refused before anything is written.
    EXPECT_THROW(t.setPixels({{1, 0, 0, 1}}), std::invalid_argument);
    EXPECT_EQ(t.getPixel(0, 0), (Color{1, 0, 0, 1})) << "a refused write changes nothing";
}

TEST(TextureTest, ApplyPublishesAndWritesMarkItOutOfDate) {
    Texture t(1, 1);
    t.apply();
    EXPECT_EQ(t.revision(), 1u);
    EXPECT_FALSE(t.hasUnappliedChanges());
    // A write only sets the flag; the revision moves on apply alone.
    t.setPixel(0, 0, {1, 1, 1, 1});
    EXPECT_TRUE(t.hasUnappliedChanges());
    EXPECT_EQ(t.revision(), 1u);
    t.apply();
    EXPECT_EQ(t.revision(), 2u);
    EXPECT_FALSE(t.hasUnappliedChanges());
}

} // namespace
