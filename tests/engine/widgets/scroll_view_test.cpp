#include "engine/widgets/scroll_view.hpp"

#include <gtest/gtest.h>

#include "engine/widgets/button.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::commandsOf;
using widget_test::WidgetWorld;

// A 600 x 400 viewport in the middle of the 1080 x 1920 window (scale 1): window x 240..840,
// y 760..1160. The content is 1000 tall, ten 100-tall rows of buttons from its top, so the
// largest offset is 600. Row i's centre is at window y 810 + 100 i - offset.
struct ScrollWorld : WidgetWorld {
    Canvas& root = canvas("Screen");
    RectTransform& viewRect = element(root.object(), "List", {0, 0}, {600, 400});
    Image& backdrop = viewRect.object().addComponent<Image>();
    ScrollView& view = viewRect.object().addComponent<ScrollView>();
    RectTransform& content =
        element(viewRect.object(), "Content", {0, 0}, {0, 1000}, {0, 1}, {1, 1}, {0.5f, 1});
    std::vector<RectTransform*> rows;
    std::vector<Button*> buttons;
    std::vector<int> clicks = std::vector<int>(10, 0);

    ScrollWorld() {
        view.content = &content;
        for (int i = 0; i < 10; ++i) {
            RectTransform& row =
                element(content.object(), "Row" + std::to_string(i), {0, -50.0f - 100.0f * i},
                        {600, 100}, {0.5f, 1}, {0.5f, 1});
            row.object().addComponent<Image>();
            Button& b = row.object().addComponent<Button>();
            b.onClick.addListener([this, i] { ++clicks[i]; });
            rows.push_back(&row);
            buttons.push_back(&b);
        }
        rt.step();
    }
    static Vec2 rowCentre(int i, float offset = 0) { return {540, 810 + 100.0f * i - offset}; }
    /// Presses at from, moves just past the threshold, then on to dy (window pixels, negative
    /// is up), and releases there.
    void drag(Vec2 from, float dy) {
        down(from);
        move(from + Vec2{0, dy < 0 ? -24.0f : 24.0f});
        move(from + Vec2{0, dy});
        up(from + Vec2{0, dy});
        rt.step();
    }
};

TEST(ScrollView, DragsTheContentWithinItsBounds) {
    struct Case {
        const char* what;
        std::vector<float> drags;
        float offset;
    };
    const Case cases[] = {
        {"up by 300 past the threshold", {-324}, 300},
        {"up beyond the bottom", {-2000}, 600},
        {"down at the top", {300}, 0},
        {"up, then down a little", {-524, 124}, 400},
        {"up twice", {-224, -224}, 400},
        {"a move under the threshold", {-20}, 0},
    };
    for (const Case& c : cases) {
        ScrollWorld w;
        w.view.inertia = false;
        for (float dy : c.drags)
            w.drag(ScrollWorld::rowCentre(1), dy);
        EXPECT_NEAR(w.view.scrollOffset(), c.offset, 1e-3f) << c.what;
        EXPECT_NEAR(w.content.anchoredPosition().y, c.offset, 1e-3f) << c.what;
    }
}

TEST(ScrollView, AWheelOverItScrollsANotchAtATimeWithinItsBounds) {
    struct Case {
        const char* what;
        Vec2 at;
        std::vector<float> notches; // y: above 0 rolls away, towards the top
        float offset;
    };
    const Case cases[] = {
        {"one notch down", ScrollWorld::rowCentre(1), {-1}, 120},
        {"down and a trackpad's fraction back", ScrollWorld::rowCentre(1), {-2, 0.5f}, 180},
        {"far down stops at the bottom", ScrollWorld::rowCentre(0), {-50}, 600},
        {"up at the top stays there", ScrollWorld::rowCentre(1), {3}, 0},
        {"over the backdrop between rows", {300, 1150}, {-1}, 120},
        {"outside the view", {540, 400}, {-1}, 0},
    };
    for (const Case& c : cases) {
        ScrollWorld w;
        for (float y : c.notches) {
            w.rt.runtime.input().queuePointer({PointerEvent::Type::Wheel, c.at, 0, {0, y}});
            w.rt.step();
        }
        EXPECT_NEAR(w.view.scrollOffset(), c.offset, 1e-3f) << c.what;
        EXPECT_EQ(w.clicks, std::vector<int>(10, 0)) << c.what << ": a wheel presses nothing";
    }
}

TEST(ScrollView, OneFingerScrollsAtATime) {
    ScrollWorld w;
    w.view.inertia = false;
    const Vec2 at = ScrollWorld::rowCentre(1);
    w.down(at, 1);
    w.move(at - Vec2{0, 30}, 1);
    w.down(at, 2); // a second finger is ignored while the first holds its press
    w.move(at - Vec2{0, 300}, 2);
    w.move(at - Vec2{0, 130}, 1);
    EXPECT_NEAR(w.view.scrollOffset(), 100, 1e-3f);
    w.up(at, 2);
    w.up(at - Vec2{0, 130}, 1);

    // A press the event system dropped without an end does not block the next one.
    w.down(at, 3);
    w.events.reset();
    w.drag(at, -124);
    EXPECT_NEAR(w.view.scrollOffset(), 200, 1e-3f);
}

TEST(ScrollView, KeepsContentInBoundsWhenItChangesSize) {
    ScrollWorld w;
    w.view.setScrollOffset(600);
    EXPECT_NEAR(w.view.scrollOffset(), 600, 1e-3f);
    w.content.setSizeDelta({0, 700}); // max offset now 300
    w.rt.step();
    EXPECT_NEAR(w.view.scrollOffset(), 300, 1e-3f);
    w.content.setSizeDelta({0, 250}); // shorter than the viewport: back at the top
    w.rt.step();
    EXPECT_NEAR(w.view.scrollOffset(), 0, 1e-3f);
    EXPECT_NEAR(w.view.maxScrollOffset(), 0, 1e-3f);
    w.drag(ScrollWorld::rowCentre(1), -200);
    EXPECT_NEAR(w.view.scrollOffset(), 0, 1e-3f);
}

TEST(ScrollView, ATapOrSmallWobbleStillClicksTheRowAndAScrollDoesNot) {
    struct Case {
        float dy;
        int clicks;
        float offset;
    };
    // The pointer moves half the way, then the rest: at -30 the view takes over from there.
    const Case cases[] = {{0, 1, 0}, {10, 1, 0}, {-23, 1, 0}, {-60, 0, 30}};
    for (const Case& c : cases) {
        ScrollWorld w;
        w.view.inertia = false;
        const Vec2 at = ScrollWorld::rowCentre(1);
        w.down(at);
        if (c.dy != 0) {
            w.move(at + Vec2{0, c.dy / 2});
            w.move(at + Vec2{0, c.dy});
        }
        // Once the view takes the press, the row no longer looks pressed.
        EXPECT_EQ(w.buttons[1]->isHeld(), c.clicks == 1) << c.dy;
        w.up(at + Vec2{0, c.dy});
        w.rt.step();
        EXPECT_EQ(w.clicks[1], c.clicks) << c.dy;
        EXPECT_NEAR(w.view.scrollOffset(), c.offset, 1e-3f) << c.dy;
    }
}

TEST(ScrollView, RowsScrolledOutOfTheViewportTakeNoTaps) {
    ScrollWorld w;
    w.view.setScrollOffset(300); // rows 3..6 show
    w.rt.step();
    EXPECT_EQ(w.events.tap(*w.rows[4]), TapResult::Clicked);
    EXPECT_NE(w.events.tap(*w.rows[0]), TapResult::Clicked);
    EXPECT_NE(w.events.tap(*w.rows[8]), TapResult::Clicked);
    // Row 0 still lies at window y 460..560, above the viewport: a press there misses it.
    w.click(ScrollWorld::rowCentre(0, 300));
    EXPECT_EQ(w.clicks[0], 0);
    EXPECT_EQ(w.clicks[4], 1);
}

TEST(ScrollView, ClipsItsChildrenInTheDrawList) {
    ScrollWorld w;
    Image& after = w.image(w.root.object(), "After", {0, 700}, {100, 100});
    (void)after;
    const DrawList& list = w.draw();
    // The canvas's clip, the backdrop, the viewport's clip, ten rows, its end, then After.
    std::vector<std::size_t> pushes, pops, rects;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::holds_alternative<PushClipCommand>(list[i]))
            pushes.push_back(i);
        else if (std::holds_alternative<PopClipCommand>(list[i]))
            pops.push_back(i);
        else if (std::holds_alternative<RectCommand>(list[i]))
            rects.push_back(i);
    }
    ASSERT_EQ(pushes.size(), 2u);
    ASSERT_EQ(pops.size(), 2u);
    ASSERT_EQ(rects.size(), 12u);
    EXPECT_EQ(std::get<PushClipCommand>(list[pushes[1]]).rect, (Rect{240, 760, 600, 400}));
    EXPECT_LT(rects.front(), pushes[1]) << "the backdrop is not clipped by its own view";
    EXPECT_GT(rects[1], pushes[1]);
    EXPECT_LT(rects[10], pops[0]) << "every row inside the clip";
    EXPECT_GT(rects[11], pops[0]) << "a later sibling outside it";

    // The back-end is handed the same clip.
    const auto drawn = commandsOf<PushClipCommand>(w.backend.lastList());
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].rect, (Rect{240, 760, 600, 400}));

    // Switched off, the view clips nothing.
    w.view.setEnabled(false);
    EXPECT_EQ(commandsOf<PushClipCommand>(w.draw()).size(), 1u);
}

TEST(ScrollView, NestedViewsClipToTheOverlap) {
    ScrollWorld w;
    // A second view inside row 2 reaching below the outer viewport's bottom.
    RectTransform& inner = w.element(w.rows[2]->object(), "Inner", {0, -100}, {300, 400});
    inner.object().addComponent<ScrollView>();
    w.image(inner.object(), "Cell", {0, 0}, {100, 100});
    const auto clips = commandsOf<PushClipCommand>(w.draw());
    ASSERT_EQ(clips.size(), 3u);
    // Inner spans window y 910..1310 (centred 100 below row 2's centre at 1010): cut at 1160.
    EXPECT_EQ(clips[2].rect, (Rect{390, 910, 300, 250}));
}

TEST(ScrollView, AFlickGlidesOnSlowingDownAndAPressStopsIt) {
    ScrollWorld w;
    const Vec2 at = ScrollWorld::rowCentre(2);
    w.down(at);
    for (int f = 1; f <= 5; ++f) {
        w.move(at - Vec2{0, 30.0f * f});
        w.rt.step();
    }
    w.up(at - Vec2{0, 150});
    const float released = w.view.scrollOffset();
    EXPECT_NEAR(released, 120, 1e-3f);
    w.rt.step(5);
    const float gliding = w.view.scrollOffset();
    EXPECT_GT(gliding, released);
    EXPECT_GT(w.view.velocity(), 0);
    w.down(ScrollWorld::rowCentre(3, gliding));
    w.rt.step(5);
    EXPECT_FLOAT_EQ(w.view.scrollOffset(), gliding) << "a press stops the glide";
    w.up(ScrollWorld::rowCentre(3, gliding));

    // A hard flick runs into the bottom and stops there.
    w.down(at);
    for (int f = 1; f <= 5; ++f) {
        w.move(at - Vec2{0, 90.0f * f});
        w.rt.step();
    }
    w.up(at - Vec2{0, 450});
    w.rt.step(200);
    EXPECT_NEAR(w.view.scrollOffset(), 600, 1e-3f);
    EXPECT_EQ(w.view.velocity(), 0);
}

TEST(ScrollView, FitsTheContentToItsChildren) {
    ScrollWorld w;
    w.view.fitContentHeight = true;
    w.view.contentPaddingBottom = 20;
    w.content.setSizeDelta({0, 50});
    w.rt.step();
    EXPECT_NEAR(w.content.rect().height, 1020, 1e-3f);
    EXPECT_NEAR(w.view.maxScrollOffset(), 620, 1e-3f);
    for (int i = 5; i < 10; ++i)
        w.rows[i]->object().setActive(false);
    w.rt.step();
    EXPECT_NEAR(w.content.rect().height, 520, 1e-3f);
    EXPECT_NEAR(w.view.maxScrollOffset(), 120, 1e-3f);
}

} // namespace
