/*
 * Checks how canvas groups on an element's ancestors combine into one alpha and two flags. One
 * table puts groups at three nested levels and compares the state asked for a leaf with what the
 * canvas's layout pass gives the same leaf. The other puts a group or receiver above the root
 * canvas and follows its effect through drawing, raycasts and clicks.
 */
#include "engine/widgets/canvas_group.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/pointer_input_receiver.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

struct GroupSpec {
    // False means no component is added, and the other fields are not used.
    bool present;
    bool componentEnabled;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
};

struct CombineCase {
    const char* name;
    GroupSpec outer, middle, inner;
    GroupState expected;
};

constexpr GroupSpec kNone{false, true, 1, true, true};

// Alphas multiply, 0.5 * 0.4 = 0.2, and a flag holds only if no enabled group on the way up clears
// it. Each alpha is clamped before the product: -0.2 * -0.5 would otherwise give a visible 0.1,
// and 1.5 * 0.5 would give 0.75 and not 0.5. The switched-off group has alpha 0, so counting it
// would hide the leaf.
const CombineCase kCases[] = {
    {"no groups", kNone, kNone, kNone, {1, true, true}},
    {"alphas multiply",
     {true, true, 0.5f, true, true},
     kNone,
     {true, true, 0.4f, true, true},
     {0.2f, true, true}},
    {"interactable off above", {true, true, 1, false, true}, kNone, kNone, {1, false, true}},
    {"the group nearest the element", kNone, kNone, {true, true, 1, false, true}, {1, false, true}},
    {"an inner group cannot switch back on",
     {true, true, 1, false, false},
     kNone,
     {true, true, 1, true, true},
     {1, false, false}},
    {"blocksRaycasts off in the middle",
     kNone,
     {true, true, 0.5f, true, false},
     kNone,
     {0.5f, true, false}},
    {"a switched-off group counts as absent",
     {true, false, 0, false, false},
     kNone,
     {true, true, 0.5f, true, true},
     {0.5f, true, true}},
    // Fades whose curves overshoot write alphas outside 0..1; each counts clamped.
    {"an alpha above 1 counts as 1",
     {true, true, 1.5f, true, true},
     kNone,
     {true, true, 0.5f, true, true},
     {0.5f, true, true}},
    {"two negative alphas stay invisible",
     {true, true, -0.2f, true, true},
     kNone,
     {true, true, -0.5f, true, true},
     {0, true, true}},
    {"an alpha that is not a number counts as 0",
     kNone,
     {true, true, std::nanf(""), true, true},
     kNone,
     {0, true, true}},
};

TEST(CanvasGroupCombination, AlphaMultipliesFlagsAndDownTheTree) {
    for (const auto& c : kCases) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& outer = w.element(canvas.object(), "Outer", {0, 0}, {100, 100});
        RectTransform& middle = w.element(outer.object(), "Middle", {0, 0}, {100, 100});
        RectTransform& inner = w.element(middle.object(), "Inner", {0, 0}, {100, 100});
        // The leaf has no group, so all it gets comes from above.
        RectTransform& leaf = w.element(inner.object(), "Leaf", {0, 0}, {100, 100});
        const std::pair<RectTransform*, GroupSpec> specs[] = {
            {&outer, c.outer}, {&middle, c.middle}, {&inner, c.inner}};
        for (const auto& [rt, spec] : specs) {
            if (!spec.present)
                continue;
            auto& g = rt->object().addComponent<CanvasGroup>();
            g.alpha = spec.alpha;
            g.interactable = spec.interactable;
            g.blocksRaycasts = spec.blocksRaycasts;
            g.setEnabled(spec.componentEnabled);
        }
        const GroupState s = CanvasGroup::stateOf(leaf.object());
        EXPECT_NEAR(s.alpha, c.expected.alpha, 1e-6f) << c.name;
        EXPECT_EQ(s.interactable, c.expected.interactable) << c.name;
        EXPECT_EQ(s.blocksRaycasts, c.expected.blocksRaycasts) << c.name;

        // The canvas's layout pass combines the same way.
        const CanvasNode* node = nullptr;
        // Looks up the leaf's entry by object; the pointer stays null if the layout pass left it
        // out.
        for (const auto& n : canvas.layoutNodes())
            if (n.object == &leaf.object())
                node = &n;
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_NEAR(node->alpha, c.expected.alpha, 1e-6f) << c.name;
        EXPECT_EQ(node->interactable, c.expected.interactable) << c.name;
        EXPECT_EQ(node->blocksRaycasts, c.expected.blocksRaycasts) << c.name;
    }
}

// A group or a switched-off receiver on an object above the root canvas (a screen's root
// object holding its canvas) applies to the canvas's whole tree.
struct AboveCase {
    const char* name;
    void (*setup)(Object& above);
    float drawnAlpha;
    // hit tells whether the ray finds the face, clicked whether the button also responds; under a
    // group that is not interactable the face takes the ray but the button does not click.
    bool hit, clicked;
};

const AboveCase kAbove[] = {
    {"nothing above", [](Object&) {}, 1, true, true},
    {"alpha above the canvas", [](Object& o) { o.addComponent<CanvasGroup>().alpha = 0.5f; }, 0.5f,
     true, true},
    {"rays let through above the canvas",
     [](Object& o) { o.addComponent<CanvasGroup>().blocksRaycasts = false; }, 1, false, false},
    {"not interactable above the canvas",
     [](Object& o) { o.addComponent<CanvasGroup>().interactable = false; }, 0.5f, true, false},
    {"a switched-off receiver above the canvas",
     [](Object& o) { o.addComponent<PointerInputReceiver>().setEnabled(false); }, 1, false, false},
};

TEST(CanvasGroupCombination, GroupsAndReceiversAboveTheRootCanvasApplyToItsTree) {
    for (const auto& c : kAbove) {
        WidgetWorld w;
        // A plain object without a canvas; the canvas is built by hand below so that it can be its
        // child.
        Object& screen = w.scene().createObject("Screen");
        Object& canvasObject = w.scene().createObject("Canvas", &screen);
        canvasObject.addComponent<RectTransform>();
        canvasObject.addComponent<Canvas>();
        Image& face = w.image(canvasObject, "Face", {0, 0}, {300, 100});
        Button& button = face.object().addComponent<Button>();
        // Makes the disabled state visible: in the not interactable case the 0.5 comes from this
        // tint, as that group leaves alpha at its default of 1.
        button.colors.disabledColor = {1, 1, 1, 0.5f};
        int clicks = 0;
        button.onClick.addListener([&] { ++clicks; });
        // Runs after the tree is built, so the change above must reach elements that already
        // exist.
        c.setup(screen);

        const auto rects = widget_test::commandsOf<RectCommand>(w.draw());
        ASSERT_EQ(rects.size(), 1u) << c.name;
        EXPECT_NEAR(rects[0].color.a, c.drawnAlpha, 1e-6f) << c.name;
        const Vec2 centre = w.centreOf(*face.getComponent<RectTransform>());
        // The comparison is also false when the ray hits nothing.
        EXPECT_EQ(EventSystem::raycastAll(centre).object == &face.object(), c.hit) << c.name;
        w.click(centre);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
    }
}

} // namespace
