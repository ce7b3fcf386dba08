/*
 * Checks how text is broken into lines, placed in a box, shrunk to fit, measured and cached. The
 * layouter asks a metrics object for line widths and heights, so its tests hand it one with fixed
 * character widths and work out the expected positions by hand. Compute returns a layout by value,
 * while layout returns a reference to a kept one that ages with endFrame. Further tests cover
 * stepping through UTF-8 text and the approximate metrics.
 */
#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {
using namespace engine;

// Every code point is fontSize/2 wide (a space too); lines are fontSize apart. At size 20 a
// character is 10 pixels wide. Counts the widths asked for.
class FixedMetrics : public FontMetrics {
public:
    float lineHeight(int fontSize, FontStyle) override { return static_cast<float>(fontSize); }
    float lineWidth(std::string_view text, int fontSize, FontStyle style) override {
        // Lets the cache test see whether a layout was measured again.
        ++widthCalls;
        int n = 0;
        // Counts code points, not bytes, so the two bytes C3 A9 are one character wide.
        for (std::size_t i = 0; i < text.size(); i = nextCodePoint(text, i))
            ++n;
        return n * fontSize * 0.5f * (style == FontStyle::Bold ? 2.0f : 1.0f);
    }
    int widthCalls = 0;
};

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& l : layout.lines)
        out.push_back(l.text);
    return out;
}

struct BreakCase {
    const char* name;
    const char* text;
    float boxWidth;
    bool wrap;
    std::vector<std::string> lines;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreaking : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaking, BreaksAsExpected) {
    const BreakCase& c = GetParam();
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    TextStyle style;
    style.fontSize = 20;
    style.wrap = c.wrap;
    const TextLayout layout = layouter.compute(c.text, style, {c.boxWidth, 1000});
    EXPECT_EQ(lineTexts(layout), c.lines);
}

// At 10 pixels a character, a 40-pixel box takes four: "abcdefghij" becomes "abcd", "efgh" and
// "ij". A line as wide as the box still fits, spaces at a break are dropped while leading ones
// stay, and a box narrower than one character still gets one per line. The case names become test
// names, so GoogleTest needs them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaking,
    testing::Values(
        BreakCase{"fits", "one two", 100, true, {"one two"}},
        BreakCase{"breaksAtSpaces", "one two three", 80, true, {"one two", "three"}},
        BreakCase{"exactWidthFits", "abcd efgh", 40, true, {"abcd", "efgh"}},
        BreakCase{
            "longWordBrokenBetweenCodePoints", "abcdefghij", 40, true, {"abcd", "efgh", "ij"}},
        BreakCase{"longWordAfterShortOne", "a bcdefgh", 40, true, {"a", "bcde", "fgh"}},
        BreakCase{"multiByteKeptWhole",
                  "\xC3\xA9\xC3\xA9\xC3\xA9",
                  20,
                  true,
                  {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        BreakCase{"lineBreaksKept", "a\nb\r\n\nc", 100, true, {"a", "b", "", "c"}},
        BreakCase{"noWrapKeepsLongLines", "one two three", 40, false, {"one two three"}},
        BreakCase{"noWrapStillBreaksAtNewlines", "one\ntwo", 10, false, {"one", "two"}},
        BreakCase{"narrowerThanOneCharacter", "ab", 5, true, {"a", "b"}},
        BreakCase{"spacesAtABreakMakeNoEmptyLine", "abcd  efgh", 40, true, {"abcd", "efgh"}},
        BreakCase{"aTrailingSpaceAtTheEdgeMakesNoLine", "abcd ", 40, true, {"abcd"}},
        BreakCase{"spacesThatFitStay", "ab  cd", 60, true, {"ab  cd"}},
        BreakCase{"leadingSpacesStay", " ab cd", 30, true, {" ab", "cd"}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, EmptyTextHasNoLinesAndNoSize) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    const TextLayout layout = layouter.compute("", TextStyle{}, {100, 100});
    // Empty text gives no line at all, unlike an empty line between two line breaks, which is kept
    // as "" in the cases above.
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_EQ(layout.size, (Vec2{0, 0}));
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layouter.measure("", 20, 0), (Vec2{0, 0}));
}

TEST(TextLayout, PlacesLinesByAlignment) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    TextStyle style;
    style.fontSize = 20;
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float firstX, secondX, firstY;
    };
    // Box 100 x 100; lines "ab" (20 wide) and "abcd" (40 wide), block 40 high.
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, 0, 0},
        {HorizontalAlign::Center, VerticalAlign::Middle, 40, 30, 30},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 80, 60, 60},
    };
    // Each line is aligned by its own width: centred, "ab" starts at (100 - 20) / 2 = 40 and
    // "abcd" at (100 - 40) / 2 = 30. The block moves down as a whole, by (100 - 40) / 2 = 30 in
    // the middle.
    for (const Case& c : cases) {
        style.align = c.h;
        style.verticalAlign = c.v;
        const TextLayout layout = layouter.compute("ab\nabcd", style, {100, 100});
        ASSERT_EQ(layout.lines.size(), 2u);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.firstX);
        EXPECT_FLOAT_EQ(layout.lines[1].x, c.secondX);
        EXPECT_FLOAT_EQ(layout.lines[0].y, c.firstY);
        EXPECT_FLOAT_EQ(layout.lines[1].y, c.firstY + 20);
        EXPECT_EQ(layout.size, (Vec2{40, 40}));
    }
}

TEST(TextLayout, LineSpacingSpreadsBaselines) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    TextStyle style;
    style.fontSize = 20;
    // Lines are 20 * 1.5 = 30 apart, so the third starts at 60. The total is 80 and not 90,
    // because no extra spacing follows the last line.
    style.lineSpacing = 1.5f;
    const TextLayout layout = layouter.compute("a\nb\nc", style, {100, 100});
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.lines[2].y, 60);
    EXPECT_FLOAT_EQ(layout.size.y, 20 + 2 * 30);
}

TEST(TextLayout, ShrinksToTheLargestSizeThatFits) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    TextStyle style;
    style.fontSize = 40;
    style.minFontSize = 10;
    // With wrapping on, the word could be split over two lines and size 25 would fit, so it is off
    // to let the width decide.
    style.wrap = false;
    // Ten characters in 100 pixels: each may be 10 wide, so size 20.
    TextLayout layout = layouter.compute("abcdefghij", style, {100, 50});
    EXPECT_EQ(layout.fontSize, 20);
    EXPECT_TRUE(layout.fits);

    // Already fits: stays at the asked size.
    layout = layouter.compute("ab", style, {100, 50});
    EXPECT_EQ(layout.fontSize, 40);

    // Cannot fit even at the minimum: the minimum, marked as not fitting.
    layout = layouter.compute(std::string(100, 'x'), style, {100, 50});
    EXPECT_EQ(layout.fontSize, 10);
    EXPECT_FALSE(layout.fits);

    // Without a minimum nothing shrinks.
    style.minFontSize = 0;
    layout = layouter.compute("abcdefghij", style, {100, 50});
    // The ten characters stay 200 wide in a 100-pixel box, so fits is false.
    EXPECT_EQ(layout.fontSize, 40);
    EXPECT_FALSE(layout.fits);
}

TEST(TextLayout, ShrinkWithWrappingCountsLines) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    TextStyle style;
    style.fontSize = 40;
    // Far below the expected 20, so the box and not the minimum sets the result.
    style.minFontSize = 4;
    // Four words of four letters in a 100 x 40 box. At size 20 (10 per char) two words a
    // line need 90 pixels: two lines of 20 = 40 high. At size 21 two lines are 42 high.
    const TextLayout layout = layouter.compute("aaaa bbbb cccc dddd", style, {100, 40});
    EXPECT_EQ(layout.fontSize, 20);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"aaaa bbbb", "cccc dddd"}));
}

TEST(TextLayout, MeasureWrapsAtTheGivenWidth) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    // A width of 0 means no wrapping, so 13 characters take 130 pixels on one line.
    EXPECT_EQ(layouter.measure("one two three", 20, 0), (Vec2{130, 20}));
    // Breaks into "one two" and "three"; the size takes the wider line, 70.
    EXPECT_EQ(layouter.measure("one two three", 20, 80), (Vec2{70, 40}));
    EXPECT_EQ(layouter.measure("ab", 20, 0, FontStyle::Bold), (Vec2{40, 20}));
}

TEST(TextLayout, CachesLayoutsUntilUnusedForAWhile) {
    FixedMetrics metrics;
    TextLayouter layouter(metrics);
    TextStyle style;
    style.fontSize = 20;
    layouter.layout("one two three", style, {80, 100});
    // Taken after the first layout, which had to measure; later lookups must not add to it.
    const int calls = metrics.widthCalls;
    for (int frame = 0; frame < 10; ++frame) {
        const TextLayout& again = layouter.layout("one two three", style, {80, 100});
        EXPECT_EQ(again.lines.size(), 2u);
        layouter.endFrame();
    }
    EXPECT_EQ(metrics.widthCalls, calls);
    // A different box is a different layout.
    layouter.layout("one two three", style, {200, 100});
    EXPECT_EQ(layouter.cachedCount(), 2u);
    // Neither layout is asked for here, so both age. The loop ends kKeepFrames + 2 frames, enough
    // to pass the limit.
    for (int frame = 0; frame <= TextLayouter::kKeepFrames + 1; ++frame)
        layouter.endFrame();
    EXPECT_EQ(layouter.cachedCount(), 0u);
}

TEST(TextLayout, NextCodePointSteps) {
    // Code points of one, two, three and four bytes, then a stray FF that counts as one byte. The
    // z may follow \xFF directly because it is no hex digit; a letter from a to f would be read as
    // part of the escape.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFFz";
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i < text.size(); i = nextCodePoint(text, i))
        stops.push_back(i);
    EXPECT_EQ(stops, (std::vector<std::size_t>{0, 1, 3, 6, 10, 11}));
    // A sequence cut short counts byte by byte.
    EXPECT_EQ(nextCodePoint("\xE2\x82", 0), 1u);
}

TEST(ApproximateFontMetrics, GrowsWithTextAndSize) {
    ApproximateFontMetrics m;
    EXPECT_GT(m.lineWidth("abcd", 20, FontStyle::Regular),
              m.lineWidth("ab", 20, FontStyle::Regular));
    EXPECT_GT(m.lineWidth("ab", 40, FontStyle::Regular), m.lineWidth("ab", 20, FontStyle::Regular));
    EXPECT_GT(m.lineWidth("ab", 20, FontStyle::Bold), m.lineWidth("ab", 20, FontStyle::Regular));
    EXPECT_GT(m.lineHeight(20, FontStyle::Regular), 20);
}

} // namespace
