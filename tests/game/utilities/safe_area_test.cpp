// Fitting an element to the screen's safe area: notches and bars, nested parents, elements
// outside a canvas, and what happens without a rect transform.
#include "engine/core/object.hpp"
#include "game/utilities/safe_area.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::Rect;
using engine::Vec2;
using testing_support::TestRuntime;

// Compares within 1e-5, since the anchors come from float divisions. EXPECT rather than ASSERT
// lets one failure still report the other three values, each tagged with the case name.
void ExpectAnchors(const engine::RectTransform& rt, Vec2 min, Vec2 max, const char* name) {
    EXPECT_NEAR(rt.anchorMin().x, min.x, 1e-5f) << name;
    EXPECT_NEAR(rt.anchorMin().y, min.y, 1e-5f) << name;
    EXPECT_NEAR(rt.anchorMax().x, max.x, 1e-5f) << name;
    EXPECT_NEAR(rt.anchorMax().y, max.y, 1e-5f) << name;
}

class SafeAreaTest : public testing::Test {
protected:
    // The screen size is static and outlives the fixture, so it is put back here for whatever test
    // runs next. The body runs before rt is destroyed.
    ~SafeAreaTest() override { engine::Screen::setSize(1080, 1920); }

    /// A root canvas of the given reference size, optionally with a rect transform of its own.
    engine::Object& MakeCanvas(Vec2 reference, bool withRectTransform = true) {
        engine::Object& o = rt.scene().createObject("Canvas");
        if (withRectTransform)
            o.addComponent<engine::RectTransform>();
        o.addComponent<engine::Canvas>().referenceResolution = reference;
        return o;
    }
    /// An element under parent filling it, then fitted by a SafeArea.
    engine::RectTransform& MakeFitted(engine::Object* parent) {
        engine::Object& o = rt.scene().createObject("Content", parent);
        auto& r = o.addComponent<engine::RectTransform>();
        // Starting anchors that no successful fit in these tests produces, so a fitted element can
        // be told from an untouched one. The failure test expects exactly these values back.
        r.setAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
        r.setSizeDelta({0, 0});
        // Added last: SafeArea needs the rect transform to be there already, and it fits while
        // being added. Callers check the anchors without stepping a frame.
        o.addComponent<SafeArea>();
        return r;
    }

    TestRuntime rt;
};

TEST_F(SafeAreaTest, AnchorsAreTheSafeAreaAsFractionsOfTheParent) {
    const struct {
        const char* name;
        int width, height;
        // Pixels as x, y, width, height, with y counted up from the bottom. In the scaled case
        // {20, 0, 460, 950} on 500 x 1000 gives 20/500 = 0.04 to 480/500 = 0.96 across, and 0 to
        // 950/1000 = 0.95 up.
        Rect safe;
        Vec2 reference;
        bool canvasHasRectTransform;
        Vec2 min, max;
    } cases[] = {
        {"notch top and bottom",
         1000,
         2000,
         {0, 50, 1000, 1900},
         {1000, 2000},
         true,
         {0, 0.025f},
         {1, 0.975f}},
        {"no cut-outs", 1000, 2000, {0, 0, 1000, 2000}, {1000, 2000}, true, {0, 0}, {1, 1}},
        {"canvas without a rect transform",
         1000,
         2000,
         {0, 50, 1000, 1900},
         {1000, 2000},
         false,
         {0, 0.025f},
         {1, 0.975f}},
        {"a scaled canvas",
         500,
         1000,
         {20, 0, 460, 950},
         {1000, 2000},
         true,
         {0.04f, 0},
         {0.96f, 0.95f}},
        // 1080 x 1920 on 1000 x 2000: the canvas grows to the window's shape, so the safe
        // area's fractions of the screen are its fractions of the canvas.
        {"a canvas of another shape",
         1000,
         2000,
         {0, 50, 1000, 1900},
         {1080, 1920},
         true,
         {0, 0.025f},
         {1, 0.975f}},
        // 1000 x 2000 on 1500 x 2000: the canvas is 1500 units wide, the cut-outs at the sides.
        {"cut-outs at the sides of a wide canvas",
         1500,
         2000,
         {300, 0, 900, 2000},
         {1000, 2000},
         true,
         {0.2f, 0},
         {0.8f, 1}},
    };
    for (const auto& c : cases) {
        // A runtime per case keeps the objects apart and starts an empty log, so the error count
        // below belongs to this case alone.
        TestRuntime local;
        // Size and safe area must both be in place before SafeArea is added, because the fit reads
        // them at that moment.
        engine::Screen::setSize(c.width, c.height);
        engine::Screen::setSafeArea(c.safe);
        engine::Object& canvas = local.scene().createObject("Canvas");
        if (c.canvasHasRectTransform)
            canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>().referenceResolution = c.reference;
        engine::Object& content = local.scene().createObject("Content", &canvas);
        auto& r = content.addComponent<engine::RectTransform>();
        content.addComponent<SafeArea>();
        ExpectAnchors(r, c.min, c.max, c.name);
        EXPECT_EQ(local.log.count(engine::LogLevel::Error), 0) << c.name << local.log.text();
    }
}

TEST_F(SafeAreaTest, AnElementInsideAPanelTakesFractionsOfThePanel) {
    engine::Screen::setSize(1000, 2000);
    engine::Screen::setSafeArea({0, 0, 1000, 1900}); // 100 px cut off at the top
    engine::Object& canvas = MakeCanvas({1000, 2000});
    engine::Object& panel = rt.scene().createObject("Panel", &canvas);
    auto& p = panel.addComponent<engine::RectTransform>();
    // The panel spans 1000 to 2000 of the screen's height, so the safe top at 1900 is (1900 -
    // 1000) / 1000 = 0.9 of it. The safe bottom lies below the panel, and the minimum is expected
    // to stop at 0 instead of going to -1.
    p.setAnchors({0, 0.5f}, {1, 1}); // the top half
    p.setSizeDelta({0, 0});
    ExpectAnchors(MakeFitted(&panel), {0, 0}, {1, 0.9f}, "top half");
}

TEST_F(SafeAreaTest, OutsideAnyCanvasTheScreenIsTheFrame) {
    engine::Screen::setSize(1000, 2000);
    engine::Screen::setSafeArea({0, 50, 1000, 1900});
    // With no parent the fractions are taken of the screen itself: 50/2000 = 0.025 and 1950/2000 =
    // 0.975.
    ExpectAnchors(MakeFitted(nullptr), {0, 0.025f}, {1, 0.975f}, "no canvas");
}

TEST_F(SafeAreaTest, TheBackEndsSafeAreaIsTheOneUsed) {
    engine::NullBackend phone({1000, 2000});
    phone.setSafeArea({0, 80, 1000, 1800});
    // Screen is not set directly here, so the numbers have to arrive from the back-end: 80/2000 =
    // 0.04 and 1880/2000 = 0.94. The render system must exist before the element is fitted, and
    // phone is declared first so that it outlives it.
    engine::RenderSystem render(rt.runtime, phone);
    engine::Object& canvas = MakeCanvas({1000, 2000});
    ExpectAnchors(MakeFitted(&canvas), {0, 0.04f}, {1, 0.94f}, "null back-end");
}

TEST_F(SafeAreaTest, ItFitsOnceAndDoesNotFollowLaterChanges) {
    engine::Screen::setSize(1000, 2000);
    engine::Object& canvas = MakeCanvas({1000, 2000});
    // Fitted while the safe area is still the whole screen, which gives anchors 0 to 1. The test
    // relies on setSize alone leaving it that way.
    auto& r = MakeFitted(&canvas);
    engine::Screen::setSafeArea({0, 50, 1000, 1900});
    // Frames run so that any per-frame refit would show up, as 0.025 to 0.975.
    rt.step(3);
    ExpectAnchors(r, {0, 0}, {1, 1}, "after the change");
}

TEST_F(SafeAreaTest, FailuresAreLoggedAndLeaveTheAnchors) {
    engine::Screen::setSize(1000, 2000);
    engine::Screen::setSafeArea({0, 50, 1000, 1900});

    engine::Object& bare = rt.scene().createObject("Bare");
    bare.addComponent<SafeArea>();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "SafeArea on 'Bare' needs a RectTransform"), 1)
        << rt.log.text();

    engine::Object& canvas = MakeCanvas({1000, 2000});
    engine::Object& flat = rt.scene().createObject("Flat", &canvas);
    auto& f = flat.addComponent<engine::RectTransform>();
    // The zero height leaves nothing to take a vertical fraction of, so the fit has to be refused
    // before any anchor is written.
    f.setSizeDelta({100, 0}); // no height
    engine::RectTransform& r = MakeFitted(&flat);
    // Counted by message, because the error from 'Bare' is still in the same log.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "the parent's rect has no area"), 1);
    ExpectAnchors(r, {0.2f, 0.2f}, {0.3f, 0.3f}, "kept");
}

} // namespace
