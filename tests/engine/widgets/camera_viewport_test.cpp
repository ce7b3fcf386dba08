#include "engine/widgets/camera_viewport.hpp"

#include <gtest/gtest.h>

#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::WidgetWorld;

struct Case {
    PixelSize window;
    Rect viewport; // expected, fractions of the window, y up
};

// A frame 1080 x 800 under a 160-high bar at the top of the 1080 x 1920 canvas.
TEST(CameraViewport, FollowsItsElementWhereverTheCanvasSitsInTheWindow) {
    const Case cases[] = {
        {{1080, 1920}, {0, 960.0f / 1920, 1, 800.0f / 1920}},
        // Tall phone: the canvas is 2340 units tall, the frame still 160 below its top.
        {{1080, 2340}, {0, (2340 - 960.0f) / 2340, 1, 800.0f / 2340}},
        // 3:4 tablet: scale 2048 / 1920, the canvas 1440 units wide, the frame across it.
        {{1536, 2048}, {0, 960.0f / 1920, 1, 800.0f / 1920}},
    };
    for (const Case& c : cases) {
        WidgetWorld w(c.window);
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& frame =
            w.element(canvas.object(), "Frame", {0, -160}, {0, 800}, {0, 1}, {1, 1}, {0.5f, 1});
        Object& eye = w.scene().createObject("Eye");
        Camera& camera = eye.addComponent<Camera>();
        CameraViewport& follow = eye.addComponent<CameraViewport>();
        follow.frame = &frame;
        w.rt.step();
        const Rect& v = camera.viewport;
        const float e = 1e-3f;
        EXPECT_NEAR(v.x, c.viewport.x, e) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(v.y, c.viewport.y, e) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(v.width, c.viewport.width, e) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(v.height, c.viewport.height, e) << c.window.width << "x" << c.window.height;
    }
}

TEST(CameraViewport, WithoutAFrameOrACameraItLeavesTheViewportAlone) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    RectTransform& frame = w.element(canvas.object(), "Frame", {0, 0}, {100, 100});
    Object& eye = w.scene().createObject("Eye");
    Camera& camera = eye.addComponent<Camera>();
    camera.viewport = {0, 0.5f, 1, 0.5f};
    eye.addComponent<CameraViewport>();                           // no frame
    frame.object().addComponent<CameraViewport>().frame = &frame; // no camera beside it
    w.rt.step();
    EXPECT_EQ(camera.viewport, (Rect{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(w.rt.log.count(LogLevel::Error), 0) << w.rt.log.text();
}

} // namespace
