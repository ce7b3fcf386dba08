// Colour conversions and brightness of Helper.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "game/utilities/helper.hpp"

namespace {

using engine::Color;

// Compares within a few units in the last place, because a fraction such as 127 / 255 may be
// rounded differently when reached by another calculation.
void ExpectColor(Color actual, Color expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Each channel is multiplied by 255 and floored: 0.5 gives 127.5, so 127 or 7F. Nothing is
// clamped: 2 gives 510, written 1FE, and -0.1 gives -25.5, floored to -26, whose 32-bit form is
// FFFFFFE6.
TEST(HelperColorTest, HexFromColorFloorsEachChannel) {
    const struct {
        Color color;
        bool includeHash;
        const char* expected;
    } cases[] = {
        {{1, 0.5f, 0, 1}, false, "FF7F00"},
        {{1, 0.5f, 0, 1}, true, "#FF7F00"},
        {{0.999f, 0.999f, 0.999f, 0}, false, "FEFEFE"}, // floored, not rounded; alpha unwritten
        {{0, 0, 0, 1}, false, "000000"},
        {{10 / 255.0f, 0.2f, 0.7f, 1}, false, "0A33B2"},
        {{2, 0, 0, 1}, false, "1FE0000"},          // out of range: more digits
        {{-0.1f, 0, 0, 1}, false, "FFFFFFE60000"}, // a negative step as 32-bit two's complement
    };
    for (const auto& c : cases)
        EXPECT_EQ(Helper::HexFromColor(c.color, c.includeHash), c.expected) << c.expected;
    EXPECT_EQ(Helper::HexFromColor({1, 1, 1, 1}), "FFFFFF") << "no hash by default";
}

// NaN and infinity have no integer value, and 1e10 times 255 does not fit in 32 bits. Converting
// such floats to an integer is undefined in C++, so they must be refused beforehand.
TEST(HelperColorTest, HexFromColorRefusesChannelsWithoutAStep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_THROW(Helper::HexFromColor({nan, 0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Helper::HexFromColor({0, inf, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Helper::HexFromColor({0, 0, 1e10f, 1}), std::invalid_argument);
}

TEST(HelperColorTest, ColorFromHexSkipsLeadingHashesAndIgnoresTheTail) {
    const Color orange{1, 127 / 255.0f, 0, 1};
    for (const char* text : {"##ff7f00", "FF7F00", "#Ff7F00", "FF7F00AA", "#ff7f00zz"})
        ExpectColor(Helper::ColorFromHex(text), orange, text);
}

// The exception type tells the cause. Length counts after the leading hashes, so "#FF7F0" has five
// digits and is out of range. Six characters with a non-digit among them, a space or minus sign
// included, are an invalid argument.
TEST(HelperColorTest, ColorFromHexRaisesOnShortOrBadText) {
    for (const char* text : {"", "#", "###", "#FF7F0", "FF7F"})
        EXPECT_THROW(Helper::ColorFromHex(text), std::out_of_range) << text;
    for (const char* text : {"GG0000", "#FF7F0G", "FF 7F0", "#-10000"})
        EXPECT_THROW(Helper::ColorFromHex(text), std::invalid_argument) << text;
}

// The three channels mostly differ, so exchanged channels would show. The test also guards the
// floor: k / 255 times 255 must not land just below k, or the digit pair would drop by one.
TEST(HelperColorTest, EveryStepSurvivesAHexRoundTrip) {
    for (int k = 0; k < 256; ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", k, 255 - k, k / 2);
        EXPECT_EQ(Helper::HexFromColor(Helper::ColorFromHex(hex)), hex);
    }
}

// Without a fourth argument ColorFromInt is opaque. FromArgb takes alpha first, so 128 must end up
// in a, not r.
TEST(HelperColorTest, IntegerChannelsAreFractionsOf255) {
    ExpectColor(Helper::ColorFromInt(255, 0, 0), {1, 0, 0, 1}, "opaque red");
    ExpectColor(Helper::ColorFromInt(0, 51, 255, 0), {0, 0.2f, 1, 0}, "clear");
    ExpectColor(Helper::FromArgb(128, 255, 0, 0), {1, 0, 0, 128 / 255.0f}, "alpha first");
    ExpectColor(Helper::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.25f), {0.1f, 0.2f, 0.3f, 0.25f},
                "WithAlpha");
}

// Negative factors scale toward 0, positive ones toward 255, then the fraction is cut and alpha
// kept. For 0.5, or 127.5 steps, factor -0.5 gives 63.75, so 63, and factor 0.5 gives 191.25, so
// 191.
TEST(HelperColorTest, BrightnessMovesTowardBlackOrWhiteInWholeSteps) {
    const struct {
        const char* name;
        Color color;
        float factor;
        Color expected;
    } cases[] = {
        {"factor 0 truncates",
         {0.5f, 0.999f, 0.1f, 0.3f},
         0,
         {127 / 255.0f, 254 / 255.0f, 25 / 255.0f, 0.3f}},
        {"black", {0.5f, 1, 0.2f, 0.7f}, -1, {0, 0, 0, 0.7f}},
        {"white", {0.5f, 0, 0.2f, 0.7f}, 1, {1, 1, 1, 0.7f}},
        {"half darker", {1, 0.5f, 0, 1}, -0.5f, {127 / 255.0f, 63 / 255.0f, 0, 1}},
        {"half lighter", {0, 0.5f, 1, 1}, 0.5f, {127 / 255.0f, 191 / 255.0f, 1, 1}},
    };
    for (const auto& c : cases)
        ExpectColor(Helper::ChangeColorBrightness(c.color, c.factor), c.expected, c.name);

    // A colour already on the steps comes back unchanged with factor 0.
    for (int k = 0; k < 256; ++k) {
        // The comparison is exact on purpose: a product falling slightly under k would be cut to k
        // - 1, making repeated calls darken a colour.
        const float step = static_cast<float>(k) / 255.0f;
        EXPECT_EQ(Helper::ChangeColorBrightness({step, step, step, 1}, 0).r, step) << k;
    }
}

} // namespace
