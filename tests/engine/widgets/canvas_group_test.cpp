#include "engine/widgets/canvas_group.hpp"

#include <gtest/gtest.h>

#include "engine/widgets/canvas.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

struct GroupSpec {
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
};

TEST(CanvasGroupCombination, AlphaMultipliesFlagsAndDownTheTree) {
    for (const auto& c : kCases) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& outer = w.element(canvas.object(), "Outer", {0, 0}, {100, 100});
        RectTransform& middle = w.element(outer.object(), "Middle", {0, 0}, {100, 100});
        RectTransform& inner = w.element(middle.object(), "Inner", {0, 0}, {100, 100});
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
        for (const auto& n : canvas.layoutNodes())
            if (n.object == &leaf.object())
                node = &n;
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_NEAR(node->alpha, c.expected.alpha, 1e-6f) << c.name;
        EXPECT_EQ(node->interactable, c.expected.interactable) << c.name;
        EXPECT_EQ(node->blocksRaycasts, c.expected.blocksRaycasts) << c.name;
    }
}

} // namespace
