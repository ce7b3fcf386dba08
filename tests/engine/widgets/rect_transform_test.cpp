/*
 * Checks how anchors, pivot, position and size delta become a rectangle, and how that place is
 * carried through parents, canvas and window. The placement table tests the bare calculation. The
 * tree tests then repeat it on real elements with rotation, scale and canvas fit added, and the
 * setter tests cover solving for a size and marking layouts dirty. Rects are in an element's own
 * space with the pivot at (0, 0) and y growing upward, while window points have y growing
 * downward.
 */
#include "engine/widgets/rect_transform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/layout_group.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

// An absolute tolerance in units or pixels, wide enough for float rounding in chained transforms.
constexpr float kEps = 1e-3f;

// A failure is reported at the lines of this helper and not at the caller, so the text passed as
// what is needed to tell which check or table row failed.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

void expectNear(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.width, expected.width, kEps) << what;
    EXPECT_NEAR(actual.height, expected.height, kEps) << what;
}

struct PlacementCase {
    const char* name;
    Rect parent;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Starts at minus pivot times size, so it does not depend on where the element is placed.
    Rect rect;          // expected, in the element's local space
    Vec2 pivotPosition; // expected, in the parent's local space
};

// The parent rect (0, 0, 1000, 500) is a parent whose pivot is its bottom-left corner (a
// canvas); (-500, -250, 1000, 500) one whose pivot is its centre.
const PlacementCase kPlacements[] = {
    {"fixed size at the centre",
     {0, 0, 1000, 500},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {500, 250}},
    {"fixed size moved from the centre",
     {0, 0, 1000, 500},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {30, -40},
     {100, 50},
     {-50, -25, 100, 50},
     {530, 210}},
    {"stretched over the whole parent",
     {0, 0, 1000, 500},
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {0, 0},
     {-500, -250, 1000, 500},
     {500, 250}},
    {"stretched with margins",
     {0, 0, 1000, 500},
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -40},
     {-490, -230, 980, 460},
     {500, 250}},
    {"top-left corner, pivot top-left",
     {0, 0, 1000, 500},
     {0, 1},
     {0, 1},
     {0, 1},
     {10, -20},
     {100, 50},
     {0, -50, 100, 50},
     {10, 480}},
    {"bottom-right corner, pivot bottom-right",
     {0, 0, 1000, 500},
     {1, 0},
     {1, 0},
     {1, 0},
     {-5, 5},
     {100, 50},
     {-100, 0, 100, 50},
     {995, 5}},
    {"stretched across, fixed height",
     {0, 0, 1000, 500},
     {0, .5f},
     {1, .5f},
     {.5f, .5f},
     {20, 10},
     {-100, 80},
     {-450, -40, 900, 80},
     {520, 260}},
    {"split anchors, pivot bottom-left",
     {0, 0, 1000, 500},
     {.2f, .2f},
     {.6f, .8f},
     {0, 0},
     {0, 0},
     {0, 0},
     {0, 0, 400, 300},
     {200, 100}},
    {"split anchors, pivot top-right",
     {0, 0, 1000, 500},
     {.2f, .2f},
     {.6f, .8f},
     {1, 1},
     {0, 0},
     {10, 10},
     {-410, -310, 410, 310},
     {600, 400}},
    {"inside a parent pivoted at its centre",
     {-500, -250, 1000, 500},
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {0, 0}},
    {"top edge of a centred parent",
     {-500, -250, 1000, 500},
     {0, 1},
     {1, 1},
     {.5f, 1},
     {0, 0},
     {0, 120},
     {-500, -120, 1000, 120},
     {0, 250}},
};

TEST(RectTransformPlacement, AnchorsPivotAndSizeDeltaTable) {
    for (const auto& c : kPlacements) {
        // The size is the anchor span times the parent's size plus sizeDelta. The pivot lands at
        // the point between the anchors given by the pivot fraction, plus anchoredPosition. For
        // the split anchors with a top-right pivot the span is 0.4 * 1000 = 400 by 0.6 * 500 =
        // 300, so the size is 410 x 310, the rect starts at (-410, -310) and the pivot sits at
        // (600, 400).
        const RectLayout l = layoutInParent(c.parent, c.anchorMin, c.anchorMax, c.pivot,
                                            c.anchoredPosition, c.sizeDelta);
        expectNear(l.rect, c.rect, c.name);
        expectNear(l.pivotPosition, c.pivotPosition, c.name);
    }
}

TEST(RectTransformTree, RootCanvasDrivesItsOwnRectAndChildrenFollowTheTable) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& root = *canvas.getComponent<RectTransform>();
    // The canvas's own fields are ignored.
    root.setSizeDelta({5, 5});
    root.setPivot({0.5f, 0.5f});
    // A root canvas takes its rect from the window fit, with its origin at the bottom-left corner.
    // Its children's positions are measured from there.
    expectNear(root.rect(), {0, 0, 1080, 1920}, "root");

    RectTransform& bar =
        w.element(canvas.object(), "Bar", {0, -50}, {-100, 200}, {0, 1}, {1, 1}, {0.5f, 1});
    // Stretched across the top: 1080 - 100 = 980 wide and 200 high, hanging from its top-centre
    // pivot at y 1920 - 50 = 1870.
    expectNear(bar.rect(), {-490, -200, 980, 200}, "bar");
    expectNear(bar.layout().pivotPosition, {540, 1870}, "bar pivot");
    // A child of the bar, at its bottom-left corner.
    RectTransform& dot = w.element(bar.object(), "Dot", {10, 10}, {20, 20}, {0, 0}, {0, 0}, {0, 0});
    // The bar's bottom-left corner is (-490, -200) in the bar's space, and the offset of 10 each
    // way gives (-480, -190). Adding the bar's pivot (540, 1870) gives (60, 1680) in the canvas.
    expectNear(dot.layout().pivotPosition, {-480, -190}, "dot in bar");
    expectNear(dot.localToCanvas().apply({0, 0}), {60, 1680}, "dot in canvas");
}

TEST(RectTransformTree, RotationAndScaleTurnChildrenAboutThePivotAndKeepRects) {
    WidgetWorld w; // 1080 x 1920 window: one canvas unit is one pixel
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& panel = w.element(canvas.object(), "Panel", {0, 0}, {400, 200});
    // Centred on the panel's top-right corner, which is 200 right of and 100 above the panel's
    // pivot, so a turn or scale of the panel visibly moves it.
    RectTransform& child =
        w.element(panel.object(), "Child", {0, 0}, {40, 20}, {1, 1}, {1, 1}, {0.5f, 0.5f});
    const Vec2 centre{540, 960}; // the canvas centre in the window
    expectNear(*child.windowCenter(), {centre.x + 200, centre.y - 100}, "unturned");

    panel.setRotation(90); // counter-clockwise: the top-right corner goes to the top-left
    // The offset (200, 100) turns into (-100, 200), and up is a smaller y in the window.
    expectNear(*child.windowCenter(), {centre.x - 100, centre.y - 200}, "turned 90");
    panel.setRotation(0);
    panel.setLocalScale({2, 0.5f, 1});
    expectNear(*child.windowCenter(), {centre.x + 400, centre.y - 50}, "scaled");
    // The rects themselves do not change.
    expectNear(panel.rect(), {-200, -100, 400, 200}, "panel rect");
    expectNear(child.rect(), {-20, -10, 40, 20}, "child rect");
    // Window points map back into the element.
    expectNear(*child.windowToLocal({centre.x + 400, centre.y - 50}), {0, 0}, "inverse");
    // With a zero x scale all local x values fall on one line, so a window point cannot be mapped
    // back and the result is empty.
    panel.setLocalScale({0, 1, 1});
    EXPECT_FALSE(child.windowToLocal(centre)) << "a squashed element has no inverse";
}

TEST(RectTransformTree, CanvasFitScalesWindowPlacement) {
    WidgetWorld w({540, 1200}); // scale 0.5, the canvas 1080 x 2400 units to the edges
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& corner =
        w.element(canvas.object(), "Corner", {0, 0}, {100, 100}, {0, 0}, {0, 0}, {0, 0});
    expectNear(*corner.localToWindow({0, 0}), {0, 1200}, "canvas bottom-left");
    // The centre is 50 units from the corner, or 25 pixels at scale 0.5, measured up from the
    // window's bottom at 1200.
    expectNear(*corner.windowCenter(), {25, 1175}, "corner centre");
    RectTransform& top =
        w.element(canvas.object(), "Top", {0, 0}, {100, 100}, {0, 1}, {0, 1}, {0, 1});
    expectNear(*top.localToWindow({0, 0}), {0, 0}, "anchored to the top: the window's top");
}

TEST(RectTransformTree, ElementOutsideAnyCanvasHasNoWindowPlace) {
    WidgetWorld w;
    Object& loose = w.scene().createObject("Loose");
    RectTransform& rt = loose.addComponent<RectTransform>();
    rt.setSizeDelta({30, 40});
    // Without a parent rect the size delta is the size itself, placed around the centre pivot.
    expectNear(rt.rect(), {-15, -20, 30, 40}, "own size");
    EXPECT_EQ(rt.canvas(), nullptr);
    EXPECT_FALSE(rt.windowCenter());
}

TEST(RectTransformSetters, SetSizeSolvesSizeDeltaForStretchedAnchors) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& rt = w.fill(canvas.object(), "Fill");
    rt.setAnchors({0, 0}, {0.5f, 1});
    // The anchors already span 540 x 1920 units, so the stored delta has to be the wanted size
    // minus that span: -240 and -920.
    rt.setSize({300, 1000});
    expectNear(rt.sizeDelta(), {300 - 540, 1000 - 1920}, "sizeDelta");
    expectNear(rt.size(), {300, 1000}, "size");
}

TEST(RectTransformSetters, SettersMarkTheElementAndTheParentsLayoutGroupDirty) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& list = w.element(canvas.object(), "List", {0, 0}, {400, 400});
    auto& group = list.object().addComponent<VerticalLayoutGroup>();
    RectTransform& item = w.element(list.object(), "Item", {0, 0}, {100, 50});

    // Building the tree leaves the flags set, so they have to be cleared by a draw before the
    // checks below mean anything.
    w.draw(); // lays out and clears the flags
    EXPECT_FALSE(item.layoutDirty());
    EXPECT_FALSE(group.dirty());

    item.setSizeDelta({100, 50}); // unchanged: nothing to do
    EXPECT_FALSE(item.layoutDirty());
    EXPECT_FALSE(group.dirty());

    item.setSizeDelta({100, 80});
    EXPECT_TRUE(item.layoutDirty());
    // The group places its children by their sizes, so a changed item must also make the group lay
    // out again.
    EXPECT_TRUE(group.dirty());
    w.draw();
    EXPECT_FALSE(item.layoutDirty());
    EXPECT_FALSE(group.dirty());

    // Scale and rotation do not touch the layout.
    item.setRotation(30);
    item.setLocalScale({2, 2, 1});
    EXPECT_FALSE(item.layoutDirty());
    EXPECT_FALSE(group.dirty());
}

} // namespace
