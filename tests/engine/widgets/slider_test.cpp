/*
 * Checks a slider's value from three sides: how input is clamped and rounded, when listeners hear
 * of it, and how it maps to and from screen positions. Setters drive the value in the first three
 * tests, which read back numbers, notifications or the anchors of the linked rects. The last test
 * goes the other way and derives the value from pointer presses and drags.
 */
#include "engine/widgets/slider.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

struct ClampCase {
    float min, max;
    bool whole;
    float input, value, normalized;
};

// normalized is taken from the stored value, not the input: 12.6 in 10..20 rounds to 13, giving
// (13 - 10) / 10 = 0.3. NaN falls to the minimum, and an empty range gives 0 where a division
// would have a zero divisor.
const ClampCase kClamps[] = {
    {0, 1, false, 0.25f, 0.25f, 0.25f},
    {0, 1, false, -3, 0, 0},
    {0, 1, false, 7, 1, 1},
    {0, 1, false, std::nanf(""), 0, 0},
    {10, 20, false, 12.5f, 12.5f, 0.25f},
    {10, 20, false, 0, 10, 0},
    {10, 20, true, 12.6f, 13, 0.3f},
    {20, 10, false, 15, 15, 0.5f}, // given the wrong way round: swapped
    {5, 5, false, 9, 5, 0},        // an empty range
};

TEST(Slider, ValuesAreClampedToTheRange) {
    for (const auto& c : kClamps) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        Slider& s =
            w.element(canvas.object(), "S", {0, 0}, {400, 40}).object().addComponent<Slider>();
        // Range and rounding go first, because setValue clamps against the current range; under
        // the default 0..1, an input of 12.5 would be stored as 1.
        s.setRange(c.min, c.max);
        s.setWholeNumbers(c.whole);
        s.setValue(c.input);
        EXPECT_NEAR(s.value(), c.value, 1e-5f) << c.min << ".." << c.max << " <- " << c.input;
        EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-5f) << c.input;
    }
}

// Changes are judged after clamping, so 2 is reported as 1 and the following 3 is not reported at
// all.
TEST(Slider, NotifiesOnlyWhenTheValueChanges) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    Slider& s = w.element(canvas.object(), "S", {0, 0}, {400, 40}).object().addComponent<Slider>();
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    s.setValue(0.5f);
    s.setValue(0.5f);
    s.setValue(2); // clamped to 1
    s.setValue(3); // still 1
    s.setValueWithoutNotify(0.1f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1}));
    EXPECT_FLOAT_EQ(s.value(), 0.1f);
}

struct DirectionCase {
    SliderDirection direction;
    Vec2 fillMin, fillMax, handleMin, handleMax;
};

// The fill covers a quarter of the bar from the side where the direction starts, so RightToLeft
// gives x 0.75..1. The handle's anchors meet at the value on the moving axis and stay stretched on
// the other. Exact comparison works because 0.25 and 0.75 are exact in binary.
TEST(Slider, TheFillRectAndHandleFollowTheValueInEachDirection) {
    const DirectionCase cases[] = {
        {SliderDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
        {SliderDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
        {SliderDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
        {SliderDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
    };
    for (const auto& c : cases) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& bar = w.element(canvas.object(), "Bar", {0, 0}, {400, 400});
        RectTransform& fill = w.fill(bar.object(), "Fill");
        RectTransform& handle = w.fill(bar.object(), "Handle");
        Slider& s = bar.object().addComponent<Slider>();
        s.fillRect = &fill;
        s.handleRect = &handle;
        s.setDirection(c.direction);
        s.setValue(0.25f);
        const int d = static_cast<int>(c.direction);
        EXPECT_EQ(fill.anchorMin(), c.fillMin) << d;
        EXPECT_EQ(fill.anchorMax(), c.fillMax) << d;
        EXPECT_EQ(handle.anchorMin(), c.handleMin) << d;
        EXPECT_EQ(handle.anchorMax(), c.handleMax) << d;
    }
}

TEST(Slider, PressAndDragMoveTheValueWhileInteractable) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    Image& bar = w.image(canvas.object(), "Bar", {0, 0}, {400, 40});
    RectTransform& area = w.fill(bar.object(), "FillArea");
    RectTransform& fill = w.fill(area.object(), "Fill");
    Slider& s = bar.object().addComponent<Slider>();
    s.fillRect = &fill;
    // The bar is 400 wide around x 540, so it starts at 340. A press 100 pixels in gives 100 / 400
    // = 0.25.
    const float left = 540 - 200, y = 960;
    w.down({left + 100, y});
    EXPECT_NEAR(s.value(), 0.25f, 1e-4f);
    w.move({left + 300, y});
    EXPECT_NEAR(s.value(), 0.75f, 1e-4f);
    w.move({left + 900, y - 500}); // dragged far off: clamped
    EXPECT_NEAR(s.value(), 1, 1e-4f);
    w.up({left + 900, y - 500});
    w.move({left, y}); // released: no more drags
    EXPECT_NEAR(s.value(), 1, 1e-4f);
    EXPECT_NEAR(fill.anchorMax().x, 1, 1e-4f);

    // If the press were accepted, the value would drop from 1 to 0.25.
    s.setInteractable(false);
    w.down({left + 100, y});
    w.up({left + 100, y});
    EXPECT_NEAR(s.value(), 1, 1e-4f);
}

} // namespace
