// Helper::DebugText: where the label goes, its colour and size, and without a main camera.
#include "engine/core/object.hpp"
#include "game/utilities/helper.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_layout.hpp"
#include "support/test_runtime.hpp"

namespace {

using testing_support::TestRuntime;

class HelperDebugTest : public testing::Test {
protected:
    // Members are built before this body runs, so the render system exists when the camera is
    // added. An orthographic size of 5 is half the view height: 1920 pixels over 10 units gives
    // 192.
    HelperDebugTest() {
        engine::Object& camera = rt.scene().createObject("Main Camera");
        camera.transform().localPosition = {0, 0, -10};
        camera.addComponent<engine::Camera>().orthographicSize = 5; // 192 pixels a unit
    }
    // Picks the text commands out of the last frame's list and copies them, so the result stays
    // valid after the next frame.
    std::vector<engine::TextCommand> Drawn() {
        std::vector<engine::TextCommand> out;
        for (const auto& c : backend.lastList().commands())
            if (const auto* t = std::get_if<engine::TextCommand>(&c))
                out.push_back(*t);
        return out;
    }

    // The order matters: the render system is built from the runtime and the backend, so it comes
    // after both and is destroyed before them.
    TestRuntime rt;
    engine::NullBackend backend{{1080, 1920}};
    engine::RenderSystem render{rt.runtime, backend};
    engine::ApproximateFontMetrics metrics;
};

TEST_F(HelperDebugTest, TheLabelStandsBesideTheProjectedPoint) {
    const struct {
        const char* name;
        engine::Vec3 pos;
        engine::Color color;
        int size;
        engine::Color drawn;
        int drawnSize;
    } cases[] = {
        {"defaults", {0, 0, 0}, {0, 0, 0, 0}, 15, {1, 1, 1, 1}, 15},
        {"coloured and large", {1, 2, 0}, {1, 0, 0, 0.5f}, 40, {1, 0, 0, 0.5f}, 40},
        {"a colour of alpha 0 is white", {-1, -1, 0}, {0.2f, 0.3f, 0.4f, 0}, 20, {1, 1, 1, 1}, 20},
        {"no size takes the default label's", {0, 0, 0}, {0, 1, 0, 1}, 0, {0, 1, 0, 1}, 13},
    };
    // Measured with the default label style (13 pixels), whatever size is drawn.
    const float w = metrics.lineWidth("Runner", 13, engine::FontStyle::Regular);
    // Width and height are taken once, outside the loop, because the box does not grow with the
    // drawn size: at size 40 it keeps the 13-pixel measure.
    const float h = metrics.lineHeight(13, engine::FontStyle::Regular);
    for (const auto& c : cases) {
        Helper::DebugText("Runner", c.pos, c.color, c.size);
        rt.step();
        const auto drawn = Drawn();
        // Stops the test unless there is exactly one label, since the next line reads element 0.
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        const engine::TextCommand& t = drawn[0];
        EXPECT_EQ(t.text, "Runner") << c.name;
        EXPECT_EQ(t.color, c.drawn) << c.name;
        EXPECT_EQ(t.style.fontSize, c.drawnSize) << c.name;
        // Screen point (origin bottom-left): 540 + 192 x, 960 + 192 y.
        const float sx = 540 + 192 * c.pos.x, sy = 960 + 192 * c.pos.y;
        // The box starts left of the point by half the text width plus the drawn font size. For
        // position (1, 2) the point is at 732, 1344.
        EXPECT_NEAR(t.box.x, sx - w * 0.5f - static_cast<float>(c.drawnSize), 1e-3f) << c.name;
        // The box counts y from the top, the screen point from the bottom, hence the subtraction:
        // 1920 - 1344 = 576.
        EXPECT_NEAR(t.box.y, 1920 - sy, 1e-3f) << c.name;
        EXPECT_NEAR(t.box.width, w, 1e-3f) << c.name;
        EXPECT_NEAR(t.box.height, h, 1e-3f) << c.name;
    }
    // Runs a frame with no new DebugText call; a label kept from the last case would still be
    // drawn here.
    rt.step();
    EXPECT_TRUE(Drawn().empty()) << "a label lasts one frame";
}

// Switching off the camera's object leaves no main camera to project with. The call must throw
// before it queues anything, so the pending list stays empty.
TEST_F(HelperDebugTest, WithoutAMainCameraItRaises) {
    rt.scene().find("Main Camera")->setActive(false);
    EXPECT_THROW(Helper::DebugText("x", {0, 0, 0}), std::runtime_error);
    EXPECT_TRUE(engine::DebugOverlay::pending().empty());
}

} // namespace
