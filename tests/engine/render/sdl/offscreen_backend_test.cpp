/*
 * Draws small command lists into an offscreen surface and checks the pixels, the log and the
 * counters that tell what was rasterised, kept or skipped. A typical test fills the fixture's
 * list, runs one or more frames over it and reads single pixels back with a small tolerance.
 * Running a frame does not empty the list, so a test that wants another picture clears it first,
 * while the back-end and its caches carry on. The counters also run on through a test, which is
 * why they are read before and after a step and compared by difference.
 */
#include "engine/render/sdl/offscreen_backend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "support/quiet_log.hpp"

namespace {
using namespace engine;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlue{0, 0, 1, 1};
const Rgba8 kRed8{255, 0, 0, 255};
const Rgba8 kGreen8{0, 255, 0, 255};
const Rgba8 kBlue8{0, 0, 255, 255};
const Rgba8 kWhite8{255, 255, 255, 255};
const Rgba8 kMagenta8{255, 0, 255, 255};

::testing::AssertionResult near(Rgba8 actual, Rgba8 expected, int tolerance = 3) {
    // The tolerance is inclusive: with 3, a wanted 128 accepts 125 to 131. The channels are
    // widened to int first, so the subtraction cannot wrap around. Alpha is not compared.
    const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << "), wanted (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// An offscreen back-end with the test pictures as its content folder and the log captured.
struct OffscreenTest : testing::Test {
    // Members are built in this order before the constructor's body runs, so the old data path is
    // saved before it is replaced, and the log is already capturing when the back-end is made.
    // Destruction runs backwards, so the log outlives the back-end too.
    std::string oldData = Application::dataPath();
    QuietLog log;
    OffscreenBackend backend{{200, 100}};
    DrawList list;

    OffscreenTest() { Application::setDataPath(PENNANTIA_SOURCE_DIR "/tests/engine/render/data"); }
    ~OffscreenTest() override { Application::setDataPath(oldData); }
    // The list is left as it was, so calling this again draws the same commands as a steady next
    // frame.
    void frame(Color clear = kWhite) {
        backend.beginFrame(clear);
        backend.draw(list);
        backend.present();
    }
    SpriteCommand sprite(const char* path, Rect rect) {
        SpriteCommand c;
        c.path = path;
        c.rect = rect;
        return c;
    }
    // Creating a folder that already exists is no error, so this can be called for each file. The
    // folder is shared by the tests and stays afterwards, so names must differ wherever two files
    // are needed at once.
    std::filesystem::path tempFile(const std::string& name) {
        const auto dir = std::filesystem::temp_directory_path() / "pennantia_render_test";
        std::filesystem::create_directories(dir);
        return dir / name;
    }
};

TEST_F(OffscreenTest, ClearsAndFillsRectangles) {
    list.rect({10, 10, 20, 20}, {1, 0, 0, 1});
    list.rect({20, 20, 20, 20}, {1, 1, 1, 0.5f}); // half white over red and over blue
    frame(kBlue);
    EXPECT_TRUE(near(backend.pixel(0, 0), kBlue8));
    EXPECT_TRUE(near(backend.pixel(15, 15), kRed8));
    // Half-transparent white keeps the red at 255 and lifts green and blue from 0 to 0.5 * 255,
    // about 128. The two rectangles overlap at 20..30 on both axes.
    EXPECT_TRUE(near(backend.pixel(25, 25), {255, 128, 128, 255}));
    EXPECT_TRUE(near(backend.pixel(35, 35), {128, 128, 255, 255}));
    EXPECT_TRUE(near(backend.pixel(30, 15), kBlue8)); // the far edge is outside
}

TEST_F(OffscreenTest, TurnsAndRoundsRectangles) {
    RectCommand diamond;
    diamond.rect = {80, 30, 40, 40}; // centre (100, 50)
    diamond.color = {1, 0, 0, 1};
    diamond.rotation = 45;
    list.add(diamond);
    RectCommand rounded;
    rounded.rect = {150, 10, 40, 40};
    rounded.color = {0, 1, 0, 1};
    rounded.cornerRadius = 15;
    list.add(rounded);
    frame();
    // Turned by 45 degrees, the square holds the points whose x and y distances from the centre
    // add up to at most 20 * sqrt(2), about 28.3. So (100, 24) with 26 is inside, and (82, 32)
    // with 18 + 18 = 36 is outside.
    EXPECT_TRUE(near(backend.pixel(100, 50), kRed8));
    EXPECT_TRUE(near(backend.pixel(100, 24), kRed8));  // the top point reaches 28 up
    EXPECT_TRUE(near(backend.pixel(82, 32), kWhite8)); // the square's corner is empty
    EXPECT_TRUE(near(backend.pixel(170, 30), kGreen8));
    // The rounding's circle is centred at (165, 25) with radius 15. This pixel is 14 away on both
    // axes, about 19.8 in all, so it lies beyond the arc.
    EXPECT_TRUE(near(backend.pixel(151, 11), kWhite8)); // cut by the rounding
    EXPECT_TRUE(near(backend.pixel(170, 11), kGreen8)); // the straight top edge
}

TEST_F(OffscreenTest, ClipsToNestedRectangles) {
    list.pushClip({0, 0, 50, 50});
    list.pushClip({25, 0, 100, 100}); // effective: 25..50 x 0..50
    list.rect({0, 0, 200, 100}, {0, 1, 0, 1});
    list.popClip();
    // The pop must bring back the outer clip, not lift clipping altogether: red then fills 0..50
    // on both axes, over the green, and stops there. Were the inner clip still in force, (10, 10)
    // would stay white.
    list.rect({0, 0, 200, 100}, {1, 0, 0, 1});
    list.popClip();
    // This clip has nothing in common with the surface. An empty clip must not be taken for no
    // clip, or the blue would cover everything drawn before.
    list.pushClip({300, 300, 10, 10}); // outside: nothing inside is drawn
    list.rect({0, 0, 200, 100}, {0, 0, 1, 1});
    list.popClip();
    frame();
    EXPECT_TRUE(near(backend.pixel(30, 10), kRed8)); // red drawn after green, same clip
    EXPECT_TRUE(near(backend.pixel(10, 10), kRed8));
    EXPECT_TRUE(near(backend.pixel(60, 10), kWhite8));
    EXPECT_TRUE(near(backend.pixel(10, 60), kWhite8));
}

TEST_F(OffscreenTest, SkipsCommandsWithBrokenNumbers) {
    // NaN makes every ordered comparison false, so a plain range check can let it through. The
    // commands below put a broken number into a position, a size, a rotation, a text box and a
    // clip in turn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    list.rect({nan, 0, 10, 10}, {1, 0, 0, 1});
    list.rect({0, 0, inf, 10}, {1, 0, 0, 1});
    RectCommand turned;
    turned.rect = {0, 0, 50, 50};
    turned.color = {1, 0, 0, 1};
    turned.rotation = nan;
    list.add(turned);
    // 1e30 is finite, so a test for NaN and infinity alone does not catch it, yet it is far beyond
    // what an int can hold and cannot be converted to a pixel size.
    list.add(sprite("red_square.svg", {0, 0, 1e30f, 1e30f}));
    TextStyle style;
    list.text("broken", {nan, nan, 100, 50}, style, {1, 0, 0, 1});
    list.pushClip({nan, 0, 10, 10}); // clips everything inside away
    list.rect({0, 0, 200, 100}, {1, 0, 0, 1});
    list.popClip();
    // A good command after the broken ones shows that they are skipped one by one, and that
    // popping the broken clip leaves the surface open to drawing again.
    list.rect({100, 50, 10, 10}, {0, 0, 1, 1}); // still drawn
    frame();
    // Sampling every fifth pixel gives 40 x 20 points. The four inside the blue square are left
    // out and checked by the single pixel after the loop.
    for (int y = 0; y < 100; y += 5)
        for (int x = 0; x < 200; x += 5)
            if (!(x >= 100 && x < 110 && y >= 50 && y < 60)) {
                EXPECT_TRUE(near(backend.pixel(x, y), kWhite8)) << x << ", " << y;
            }
    EXPECT_TRUE(near(backend.pixel(105, 55), kBlue8));
}

TEST_F(OffscreenTest, DrawsSpritesTintedFlippedAndTurned) {
    list.add(sprite("red_square.svg", {10, 10, 40, 40}));
    // The picture is red on its left and blue on its right. Mirrored over 60..140, it must show
    // blue at x 70 and red at x 130.
    SpriteCommand flipped = sprite("halves.svg", {60, 10, 80, 40});
    flipped.flipX = true;
    list.add(flipped);
    SpriteCommand faded = sprite("halves.svg", {150, 10, 40, 20});
    faded.tint = {1, 1, 1, 0.5f};
    list.add(faded);
    // A quarter turn about the centre makes the 40 x 20 picture stand upright over 70..90 by
    // 50..90, so the two halves meet at y 70.
    SpriteCommand turned = sprite("halves.svg", {60, 60, 40, 20}); // centre (80, 70)
    turned.rotation = 90; // counter-clockwise: the red left half ends up below
    list.add(turned);
    frame();
    EXPECT_TRUE(near(backend.pixel(30, 30), kRed8));
    EXPECT_TRUE(near(backend.pixel(70, 30), kBlue8));
    EXPECT_TRUE(near(backend.pixel(130, 30), kRed8));
    EXPECT_TRUE(near(backend.pixel(155, 20), {255, 128, 128, 255}));
    EXPECT_TRUE(near(backend.pixel(80, 80), kRed8, 10));
    EXPECT_TRUE(near(backend.pixel(80, 60), kBlue8, 10));
}

TEST_F(OffscreenTest, DrawsAPartOfASpriteThroughItsUv) {
    SpriteCommand right = sprite("halves.svg", {0, 0, 40, 40});
    // The uv is a start and a size in fractions of the picture: from the middle, half the width
    // and the full height. That is the blue half, stretched over the whole rectangle; the whole
    // picture drawn here would be red at x 5.
    right.uv = {0.5f, 0, 0.5f, 1};
    list.add(right);
    frame();
    EXPECT_TRUE(near(backend.pixel(5, 20), kBlue8));
    EXPECT_TRUE(near(backend.pixel(35, 20), kBlue8));
}

TEST_F(OffscreenTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    SpriteCommand framed = sprite("frame.svg", {0, 0, 100, 100});
    framed.border = {10, 10, 10, 10};
    framed.borderScale = 1;
    list.add(framed);
    SpriteCommand mirrored = sprite("frame.svg", {100, 0, 100, 100});
    mirrored.border = {10, 10, 10, 10};
    mirrored.flipX = true;
    list.add(mirrored);
    frame();
    // The corner must keep its 10 pixels however large the rectangle is. Stretched evenly with the
    // rest it would grow, so x 14, just past the border, is the telling pixel.
    EXPECT_TRUE(near(backend.pixel(5, 5), kRed8));    // corner, 10 x 10
    EXPECT_TRUE(near(backend.pixel(14, 5), kGreen8)); // top edge right after it
    EXPECT_TRUE(near(backend.pixel(50, 5), kGreen8));
    EXPECT_TRUE(near(backend.pixel(50, 50), kWhite8)); // stretched middle
    EXPECT_TRUE(near(backend.pixel(14, 50), kWhite8));
    EXPECT_TRUE(near(backend.pixel(95, 95), kGreen8));
    // Within the mirrored picture this is column 95, which shows column 4 of the unmirrored one,
    // inside the red corner. Column 5 shows column 94, in the opposite, green corner.
    EXPECT_TRUE(near(backend.pixel(195, 5), kRed8)); // mirrored: the red corner is right
    EXPECT_TRUE(near(backend.pixel(105, 5), kGreen8));
}

TEST_F(OffscreenTest, MissingAndBrokenPicturesArePlaceholdersWarnedOnce) {
    list.add(sprite("no/such/file.svg", {0, 0, 20, 20}));
    list.add(sprite("broken.png", {30, 0, 20, 20}));
    list.add(sprite("broken.svg", {60, 0, 20, 20}));
    list.add(sprite("no/such/file.svg", {90, 0, 20, 20}));
    // Over three frames the missing file is asked for six times and each broken one three times,
    // yet each path may warn only once. Both uses of the missing path still have to show the
    // placeholder.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(near(backend.pixel(10, 10), kMagenta8));
    EXPECT_TRUE(near(backend.pixel(40, 10), kMagenta8));
    EXPECT_TRUE(near(backend.pixel(70, 10), kMagenta8));
    EXPECT_TRUE(near(backend.pixel(100, 10), kMagenta8));
    EXPECT_EQ(log.count(LogLevel::Warning, "no/such/file.svg"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "broken.png"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning, "broken.svg"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
    // Asked after the warnings were counted, so this checks only that a picture which cannot be
    // read has no size, not whether asking logs again.
    EXPECT_FALSE(backend.spriteSize("broken.png"));
}

TEST_F(OffscreenTest, ReportsNaturalSpriteSizes) {
    const auto size = backend.spriteSize("halves.svg");
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (Vec2{20, 10}));
}

// The size an SVG declares in pixels is read from its svg element without rasterising it at
// that size; one given in other units, or only by a view box, is what SDL_image makes of it.
TEST_F(OffscreenTest, AnSvgsNaturalSizeCostsNoRasterisationWhenItSaysItPlainly) {
    // The second row has fractions that are cut off, 64.9 to 64 and 32.7 to 32, and a stroke-width
    // that must not be read as the width. In the third, an inch is 96 pixels, so half an inch is
    // 48.
    const struct {
        const char* attributes;
        Vec2 natural;
        std::uint64_t rasterisations;
    } cases[] = {
        {R"(width="64" height="32")", {64, 32}, 0},
        {R"(height='32.7px' stroke-width="9" width='64.9px')", {64, 32}, 0},
        {R"(width="1in" height="0.5in")", {96, 48}, 1},
        {R"(viewBox="0 0 40 20")", {40, 20}, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a path of its own, so a size remembered for one file cannot answer for
        // the next.
        const auto file = tempFile("declared" + std::to_string(n++) + ".svg");
        // The unnamed stream is closed at the end of this statement, so the file is complete on
        // disk before its size is asked for.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << c.attributes
                            << "><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
        const auto before = backend.sprites().rasterisations();
        const auto size = backend.spriteSize(file.string());
        ASSERT_TRUE(size) << c.attributes;
        EXPECT_EQ(*size, c.natural) << c.attributes;
        EXPECT_EQ(backend.sprites().rasterisations() - before, c.rasterisations) << c.attributes;
    }
}

// A picture is rasterised at its drawn size when it is first drawn and once a new size holds
// from one frame to the next, and at a size step above it while its size changes; steady
// frames rasterise and render nothing again.
TEST_F(OffscreenTest, SteadyFramesRasteriseNothingAgain) {
    list.add(sprite("red_square.svg", {0, 0, 41, 41}));
    list.add(sprite("red_square.svg", {50, 0, 41, 41})); // the same size: the same texture
    TextStyle style;
    style.fontSize = 20;
    list.text("Steady text", {0, 50, 200, 50}, style, {0, 0, 0, 1});
    const auto before = backend.sprites().rasterisations();
    frame();
    const auto rasters = backend.sprites().rasterisations();
    const auto renders = backend.texts().renders();
    EXPECT_EQ(rasters - before, 1u) << "the 41 itself at once, for both";
    EXPECT_EQ(backend.sprites().textureCount(), 1u);
    // Without this, the later check that the number of renders stays the same would also pass if
    // no text were ever rendered.
    EXPECT_GT(renders, 0u);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(backend.sprites().rasterisations(), rasters);
    EXPECT_EQ(backend.texts().renders(), renders);

    // Growing to 43: the first frame makes and draws the 44-pixel step, the next the 43.
    list.clear();
    list.add(sprite("red_square.svg", {0, 0, 43, 43}));
    frame();
    EXPECT_EQ(backend.sprites().rasterisations(), rasters + 1);
    EXPECT_EQ(backend.sprites().textureCount(), 2u) << "the 41 and the 44-pixel step";
    // The size 43 has now held for two frames, so the exact picture replaces the step and costs
    // one more rasterisation. The frame after that must cost none.
    frame();
    EXPECT_EQ(backend.sprites().rasterisations(), rasters + 2);
    frame();
    EXPECT_EQ(backend.sprites().rasterisations(), rasters + 2);
    EXPECT_TRUE(near(backend.pixel(42, 42), {255, 0, 0, 255})) << "drawn to its last pixel";
    // The rectangle ends at 43, so 42 is its last pixel. The 44-pixel step shown unscaled would
    // spill into pixel 43.
    EXPECT_FALSE(near(backend.pixel(43, 43), {255, 0, 0, 255})) << "and not beyond";
}

// A command wholly under later opaque ones is not drawn, and the picture is the same as if
// it were: only unturned, fully opaque rectangles and pictures hide, and only what they cover
// as clipped.
TEST_F(OffscreenTest, WhatOpaqueCommandsCoverWholeIsNotDrawn) {
    // The string must outlive the table of cases, because one of the functions there captures it
    // by reference and takes its characters only when called. The circle leaves the corners of its
    // square picture see-through.
    const std::string dot = tempFile("dot.svg").string();
    std::ofstream(dot) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                       << R"(<circle cx="5" cy="5" r="5" fill="#0000ff"/></svg>)";
    struct Case {
        const char* what;
        // A std::function and not a plain function pointer, since two of the cases capture the
        // fixture or the path of the dot.
        std::function<void(DrawList&)> over; // drawn after the green square at 20..60
        bool hidden;
    };
    const Case cases[] = {
        {"an opaque rectangle over it",
         [](DrawList& l) {
             l.rect({10, 10, 60, 60}, {0, 0, 1, 1});
         },
         true},
        {"an opaque picture over it",
         [this](DrawList& l) {
             l.add(sprite("halves.svg", {10, 10, 60, 60}));
         },
         true},
        {"two opaque halves, neither whole",
         [](DrawList& l) {
             // The halves meet at x 40, in the middle of the green square's 20..60. Together they
             // cover it, but covering is judged one command at a time, so the square is still
             // drawn.
             l.rect({10, 10, 30, 60}, {0, 0, 1, 1});
             l.rect({40, 10, 30, 60}, {0, 0, 1, 1});
         },
         false},
        {"a see-through rectangle",
         [](DrawList& l) {
             l.rect({10, 10, 60, 60}, {0, 0, 1, 0.5f});
         },
         false},
        {"a picture with see-through parts",
         [&](DrawList& l) {
             l.add(sprite(dot.c_str(), {10, 10, 60, 60}));
         },
         false},
        {"a turned rectangle",
         [](DrawList& l) {
             RectCommand& r = l.addRect();
             r.rect = {0, 0, 80, 80};
             r.color = {0, 0, 1, 1};
             // Even at 10 degrees this rectangle covers the green square completely. It still must
             // not hide it, because turned commands are left out of the test for covering.
             r.rotation = 10;
         },
         false},
        {"an opaque rectangle clipped short of it",
         [](DrawList& l) {
             // Clipped at x 40, the blue covers only the left half of the square, though its own
             // rectangle would cover it all.
             l.pushClip({0, 0, 40, 100});
             l.rect({10, 10, 60, 60}, {0, 0, 1, 1});
             l.popClip();
         },
         false},
        {"a smaller one",
         [](DrawList& l) {
             l.rect({25, 25, 30, 30}, {0, 0, 1, 1});
         },
         false},
    };
    for (const Case& c : cases) {
        list.clear();
        list.rect({20, 20, 40, 40}, {0, 1, 0, 1});
        c.over(list);
        const auto before = backend.hiddenCommands();
        frame();
        EXPECT_EQ(backend.hiddenCommands() - before, c.hidden ? 1u : 0u) << c.what;
    }
    // The picture is what it would be with everything drawn.
    list.clear();
    list.rect({20, 20, 40, 40}, {0, 1, 0, 1});
    list.rect({10, 10, 60, 60}, {0, 0, 1, 1});
    frame();
    EXPECT_TRUE(near(backend.pixel(40, 40), kBlue8));
    EXPECT_TRUE(near(backend.pixel(75, 40), kWhite8));

    // Text under an opaque panel goes too.
    list.clear();
    TextStyle style;
    style.fontSize = 20;
    list.text("Hidden", {20, 20, 100, 30}, style, {0, 0, 0, 1});
    // The panel would paint over the text in either case, so the pixels cannot tell whether the
    // text was skipped; only the counter can.
    list.rect({0, 0, 200, 100}, {1, 1, 1, 1});
    const auto before = backend.hiddenCommands();
    frame();
    EXPECT_EQ(backend.hiddenCommands() - before, 1u);
}

TEST_F(OffscreenTest, UnusedTexturesAreDroppedAfterAWhile) {
    list.add(sprite("red_square.svg", {0, 0, 40, 40}));
    frame();
    EXPECT_EQ(backend.sprites().textureCount(), 1u);
    list.clear();
    // The loop runs one frame more than kKeepFrames, so the texture goes unused for longer than it
    // is kept.
    for (int i = 0; i <= SpriteCache::kKeepFrames; ++i)
        frame();
    EXPECT_EQ(backend.sprites().textureCount(), 0u);
    // And come back when drawn again.
    list.add(sprite("red_square.svg", {0, 0, 40, 40}));
    frame();
    EXPECT_TRUE(near(backend.pixel(20, 20), kRed8));
}

TEST_F(OffscreenTest, PreparedSpritesAreReadyWithoutDrawingAndStay) {
    // A list apart from the fixture's own, which stays empty, so the frames below draw none of
    // these sprites until the lists are assigned.
    DrawList ahead;
    ahead.add(sprite("red_square.svg", {0, 0, 40, 40}));
    SpriteCommand framed = sprite("frame.svg", {60, 60, 100, 50}); // nine-slice: its own size
    framed.border = {10, 10, 10, 10};
    framed.borderScale = 2;
    ahead.add(framed);
    SpriteCommand hidden = sprite("halves.svg", {0, 0, 40, 20}); // faded out still counts
    hidden.tint = {1, 1, 1, 0};
    ahead.add(hidden);
    backend.prepare(ahead);
    // Read after preparing, so the equal count at the end means that drawing made nothing more. It
    // also requires the prepared sizes to be just those the drawing asks for, with the nine-slice
    // and its border scale included.
    const auto rasters = backend.sprites().rasterisations();
    EXPECT_EQ(backend.sprites().textureCount(), 3u);

    // Nothing was drawn, and long after, the first frame drawing them makes nothing new.
    frame();
    EXPECT_TRUE(near(backend.pixel(20, 20), kWhite8));
    // As many idle frames as make a merely drawn texture disappear in the test before; prepared
    // ones have to survive them.
    for (int i = 0; i <= SpriteCache::kKeepFrames; ++i)
        frame();
    EXPECT_EQ(backend.sprites().textureCount(), 3u);
    list = ahead;
    frame();
    EXPECT_TRUE(near(backend.pixel(20, 20), kRed8));
    EXPECT_EQ(backend.sprites().rasterisations(), rasters);
}

TEST_F(OffscreenTest, DrawsTextInsideItsMeasuredBox) {
    TextStyle style;
    style.fontSize = 32;
    style.align = HorizontalAlign::Center;
    style.verticalAlign = VerticalAlign::Middle;
    const Rect box{0, 0, 200, 100};
    list.text("Hello", box, style, {0, 0, 0, 1});
    frame();
    const TextLayout& layout = backend.textLayouter().layout("Hello", style, box.size());
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    int dark = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (backend.pixel(x, y).r < 128) {
                ++dark;
                // One pixel of slack on each side allows for soft glyph edges and for line
                // positions that are not whole numbers.
                if (x < line.x - 1 || x > line.x + line.width + 1 || y < line.y - 1 ||
                    y > line.y + line.height + 1)
                    ++outside;
            }
    // An empty picture would have no dark pixels outside the line either, so enough dark ones must
    // be found for the next check to mean anything.
    EXPECT_GT(dark, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(line.width, 60);
    EXPECT_LT(line.width, 120);
}

TEST_F(OffscreenTest, TextTakesItsColourAndAlpha) {
    TextStyle style;
    style.fontSize = 40;
    list.text("MMMM", {0, 0, 200, 50}, style, {1, 0, 0, 1});
    list.text("MMMM", {0, 50, 200, 50}, style, {0, 0, 1, 0.5f});
    frame();
    int red = 0, halfBlue = 0, tooDark = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgba8 p = backend.pixel(x, y);
            if (y < 50 && p.r > 240 && p.g < 20 && p.b < 20)
                ++red;
            if (y >= 50 && p.b > 240 && p.r > 110 && p.r < 145)
                ++halfBlue;
            // Half blue over white leaves red at about 128. Where a glyph was blended twice, red
            // would fall to about 64 and be counted here.
            if (y >= 50 && p.r < 110)
                ++tooDark; // half-transparent blue over white never goes below half red
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(halfBlue, 100);
    EXPECT_EQ(tooDark, 0);
}

TEST_F(OffscreenTest, SavesPngAndJpegScreenshots) {
    list.rect({0, 0, 100, 100}, {1, 0, 0, 1});
    // The steps of a frame are written out so that both screenshots are taken after drawing but
    // before present.
    backend.beginFrame(kBlue);
    backend.draw(list);
    const auto png = tempFile("shot.png");
    const auto jpeg = tempFile("shot.jpeg");
    ASSERT_TRUE(backend.saveScreenshot(png.string()));
    ASSERT_TRUE(backend.saveScreenshot(jpeg.string()));
    backend.present();

    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 200);
    EXPECT_EQ(loaded->h, 100);
    // A PNG may load with or without alpha and in another channel order. RGBA32 means the bytes R,
    // G, B, A in memory on any machine, so the offsets below hold: row times pitch, plus four
    // bytes per column, plus the channel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_EQ(px[50 * rgba->pitch + 50 * 4 + 0], 255);  // red half
    EXPECT_EQ(px[50 * rgba->pitch + 150 * 4 + 2], 255); // blue half
    EXPECT_EQ(px[50 * rgba->pitch + 150 * 4 + 3], 255); // opaque
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    std::ifstream in(jpeg, std::ios::binary);
    // Starts as zeros, so a file that cannot be opened or is too short fails the checks. FF D8 is
    // how a JPEG file begins, which shows that the .jpeg ending chose the format.
    unsigned char magic[2] = {};
    in.read(reinterpret_cast<char*>(magic), 2);
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
}

TEST_F(OffscreenTest, AScreenshotIntoAMissingFolderFailsWithAWarning) {
    frame();
    EXPECT_FALSE(backend.saveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_EQ(log.count(LogLevel::Warning, "/nonexistent-folder/shot.png"), 1);
}

TEST_F(OffscreenTest, ResizesItsSurface) {
    backend.resize(50, 60);
    EXPECT_EQ(backend.size(), (PixelSize{50, 60}));
    list.rect({0, 0, 50, 60}, {1, 0, 0, 1});
    list.add(sprite("red_square.svg", {0, 0, 10, 10}));
    frame();
    EXPECT_TRUE(near(backend.pixel(49, 59), kRed8));
    // After the resize the columns are 0 to 49. Column 50 was valid at the old width of 200, so
    // this also shows that the bounds follow the new size.
    EXPECT_THROW(backend.pixel(50, 0), std::out_of_range);
}

} // namespace
