/*
 * Checks that a control swells while it is held and returns to its own scale afterwards, without
 * taking the click from a Toggle on the same object. PressScaleScene builds the switch, and the
 * tests send down and up at its centre, stepping frames between them because the scale changes
 * over time.
 */
#include "engine/widgets/press_scale.hpp"

#include <gtest/gtest.h>

#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/toggle.hpp"
#include "engine/widgets/toggle_group.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

struct PressScaleScene {
    WidgetWorld w;
    Toggle* toggle = nullptr;
    PressScale* press = nullptr;
    Vec2 centre;

    PressScaleScene() {
        Canvas& canvas = w.canvas("Canvas");
        Image& img = w.image(canvas.object(), "Switch", {0, 0}, {200, 100});
        // Set before PressScale is added. A resting scale other than 1 shows that the swell
        // multiplies the existing scale and later returns to it: 2 becomes 2.1, then 2 again.
        img.object().transform().localScale = {2, 2, 1};
        toggle = &img.object().addComponent<Toggle>();
        press = &img.object().addComponent<PressScale>();
        centre = w.centreOf(*img.getComponent<RectTransform>());
        w.rt.step();
    }
    Vec3 scale() const { return press->transform().localScale; }
};

TEST(PressScale, SwellsWhileHeldAndSettlesAfterTheReleaseBesideAToggle) {
    PressScaleScene s;
    s.w.down(s.centre);
    s.w.rt.step(20); // 0.4 s: past the swell
    EXPECT_FLOAT_EQ(s.scale().x, 2 * 1.05f);
    EXPECT_FLOAT_EQ(s.scale().y, 2 * 1.05f);
    EXPECT_FLOAT_EQ(s.scale().z, 1) << "depth scale untouched";
    s.w.up(s.centre);
    EXPECT_TRUE(s.toggle->isOn()) << "the toggle still takes the click";
    s.w.rt.step(3);
    // Three frames after the release the scale must lie strictly between rest and full swell.
    EXPECT_GT(s.scale().x, 2.0f);
    EXPECT_LT(s.scale().x, 2 * 1.05f) << "settling, not jumping";
    s.w.rt.step(20);
    EXPECT_FLOAT_EQ(s.scale().x, 2);
}

TEST(PressScale, IgnoresPressesWhileItsControlDoesNotAcceptThem) {
    // Presses can be refused by the control's own flag or by a CanvasGroup; both must stop the
    // swell.
    for (bool viaGroup : {false, true}) {
        PressScaleScene s;
        if (viaGroup)
            s.toggle->object().addComponent<CanvasGroup>().interactable = false;
        else
            s.toggle->setInteractable(false);
        s.w.down(s.centre);
        s.w.rt.step(20);
        EXPECT_FALSE(s.press->isPressed()) << viaGroup;
        EXPECT_FLOAT_EQ(s.scale().x, 2) << viaGroup;
        s.w.up(s.centre);
        // A release whose press was ignored must not start any scaling either.
        EXPECT_FLOAT_EQ(s.scale().x, 2) << viaGroup;
    }
}

TEST(PressScale, ComesBackAtRestWhenHiddenMidPress) {
    PressScaleScene s;
    s.w.down(s.centre);
    s.w.rt.step(20);
    // No release is sent and no frame is stepped afterwards, so deactivation itself must restore
    // the scale and clear the press.
    s.press->object().setActive(false);
    EXPECT_FLOAT_EQ(s.scale().x, 2);
    EXPECT_FALSE(s.press->isPressed());
}

} // namespace
