/*
 * Checks how a canvas is fitted to the window and how its tree of elements becomes draw commands.
 * Most tests build a small widget world, change a component, draw again and pick out the commands
 * of one type to compare. Elements are placed in canvas units with y pointing up, while commands
 * are in window pixels with y pointing down, so expected boxes are worked out from the window's
 * centre, with the canvas scale applied and y negated. The remaining tests call the fitting, fill
 * and text measuring functions directly, or build the runtime by hand to control the order of
 * creation.
 */
#include "engine/widgets/canvas.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::commandsOf;
using widget_test::WidgetWorld;

constexpr float kEps = 1e-3f;

// Compares field by field within the tolerance, since scaling and turning leave rounding errors;
// `what` names the table row or element that failed.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.width, expected.width, kEps) << what;
    EXPECT_NEAR(actual.height, expected.height, kEps) << what;
}

struct FitCase {
    Vec2 window;
    float scale;
    Vec2 size; // the canvas in canvas units
};

// The reference fits whole and the canvas grows along the other side to the window's edges.
const FitCase kFits[] = {
    {{1080, 1920}, 1, {1080, 1920}},               // 9:16, the reference itself
    {{540, 960}, 0.5f, {1080, 1920}},              // same shape, smaller
    {{1080, 2340}, 1, {1080, 2340}},               // 9:19.5: taller
    {{1080, 2400}, 1, {1080, 2400}},               // 9:20
    {{1536, 2048}, 2048.0f / 1920, {1440, 1920}},  // 3:4 tablet: wider
    {{1200, 1920}, 1, {1200, 1920}},               // 10:16
    {{1080, 1080}, 0.5625f, {1920, 1920}},         // square
    {{1920, 1080}, 0.5625f, {3413.333f, 1920}},    // landscape
    {{100, 10000}, 100.0f / 1080, {1080, 108000}}, // a sliver
};

TEST(CanvasFit, ScalesToTheSmallerRatioAndFillsTheWindow) {
    for (const auto& c : kFits) {
        // The scale is the smaller of the two window-to-reference ratios, and the canvas size is
        // the window divided by it. For 1536 x 2048 the ratios are 1.422 and 1.067; the second
        // wins, and 1536 / 1.067 gives a canvas 1440 units wide.
        const CanvasFit f = CanvasFit::compute(c.window, {1080, 1920});
        const std::string what =
            std::to_string(int(c.window.x)) + "x" + std::to_string(int(c.window.y));
        EXPECT_NEAR(f.scale, c.scale, 1e-5f) << what;
        EXPECT_NEAR(f.reference.x, c.size.x, 0.05f) << what;
        EXPECT_NEAR(f.reference.y, c.size.y, 0.05f) << what;
        expectRect(f.area, {0, 0, c.window.x, c.window.y}, what);
        // The canvas's corners land on the window's corners (canvas y points up).
        const Vec2 bottomLeft = f.toWindow({0, 0});
        const Vec2 topRight = f.toWindow(f.reference);
        EXPECT_NEAR(bottomLeft.x, 0, 1e-2f) << what;
        EXPECT_NEAR(bottomLeft.y, c.window.y, 0.1f) << what;
        EXPECT_NEAR(topRight.x, c.window.x, 0.1f) << what;
        EXPECT_NEAR(topRight.y, 0, 0.1f) << what;
        // The way back divides by the scale and flips y. In the 540 x 960 window, pixel (10, 20)
        // becomes canvas point (20, 1920 - 40) = (20, 1880). The result is optional, and may be
        // dereferenced here because no window in the table is empty.
        const Vec2 back = *f.toCanvas({10, 20});
        EXPECT_NEAR(back.x, 10 / c.scale, 1e-2f) << what;
        EXPECT_NEAR(back.y, f.reference.y - 20 / c.scale, 0.1f) << what;
    }
}

TEST(CanvasFit, AnEmptyWindowHasNoScaleAndNoInverse) {
    // A width of 0 makes the smaller ratio 0. Mapping back would divide by it, so the answer is an
    // empty optional instead of a point.
    const CanvasFit f = CanvasFit::compute({0, 500}, {1080, 1920});
    EXPECT_EQ(f.scale, 0);
    EXPECT_FALSE(f.toCanvas({0, 0}));
}

TEST(CanvasDrawing, ElementsDrawInTreeOrderInWindowPixelsClippedToTheArea) {
    WidgetWorld w({1080, 1080}); // scale 0.5625, the canvas 1920 x 1920 units to the edges
    Canvas& canvas = w.canvas("Canvas");
    Image& back = w.image(canvas.object(), "Back", {0, 0}, {0, 0}, {1, 0, 0, 1});
    // With the anchors at opposite corners the size is counted from the parent's, so a size of 0 x
    // 0 means exactly as large as the canvas.
    back.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
    Image& box = w.image(back.object(), "Box", {100, 200}, {400, 160}, {0, 0, 1, 1});
    w.image(canvas.object(), "Top", {0, 0}, {10, 10}, {0, 1, 0, 1});

    const DrawList& list = w.draw();
    const auto clips = commandsOf<PushClipCommand>(list);
    ASSERT_EQ(clips.size(), 1u);
    expectRect(clips[0].rect, {0, 0, 1080, 1080}, "clip");
    const auto rects = commandsOf<RectCommand>(list);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].color, (Color{1, 0, 0, 1})) << "parent first";
    expectRect(rects[0].rect, {0, 0, 1080, 1080}, "back fills the canvas to the window's edges");
    EXPECT_EQ(rects[1].color, (Color{0, 0, 1, 1})) << "then its child";
    const float s = 0.5625f;
    // The box sits 100 right of and 200 above the centre (540, 540), which puts its own centre at
    // (596.25, 427.5). It measures 225 x 90 pixels, so its top-left corner is at (483.75, 382.5).
    const Vec2 centre{540 + 100 * s, 540 - 200 * s};
    expectRect(rects[1].rect, {centre.x - 200 * s, centre.y - 80 * s, 400 * s, 160 * s}, "box");
    EXPECT_EQ(rects[2].color, (Color{0, 1, 0, 1})) << "the later sibling last";
    (void)box;
}

TEST(CanvasDrawing, RotationScaleAndMirroringReachTheCommands) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    Image& img = w.image(canvas.object(), "Img", {0, 0}, {200, 100});
    img.sprite = "sprites/x.svg";
    img.getComponent<RectTransform>()->setPivot({0, 0}); // turns about its bottom-left corner
    img.transform().localEulerAngles = {0, 0, 90};
    // The scale applies along the element's own width before the turn, so the box is 400 x 100 and
    // not 200 x 200.
    img.transform().localScale = {2, 1, 1};
    auto sprites = commandsOf<SpriteCommand>(w.draw());
    ASSERT_EQ(sprites.size(), 1u);
    // The turn travels apart from the rectangle, which describes the box as if it lay unturned
    // around its final centre.
    EXPECT_NEAR(sprites[0].rotation, 90, 1e-3f);
    // Unrotated box 400 x 100 around the turned centre: the centre (200, 50) from the pivot
    // turns to (-50, 200), i.e. window (540 - 50, 960 - 200).
    expectRect(sprites[0].rect, {490 - 200, 760 - 50, 400, 100}, "turned box");
    EXPECT_FALSE(sprites[0].flipY);

    img.transform().localEulerAngles = {};
    img.transform().localScale = {-1, 1, 1};
    sprites = commandsOf<SpriteCommand>(w.draw());
    ASSERT_EQ(sprites.size(), 1u);
    // A left-to-right mirror is sent as a half turn plus a vertical flip: the half turn reverses
    // both axes and the flip puts the vertical one back.
    EXPECT_TRUE(sprites[0].flipY) << "a mirrored element draws flipped";
    // 180 and -180 degrees are the same turn, so either sign will do.
    EXPECT_NEAR(std::fabs(sprites[0].rotation), 180, 1e-3f);
    // The pivot is the bottom-left corner, so mirroring swings the box over to the left of x =
    // 540.
    expectRect(sprites[0].rect, {540 - 200, 960 - 100, 200, 100}, "mirrored to the left");

    img.transform().localScale = {0, 1, 1};
    EXPECT_TRUE(commandsOf<SpriteCommand>(w.draw()).empty()) << "scale 0 draws nothing";
}

TEST(CanvasDrawing, SwitchedOffCanvasesInactiveObjectsAndDisabledGraphicsDrawNothing) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    Image& a = w.image(canvas.object(), "A", {0, 0}, {10, 10});
    RectTransform& sub = w.element(canvas.object(), "Sub", {0, 0}, {100, 100});
    Canvas& nested = sub.object().addComponent<Canvas>();
    w.image(sub.object(), "B", {0, 0}, {10, 10});
    // Both images draw at the start, one directly on the canvas and one under the nested canvas;
    // the counts below are measured against these two.
    EXPECT_EQ(commandsOf<RectCommand>(w.draw()).size(), 2u);

    nested.setEnabled(false);
    EXPECT_EQ(commandsOf<RectCommand>(w.draw()).size(), 1u) << "a nested canvas hides its subtree";
    nested.setEnabled(true);
    a.setEnabled(false);
    EXPECT_EQ(commandsOf<RectCommand>(w.draw()).size(), 1u);
    a.setEnabled(true);
    sub.object().setActive(false);
    EXPECT_EQ(commandsOf<RectCommand>(w.draw()).size(), 1u);
    canvas.setEnabled(false);
    // The whole list must be empty, so a switched-off root canvas does not leave even its clip
    // behind.
    EXPECT_TRUE(w.draw().empty());
    canvas.setEnabled(true);
    sub.object().setActive(true);
    // Switching everything on again must bring back both images.
    EXPECT_EQ(commandsOf<RectCommand>(w.draw()).size(), 2u);
}

TEST(CanvasDrawing, RootCanvasesDrawBySortingOrderThenTreeOrder) {
    WidgetWorld w;
    // Created first, so it comes first in the tree; with order 10 it must still draw last.
    Canvas& popup = w.canvas("Popup", 10);
    Canvas& first = w.canvas("First");
    Canvas& second = w.canvas("Second");
    w.image(popup.object(), "P", {0, 0}, {10, 10}, {1, 0, 0, 1});
    w.image(first.object(), "F", {0, 0}, {10, 10}, {0, 1, 0, 1});
    w.image(second.object(), "S", {0, 0}, {10, 10}, {0, 0, 1, 1});
    // Draws a new frame on each call, so a changed order shows in the next result.
    auto colours = [&] {
        std::vector<Color> out;
        for (const auto& r : commandsOf<RectCommand>(w.draw()))
            out.push_back(r.color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Color>{{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}}));
    popup.sortingOrder = -1;
    EXPECT_EQ(colours(), (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
    // Now the three orders are equal and the tree alone decides: Second, moved to the front, then
    // Popup, then First.
    popup.sortingOrder = 0;
    second.object().setSiblingIndex(0); // now first in the tree
    EXPECT_EQ(colours(), (std::vector<Color>{{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}));
    // The list of roots follows the same order as the drawing, with the bottom canvas first.
    const auto roots = Canvas::rootCanvases();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], &second);
    EXPECT_EQ(roots[2], &first);
}

TEST(CanvasDrawing, TheWorldDrawsUnderEveryCanvasWhateverItsSortingOrder) {
    WidgetWorld w;
    Canvas& low = w.canvas("Low", -32768);
    w.image(low.object(), "Veil", {0, 0}, {10, 10}, {1, 0, 0, 1});
    Object& camera = w.scene().createObject("Camera");
    camera.transform().localPosition = {0, 0, -10};
    // A camera background is also a rectangle command and would be mistaken for the veil in the
    // search below.
    camera.addComponent<Camera>().clearBackground = false;
    Object& ball = w.scene().createObject("Ball"); // later in the tree than the canvas
    ball.addComponent<SpriteRenderer>().sprite = "sprites/ball.svg";
    const auto& commands = w.draw().commands();
    // The list's length stands for "not found"; the minimum then keeps the first position of each
    // kind.
    std::size_t sprite = commands.size(), veil = commands.size();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (std::holds_alternative<SpriteCommand>(commands[i]))
            sprite = std::min(sprite, i);
        if (std::holds_alternative<RectCommand>(commands[i]))
            veil = std::min(veil, i);
    }
    // Both must have been found before they are compared: a missing veil would keep the largest
    // index and let the last check pass.
    ASSERT_LT(sprite, commands.size());
    ASSERT_LT(veil, commands.size());
    EXPECT_LT(sprite, veil);
}

TEST(CanvasDrawing, GroupAlphaAndControlTintMultiplyTheColour) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& panel = w.element(canvas.object(), "Panel", {0, 0}, {500, 500});
    panel.object().addComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = w.element(panel.object(), "Inner", {0, 0}, {300, 300});
    inner.object().addComponent<CanvasGroup>().alpha = 0.5f;
    Image& img = w.image(inner.object(), "Img", {0, 0}, {10, 10}, {1, 1, 1, 0.8f});
    img.setTint({0.5f, 1, 1, 1});
    auto rects = commandsOf<RectCommand>(w.draw());
    ASSERT_EQ(rects.size(), 1u);
    // Nested groups multiply: 0.8 x 0.5 x 0.5 = 0.2. The tint has alpha 1 and changes just the red
    // part.
    EXPECT_NEAR(rects[0].color.a, 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(rects[0].color.r, 0.5f, 1e-5f);
    inner.getComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(commandsOf<RectCommand>(w.draw()).empty()) << "nothing to see at alpha 0";
}

TEST(CanvasDrawing, TextScalesWithTheCanvasAndMapsItsAlignment) {
    WidgetWorld w({540, 960}); // scale 0.5
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& rt = w.element(canvas.object(), "Label", {0, 0}, {600, 200});
    Text& t = rt.object().addComponent<Text>();
    t.text = "QUESTION 1";
    t.fontSize = 60;
    t.alignment = TextAnchor::LowerRight;
    t.bold = true;
    t.shrinkToFit = true;
    t.minFontSize = 20;
    auto texts = commandsOf<TextCommand>(w.draw());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "QUESTION 1");
    // Font sizes are scaled to window pixels like the boxes: 60 x 0.5 = 30, and the smallest size
    // 20 x 0.5 = 10.
    EXPECT_EQ(texts[0].style.fontSize, 30);
    EXPECT_EQ(texts[0].style.minFontSize, 10);
    EXPECT_EQ(texts[0].style.align, HorizontalAlign::Right);
    EXPECT_EQ(texts[0].style.verticalAlign, VerticalAlign::Bottom);
    EXPECT_EQ(texts[0].style.fontStyle, FontStyle::Bold);
    // 600 x 200 units become 300 x 100 pixels around the window's centre (270, 480).
    expectRect(texts[0].box, {270 - 150, 480 - 50, 300, 100}, "text box");

    t.shrinkToFit = false;
    t.alignment = TextAnchor::MiddleCenter;
    texts = commandsOf<TextCommand>(w.draw());
    // The component still holds its minimum of 20; the command carries 0 when shrinking is off.
    EXPECT_EQ(texts[0].style.minFontSize, 0) << "no shrinking asked";
    EXPECT_EQ(texts[0].style.align, HorizontalAlign::Center);
    EXPECT_EQ(texts[0].style.verticalAlign, VerticalAlign::Middle);
    t.text.clear();
    EXPECT_TRUE(commandsOf<TextCommand>(w.draw()).empty());
}

TEST(TextMeasuring, PreferredSizeUsesTheBackEndsMetricsInCanvasUnits) {
    WidgetWorld w({540, 960}); // the null back-end's approximate metrics: 0.55 em a letter
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& rt = w.element(canvas.object(), "Label", {0, 0}, {100, 400});
    Text& t = rt.object().addComponent<Text>();
    t.text = "ABCD EFGH";
    t.fontSize = 40;
    t.wrap = false;
    const Vec2 one = t.preferredSize();
    // Eight letters and a space of 0.3 em make 4.7 em, or 188 units at size 40. The window scale
    // of 0.5 must not show in the result.
    EXPECT_NEAR(one.x, (8 * 0.55f + 0.3f) * 40, 0.5f);
    t.wrap = true; // broken at the space to fit 100 units
    const Vec2 two = t.preferredSize();
    // Each line holds four letters, 2.2 em or 88 units, which fits in 100; the space at the break
    // adds no width.
    EXPECT_NEAR(two.x, 4 * 0.55f * 40, 0.5f);
    EXPECT_NEAR(two.y, 2 * one.y, 0.5f);
}

TEST(ImageTypes, FilledPartsTable) {
    // The rectangle has y pointing up while the picture's v runs down from its top, so filling
    // from the bottom draws the lower half with v from 0.5 to 1.
    const Rect r{-100, -20, 200, 40};
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        Rect drawn, uv;
    };
    // Amounts outside 0 to 1 are clamped: 1.5 fills everything and -1 nothing. NaN counts as 0, so
    // it cannot reach the drawn rectangle.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Start, 0.25f, {-100, -20, 50, 40}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, FillOrigin::End, 0.25f, {50, -20, 50, 40}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, FillOrigin::Start, 0.5f, {-100, -20, 200, 20}, {0, 0.5f, 1, 0.5f}},
        {FillMethod::Vertical, FillOrigin::End, 0.25f, {-100, 10, 200, 10}, {0, 0, 1, 0.25f}},
        {FillMethod::Horizontal, FillOrigin::Start, 1.5f, {-100, -20, 200, 40}, {0, 0, 1, 1}},
        {FillMethod::Horizontal, FillOrigin::Start, -1, {-100, -20, 0, 40}, {0, 0, 0, 1}},
        {FillMethod::Horizontal,
         FillOrigin::Start,
         std::nanf(""),
         {-100, -20, 0, 40},
         {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        Rect drawn, uv;
        Image::fillParts(r, c.method, c.origin, c.amount, drawn, uv);
        expectRect(drawn, c.drawn, "drawn " + std::to_string(c.amount));
        expectRect(uv, c.uv, "uv " + std::to_string(c.amount));
    }
}

TEST(ImageTypes, SlicedBordersScaleWithTheCanvasAndFilledDrawsPart) {
    WidgetWorld w({540, 960});
    Canvas& canvas = w.canvas("Canvas");
    Image& img = w.image(canvas.object(), "Bar", {0, 0}, {400, 100});
    img.sprite = "sprites/panel.svg";
    img.type = ImageType::Sliced;
    img.border = {10, 20, 30, 40};
    img.pixelsPerUnitMultiplier = 2;
    auto sprites = commandsOf<SpriteCommand>(w.draw());
    ASSERT_EQ(sprites.size(), 1u);
    // The second and fourth values change places between the component's border and the command's
    // insets.
    EXPECT_EQ(sprites[0].border, (Insets{10, 40, 30, 20}));
    // The canvas scale divided by the multiplier: 0.5 / 2 = 0.25.
    EXPECT_NEAR(sprites[0].borderScale, 0.25f, 1e-6f);

    img.type = ImageType::Filled;
    img.fillAmount = 0.5f;
    sprites = commandsOf<SpriteCommand>(w.draw());
    ASSERT_EQ(sprites.size(), 1u);
    // The border is still set on the image but applies to the sliced type, so a filled image sends
    // none.
    EXPECT_TRUE(sprites[0].border.isZero());
    // The full box is 200 x 50 pixels around (270, 480). Half the width remains and the left edge
    // stays at 170.
    expectRect(sprites[0].rect, {270 - 100, 480 - 25, 100, 50}, "left half");
    expectRect(sprites[0].uv, {0, 0, 0.5f, 1}, "left half of the picture");
    img.fillAmount = 0;
    EXPECT_TRUE(commandsOf<SpriteCommand>(w.draw()).empty());
}

TEST(CanvasLifetime, JoinsARenderSystemMadeAfterIt) {
    // Put together by hand because the canvas and its image have to exist before the render system
    // does.
    testing_support::TestRuntime rt;
    Object& o = rt.scene().createObject("Canvas");
    o.addComponent<RectTransform>();
    o.addComponent<Canvas>();
    Object& child = rt.scene().createObject("Img", &o);
    child.addComponent<RectTransform>();
    child.addComponent<Image>();
    NullBackend backend;
    RenderSystem render(rt.runtime, backend);
    rt.step(); // the canvas's update joins the new render system
    EXPECT_EQ(commandsOf<RectCommand>(render.drawList()).size(), 1u);
}

} // namespace
