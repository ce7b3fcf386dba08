/*
 * Checks a button's clicks and its tint by playing pointer presses into a small widget world. Each
 * test builds a scene of one image with a button, presses or clicks at its centre, and looks at
 * the listeners that ran or at the colour drawn. Together they pin down the listener list, failing
 * listeners, locking during a press, and the tint for each state.
 */
#include "engine/widgets/button.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::commandsOf;
using widget_test::WidgetWorld;

struct ButtonScene {
    WidgetWorld w;
    Image* image = nullptr;
    Button* button = nullptr;
    Vec2 centre;

    ButtonScene() {
        Canvas& canvas = w.canvas("Canvas");
        image = &w.image(canvas.object(), "Option", {0, 0}, {300, 100});
        button = &image->object().addComponent<Button>();
        // Worked out once, so it holds only while the element stays where it is.
        centre = w.centreOf(*image->getComponent<RectTransform>());
    }
    // Draws a frame and takes its first rectangle, the image; with nothing drawn the result is
    // transparent black.
    Color drawn() {
        const auto rects = commandsOf<RectCommand>(w.draw());
        return rects.empty() ? Color{0, 0, 0, 0} : rects.front().color;
    }
};

TEST(Button, ListenersAreAddedAndRemovedOneByOneOrAllTogether) {
    ButtonScene s;
    std::vector<int> calls;
    Connection one = s.button->onClick.addListener([&] { calls.push_back(1); });
    s.button->onClick.addListener([&] { calls.push_back(2); });
    s.w.click(s.centre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(s.button->onClick.removeListener(one));
    EXPECT_FALSE(one.connected());
    EXPECT_FALSE(s.button->onClick.removeListener(one)) << "already gone";
    s.w.click(s.centre);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    s.button->onClick.removeAllListeners();
    s.w.click(s.centre);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(s.button->onClick.listenerCount(), 0u);
}

TEST(Button, AFailingListenerIsLoggedWithTheButtonAndTheOthersStillRun) {
    ButtonScene s;
    int later = 0;
    // The exception must not leave the click: it is logged once with the object's path, and the
    // next listener runs.
    s.button->onClick.addListener([] { throw std::out_of_range("no question at index 10"); });
    s.button->onClick.addListener([&] { ++later; });
    s.w.click(s.centre);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(s.w.rt.log.count(LogLevel::Error, "'Canvas/Option'"), 1) << s.w.rt.log.text();
}

// A click needs the button to be interactable both when the press begins and when it ends.
TEST(Button, APressThatBeganWhileLockedNeverClicks) {
    ButtonScene s;
    int clicks = 0;
    s.button->onClick.addListener([&] { ++clicks; });
    s.button->setInteractable(false);
    s.w.down(s.centre);
    s.button->setInteractable(true); // unlocked while the finger is down
    s.w.up(s.centre);
    EXPECT_EQ(clicks, 0);
    s.w.down(s.centre);
    s.button->setInteractable(false); // locked while the finger is down
    s.w.up(s.centre);
    EXPECT_EQ(clicks, 0);
    s.button->setInteractable(true);
    s.w.click(s.centre);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, TintsItsTargetImageNormalPressedAndDisabled) {
    ButtonScene s;
    // White, so that the colour drawn equals the button's tint.
    s.image->color = {1, 1, 1, 1};
    s.button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    s.button->colors.disabledColor = {1, 1, 1, 0.25f};
    EXPECT_EQ(s.drawn(), (Color{1, 1, 1, 1}));
    s.w.down(s.centre);
    EXPECT_EQ(s.button->state(), SelectionState::Pressed);
    EXPECT_EQ(s.drawn(), (Color{0.5f, 0.5f, 0.5f, 1}));
    s.w.move({s.centre.x + 1000, s.centre.y}); // dragged off: no longer looks pressed
    EXPECT_EQ(s.drawn(), (Color{1, 1, 1, 1}));
    s.w.move(s.centre);
    EXPECT_EQ(s.drawn(), (Color{0.5f, 0.5f, 0.5f, 1}));
    s.w.up(s.centre);
    EXPECT_EQ(s.drawn(), (Color{1, 1, 1, 1}));
    // The group alone disables the button, without a call to setInteractable.
    s.image->object().addComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(s.button->state(), SelectionState::Disabled);
    EXPECT_EQ(s.drawn(), (Color{1, 1, 1, 0.25f}));
}

TEST(Button, ListenersChangingTheListDuringAClick) {
    ButtonScene s;
    std::vector<int> calls;
    // Declared first because the listener below captures it by reference before it is assigned.
    Connection second;
    s.button->onClick.addListener([&] {
        calls.push_back(1);
        second.disconnect(); // removed before its turn: not called
        s.button->onClick.addListener([&] { calls.push_back(3); }); // waits for the next click
    });
    second = s.button->onClick.addListener([&] { calls.push_back(2); });
    s.w.click(s.centre);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    s.w.click(s.centre);
    // The second click calls 1 and the 3 added in the first; the 3 added during this click waits
    // in turn, so a third click would add 1, 3, 3.
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
}

} // namespace
