/*
 * Checks where layout groups put their children by building small widget trees and comparing the
 * resulting boxes with ones worked out by hand. The linear and grid tables share one pattern: a
 * fresh world per case, a group with its settings, then the children, whose boxes childBoxes reads
 * back and expectBoxes compares within 1e-3. Another test keeps one vertical list alive, changes
 * it step by step and draws before reading it again. The last checks the lower limit on columns
 * using a group that has no world around it.
 */
#include "engine/widgets/layout_group.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/widgets/grid_layout_group.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

/// The rects of the children in the group's local space (pivot at the group's centre).
std::vector<Rect> childBoxes(RectTransform& group) {
    std::vector<Rect> out;
    for (std::size_t i = 0; i < group.object().childCount(); ++i) {
        Object& c = group.object().child(i);
        // Inactive children take no place in a layout, so positions in the result count active
        // children and can differ from sibling indices.
        if (!c.activeSelf())
            continue;
        // Dereferenced without a check: an active child of the group must have a RectTransform.
        const RectTransform& rt = *c.getComponent<RectTransform>();
        const RectLayout l = rt.layout();
        // The rect is relative to the pivot, so the sum is the bottom-left corner whatever the
        // pivot is. A 200 x 100 child with pivot (0, 1) at (-200, 250) has its rect at (0, -100),
        // which gives (-200, 150).
        out.push_back({l.pivotPosition.x + l.rect.x, l.pivotPosition.y + l.rect.y, l.rect.width,
                       l.rect.height});
    }
    return out;
}

void expectBoxes(const std::vector<Rect>& actual, const std::vector<Rect>& expected,
                 const std::string& what) {
    // A fatal assertion leaves this helper but not the calling test. It keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(actual[i].width, expected[i].width, 1e-3f) << what << " child " << i;
        EXPECT_NEAR(actual[i].height, expected[i].height, 1e-3f) << what << " child " << i;
    }
}

// A 400 x 600 group centred at its pivot: its rect is (-200, -300, 400, 600), y up. Children
// of 100 x 50, 200 x 100 and 300 x 50.
struct LinearCase {
    const char* name;
    bool vertical;
    // With {10, 20, 30, 40} and upper-left alignment, the first value shifts children right and
    // the third shifts them down: A gets x = -200 + 10 = -190 and a bottom edge at 300 - 30 - 50 =
    // 220.
    Padding padding;
    float spacing;
    // Along the stack the block moves as one; across it each child is aligned on its own. Centred
    // with spacing 10, the block is 200 + 2 * 10 = 220 high and starts at y = 110, while the x
    // values -50, -100 and -150 depend on each child's width.
    TextAnchor alignment;
    // A controlled size replaces the child's own. Along the stack the children share what spacing
    // leaves, (600 - 2 * 30) / 3 = 180 each; across it they fill the group, 400 wide.
    bool controlWidth, controlHeight;
    // Listed in the order A, B, C. Children are not shrunk to fit: in the last case 600 units of
    // width in a 400 group start at -300, overhanging both edges by 100.
    std::vector<Rect> boxes; // bottom-left x, y, width, height
};

const LinearCase kLinear[] = {
    {"vertical, top-left, no padding",
     true,
     {},
     0,
     TextAnchor::UpperLeft,
     false,
     false,
     {{-200, 250, 100, 50}, {-200, 150, 200, 100}, {-200, 100, 300, 50}}},
    {"vertical with padding and spacing",
     true,
     {10, 20, 30, 40},
     5,
     TextAnchor::UpperLeft,
     false,
     false,
     {{-190, 220, 100, 50}, {-190, 115, 200, 100}, {-190, 60, 300, 50}}},
    {"vertical, centred both ways",
     true,
     {},
     10,
     TextAnchor::MiddleCenter,
     false,
     false,
     {{-50, 60, 100, 50}, {-100, -50, 200, 100}, {-150, -110, 300, 50}}},
    {"vertical, lower-right",
     true,
     {},
     0,
     TextAnchor::LowerRight,
     false,
     false,
     {{100, -150, 100, 50}, {0, -250, 200, 100}, {-100, -300, 300, 50}}},
    {"vertical, controlling both sizes",
     true,
     {0, 0, 0, 0},
     30,
     TextAnchor::UpperLeft,
     true,
     true,
     {{-200, 120, 400, 180}, {-200, -90, 400, 180}, {-200, -300, 400, 180}}},
    {"horizontal, top-left",
     false,
     {},
     10,
     TextAnchor::UpperLeft,
     false,
     false,
     {{-200, 250, 100, 50}, {-90, 200, 200, 100}, {120, 250, 300, 50}}},
    {"horizontal, middle-center, controlling height",
     false,
     {},
     0,
     TextAnchor::MiddleCenter,
     false,
     true,
     {{-300, -300, 100, 600}, {-200, -300, 200, 600}, {0, -300, 300, 600}}},
};

TEST(LinearLayoutGroup, PlacesChildrenByAlignmentPaddingSpacingAndControl) {
    for (const auto& c : kLinear) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& list = w.element(canvas.object(), "List", {0, 0}, {400, 600});
        LinearLayoutGroup* g = nullptr;
        if (c.vertical)
            g = &list.object().addComponent<VerticalLayoutGroup>();
        else
            g = &list.object().addComponent<HorizontalLayoutGroup>();
        g->setPadding(c.padding);
        g->setSpacing(c.spacing);
        g->setChildAlignment(c.alignment);
        g->setChildControl(c.controlWidth, c.controlHeight);
        // A's position and B's pivot are deliberately uneven and must not show in the result,
        // since the group decides where the boxes go.
        w.element(list.object(), "A", {7, 7}, {100, 50});
        w.element(list.object(), "B", {0, 0}, {200, 100}, {0, 0}, {0, 0}, {0, 1}); // other pivot
        w.element(list.object(), "C", {0, 0}, {300, 50});
        expectBoxes(childBoxes(list), c.boxes, c.name);
    }
}

TEST(LinearLayoutGroup, ArrangesAgainWhenChildrenChange) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& list = w.element(canvas.object(), "List", {0, 0}, {400, 600});
    auto& g = list.object().addComponent<VerticalLayoutGroup>();
    g.setSpacing(10);
    RectTransform& a = w.element(list.object(), "A", {0, 0}, {100, 50});
    RectTransform& b = w.element(list.object(), "B", {0, 0}, {100, 50});
    w.draw();
    expectBoxes(childBoxes(list), {{-200, 250, 100, 50}, {-200, 190, 100, 50}}, "two");

    // Growth pushes down from the fixed top: a's bottom is 300 - 100 = 200, then b's is 200 - 10 -
    // 50 = 140.
    a.setSizeDelta({100, 100}); // a child grows
    w.draw();
    expectBoxes(childBoxes(list), {{-200, 200, 100, 100}, {-200, 140, 100, 50}}, "grown");

    // The hidden child gives up its spacing as well as its height, so b moves right up to the top.
    a.object().setActive(false); // a child goes
    w.draw();
    expectBoxes(childBoxes(list), {{-200, 250, 100, 50}}, "one left");

    // The child a returns with its grown height of 100. In the order b, a, C the bottoms are 250,
    // then 250 - 10 - 100 = 140, then 140 - 10 - 20 = 110.
    a.object().setActive(true);
    b.object().setSiblingIndex(0);                                       // reordered
    RectTransform& c = w.element(list.object(), "C", {0, 0}, {100, 20}); // a child comes
    w.draw();
    expectBoxes(childBoxes(list),
                {{-200, 250, 100, 50}, {-200, 140, 100, 100}, {-200, 110, 100, 20}},
                "reordered and added");
    (void)c;

    list.setSizeDelta({400, 800}); // the group itself grows: its top moves up
    w.draw();
    // The top edge is now at 400, so b, first and 50 high, spans 350 to 400 with its central pivot
    // at 375.
    EXPECT_NEAR(b.layout().pivotPosition.y, 375, 1e-3f);
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    // Used with the fixed constraints; the test does not pass it on for Flexible.
    int count;
    TextAnchor alignment;
    int children;
    // In sibling order, row by row. Three flexible columns need 3 * 100 + 2 * 20 = 340 of the 400
    // units; a fourth would need 460. Alignment moves the whole block, so in the lower-right case
    // the lone cell of the second row stays at the block's left edge, x = 200 - 220 = -20.
    std::vector<Rect> boxes;
};

// A 400 x 300 grid (rect (-200, -150, 400, 300)), cells 100 x 50, spacing 20 x 10.
const GridCase kGrid[] = {
    {"flexible: three columns fit",
     GridConstraint::Flexible,
     0,
     TextAnchor::UpperLeft,
     4,
     {{-200, 100, 100, 50}, {-80, 100, 100, 50}, {40, 100, 100, 50}, {-200, 40, 100, 50}}},
    {"fixed two columns",
     GridConstraint::FixedColumnCount,
     2,
     TextAnchor::UpperLeft,
     3,
     {{-200, 100, 100, 50}, {-80, 100, 100, 50}, {-200, 40, 100, 50}}},
    {"fixed one row",
     GridConstraint::FixedRowCount,
     1,
     TextAnchor::UpperLeft,
     3,
     {{-200, 100, 100, 50}, {-80, 100, 100, 50}, {40, 100, 100, 50}}},
    {"centred block of two",
     GridConstraint::Flexible,
     0,
     TextAnchor::MiddleCenter,
     2,
     {{-110, -25, 100, 50}, {10, -25, 100, 50}}},
    {"lower-right",
     GridConstraint::FixedColumnCount,
     2,
     TextAnchor::LowerRight,
     3,
     {{-20, -90, 100, 50}, {100, -90, 100, 50}, {-20, -150, 100, 50}}},
};

TEST(GridLayoutGroup, FillsRowsFromTheTopLeftAndAlignsTheBlock) {
    for (const auto& c : kGrid) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& grid = w.element(canvas.object(), "Grid", {0, 0}, {400, 300});
        auto& g = grid.object().addComponent<GridLayoutGroup>();
        g.setCellSize({100, 50});
        g.setSpacing({20, 10});
        g.setChildAlignment(c.alignment);
        if (c.constraint != GridConstraint::Flexible)
            g.setConstraint(c.constraint, c.count);
        // The children start at 1 x 1, so the expected 100 x 50 boxes also show that the grid
        // imposes its cell size.
        for (int i = 0; i < c.children; ++i)
            w.element(grid.object(), "Cell" + std::to_string(i), {0, 0}, {1, 1});
        expectBoxes(childBoxes(grid), c.boxes, c.name);
    }
}

TEST(GridLayoutGroup, AtLeastOneColumnWhenCellsAreWiderThanTheGroup) {
    GridLayoutGroup g;
    g.setCellSize({500, 50});
    // Not even one 500-wide cell fits in 400, yet the answer stays at 1 so that the children still
    // have a column to go in.
    EXPECT_EQ(g.columnsFor(3, 400), 1);
    // A count of 0 is raised to 1 when it is stored.
    g.setConstraint(GridConstraint::FixedColumnCount, 0);
    EXPECT_EQ(g.constraintCount(), 1);
}

} // namespace
