/*
 * Checks the camera's conversions between world, screen and window points, and the draw commands
 * that cameras and sprites produce. The fixture wires a runtime, a null back end of 1080 by 1920
 * pixels and a render system; a test creates objects, steps one frame and reads the commands from
 * the back end's last list. Conversion and bounds tests need no frame, since they ask the camera
 * or sprite directly. Screen points count y up from the bottom and window points count it down
 * from the top, so expected y values differ between the two.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/world_renderer.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;
using testing_support::TestRuntime;

// Compares each component within 0.001, as the conversions go through float arithmetic. It serves
// for pixels and world units alike.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Member order matters: the render system is built from the runtime and the back end, so it comes
// last and is destroyed first.
struct CameraTest : testing::Test {
    TestRuntime t;
    NullBackend backend{{1080, 1920}};
    RenderSystem render{t.runtime, backend};

    // The size is half the height of the view in world units, so the default 5 shows 10 units from
    // top to bottom. At z = -10 the camera is 10 units away from sprites at z = 0.
    Camera& makeCamera(Vec3 position = {0, 0, -10}, float size = 5) {
        Object& o = t.scene().createObject("Main Camera");
        o.transform().localPosition = position;
        Camera& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
    // An empty path makes the sprite a plain coloured box. The size is left at its default of one
    // unit by one unit.
    SpriteRenderer& makeSprite(const char* name, Vec3 position, const char* path = "s.svg") {
        Object& o = t.scene().createObject(name);
        o.transform().localPosition = position;
        SpriteRenderer& s = o.addComponent<SpriteRenderer>();
        s.sprite = path;
        return s;
    }
    // The pointers lead into the back end's last list, so use them before stepping another frame.
    std::vector<const SpriteCommand*> sprites() {
        std::vector<const SpriteCommand*> out;
        for (const auto& c : backend.lastList().commands())
            if (const auto* s = std::get_if<SpriteCommand>(&c))
                out.push_back(s);
        return out;
    }
};

TEST_F(CameraTest, ProjectsWorldPointsToTheScreen) {
    Camera& cam = makeCamera({1, 2, -10}, 5);
    // 1920 pixels show 10 units: 192 pixels per unit; the camera's position is the centre.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 192);
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
    struct Case {
        Vec3 world;
        Vec3 screen; // origin bottom-left
        Vec2 window; // origin top-left
    };
    // Third row: one unit above the camera is 192 pixels, so y is 960 + 192 = 1152 from the bottom
    // and 1920 - 1152 = 768 from the top; the depth is 5 - (-10) = 15. Fourth row: five units
    // below the camera is the bottom edge.
    const Case cases[] = {
        {{1, 2, 0}, {540, 960, 10}, {540, 960}},
        {{2, 2, 0}, {732, 960, 10}, {732, 960}},
        {{1, 3, 5}, {540, 1152, 15}, {540, 768}},
        {{1, -3, 0}, {540, 0, 10}, {540, 1920}},
    };
    for (const Case& c : cases) {
        expectNear(cam.worldToScreenPoint(c.world), c.screen);
        const Vec2 w = cam.worldToWindowPoint(c.world);
        EXPECT_NEAR(w.x, c.window.x, 1e-3f);
        EXPECT_NEAR(w.y, c.window.y, 1e-3f);
        // And back again.
        expectNear(cam.screenToWorldPoint(c.screen), c.world);
        // A window point has no depth, so only x and y can be compared on the way back.
        const Vec3 back = cam.windowToWorldPoint(c.window);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }
    // View width from the size and the screen's proportions: 2 * 5 / 1920 * 1080.
    EXPECT_NEAR(2 * cam.orthographicSize * cam.aspect(), 5.625f, 1e-5f);
}

TEST_F(CameraTest, AViewportMapsIntoItsPartOfTheScreen) {
    Camera& cam = makeCamera({0, 0, -10}, 1);
    cam.viewport = {0.5f, 0, 0.5f, 0.5f}; // bottom-right quarter
    // The viewport counts y from the bottom, the pixel rectangle from the top: the lower half
    // starts at pixel 960.
    EXPECT_EQ(cam.pixelRect(), (Rect{540, 960, 540, 960}));
    // The viewport is 960 pixels high and shows 2 units, which gives 480 per unit.
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 480);
    // The camera looks at the middle of its viewport: 540 + 270 = 810 and 960 + 480 = 1440.
    const Vec2 centre = cam.worldToWindowPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(centre.x, 810);
    EXPECT_FLOAT_EQ(centre.y, 1440);
    // One unit up is the viewport's top edge. Its centre is 480 from the bottom of the screen, and
    // 480 more makes 960.
    expectNear(cam.worldToScreenPoint({0, 1, 0}), {810, 960, 10});
}

TEST_F(CameraTest, ATurnedCameraTurnsTheWorldTheOtherWay) {
    Camera& cam = makeCamera({0, 0, -10}, 5);
    cam.object().transform().localEulerAngles.z = 90;
    // Turning the camera counter-clockwise turns the picture clockwise: world +x points down
    // the screen.
    const Vec2 w = cam.worldToWindowPoint({1, 0, 0});
    EXPECT_NEAR(w.x, 540, 1e-3f);
    EXPECT_NEAR(w.y, 960 + 192, 1e-3f);
    const Vec3 back = cam.windowToWorldPoint(w);
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, 0, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = makeCamera();
    Camera& b = makeCamera();
    EXPECT_EQ(Camera::main(), &a);
    // The role passes on at once, without a frame in between, and returns to the first camera when
    // that is enabled again.
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    // Now one camera is disabled and the other is not marked as main, so none qualifies.
    b.isMain = false;
    EXPECT_EQ(Camera::main(), nullptr);
    a.setEnabled(true);
    EXPECT_EQ(Camera::main(), &a);
    // An enabled camera on an inactive object does not count either.
    a.object().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, SpritesAreDrawnWhereTheCameraSeesThem) {
    Camera& cam = makeCamera({0, 0, -10}, 5);
    cam.backgroundColor = {0, 0.5f, 0, 1};
    SpriteRenderer& s = makeSprite("ball", {1, 1, 0});
    s.size = {0.5f, 0.25f};
    // Size times scale gives 1 by 0.5 units, that is 192 by 96 pixels. The minus sign does not
    // reach the height; it becomes a vertical flip.
    s.object().transform().localScale = {2, -2, 1};
    s.object().transform().localEulerAngles.z = 30;
    s.color = {1, 1, 1, 0.5f};
    t.step();

    const DrawList& list = backend.lastList();
    // Clip to the viewport, background, sprite, end of clip.
    ASSERT_EQ(list.size(), 4u);
    const auto& background = std::get<RectCommand>(list[1]);
    EXPECT_EQ(background.rect, (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(background.color, (Color{0, 0.5f, 0, 1}));
    const auto& sprite = std::get<SpriteCommand>(list[2]);
    EXPECT_EQ(sprite.path, "s.svg");
    EXPECT_NEAR(sprite.rect.width, 192, 1e-3f);
    EXPECT_NEAR(sprite.rect.height, 96, 1e-3f);
    EXPECT_NEAR(sprite.rect.center().x, 540 + 192, 1e-3f);
    // World y points up and window y down, so one unit up is subtracted from the centre.
    EXPECT_NEAR(sprite.rect.center().y, 960 - 192, 1e-3f);
    EXPECT_FLOAT_EQ(sprite.rotation, 30);
    EXPECT_FALSE(sprite.flipX);
    EXPECT_TRUE(sprite.flipY); // negative y scale
    EXPECT_FLOAT_EQ(sprite.tint.a, 0.5f);
}

TEST_F(CameraTest, ChildSpritesFollowTheirParentsAndThePivot) {
    makeCamera({0, 0, -10}, 5);
    Object& parent = t.scene().createObject("parent");
    parent.transform().localPosition = {1, 0, 0};
    parent.transform().localEulerAngles.z = 90;
    parent.transform().localScale = {2, 2, 1};
    Object& child = t.scene().createObject("child", &parent);
    // The parent's scale makes the offset (2, 0), its turn makes that (0, 2), and its position
    // adds (1, 0).
    child.transform().localPosition = {1, 0, 0}; // world (1, 2)
    SpriteRenderer& s = child.addComponent<SpriteRenderer>();
    s.sprite = "s.svg";
    s.pivot = {0, 0}; // the object's origin is the picture's bottom-left corner
    t.step();
    ASSERT_EQ(sprites().size(), 1u);
    const SpriteCommand& c = *sprites()[0];
    EXPECT_FLOAT_EQ(c.rotation, 90);
    // The default size of one unit, doubled by the parent's scale: 2 * 192.
    EXPECT_NEAR(c.rect.width, 384, 1e-3f);
    // The picture's centre is (0.5, 0.5) local, scaled by 2 and turned 90 degrees: (-1, +1)
    // from the child's origin, at world (0, 3).
    EXPECT_NEAR(c.rect.center().x, 540, 1e-2f);
    EXPECT_NEAR(c.rect.center().y, 960 - 3 * 192, 1e-2f);
}

TEST_F(CameraTest, SpritesSortByOrderThenDistanceThenEnableOrder) {
    makeCamera();
    makeSprite("a", {0, 0, 0}, "a");
    makeSprite("b", {0, 0, 5}, "b"); // farther: drawn first among order 0
    makeSprite("c", {0, 0, 0}, "c").sortingOrder = -1;
    makeSprite("d", {0, 0, 0}, "d");
    makeSprite("e", {0, 0, 0}, "e").sortingOrder = 3;
    t.step();
    std::string order;
    for (const SpriteCommand* s : sprites())
        order += s->path;
    // c has the lowest order. Among order 0, b is farther away and goes first, then a and d in the
    // order they were enabled. e has the highest order and ends on top.
    EXPECT_EQ(order, "cbade");
}

TEST_F(CameraTest, HiddenInactiveAndOffScreenSpritesAreNotDrawn) {
    makeCamera();
    makeSprite("shown", {0, 0, 0}, "shown");
    makeSprite("hidden", {0, 0, 0}, "hidden").setEnabled(false);
    makeSprite("inactive", {0, 0, 0}, "inactive").object().setActive(false);
    makeSprite("far", {100, 0, 0}, "far");
    // The box spans x from 2.5 to 3.5, so it crosses the view's edge and must still be drawn,
    // though its centre lies outside.
    SpriteRenderer& edge = makeSprite("edge", {3.0f, 0, 0}, "edge"); // view is +-2.8125 wide
    edge.size = {1, 1};
    t.step();
    std::vector<std::string> drawn;
    for (const SpriteCommand* s : sprites())
        drawn.push_back(s->path);
    EXPECT_EQ(drawn, (std::vector<std::string>{"shown", "edge"}));
}

TEST_F(CameraTest, EachCameraDrawsInDepthOrderInsideItsViewport) {
    // Created first but with the higher depth, so this camera must draw second. Creation order
    // alone would give the opposite result.
    Camera& top = makeCamera();
    top.depth = 1;
    top.viewport = {0, 0.5f, 1, 0.5f};
    top.clearBackground = false;
    Camera& all = makeCamera();
    all.depth = 0;
    makeSprite("s", {0, 0, 0}, "s");
    t.step();
    const DrawList& list = backend.lastList();
    // Full camera: clip, background, sprite, pop; top half: clip, sprite, pop.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(std::get<PushClipCommand>(list[0]).rect, (Rect{0, 0, 1080, 1920}));
    // The viewport starts halfway up the screen, which is the upper half: window y from 0 to 960.
    EXPECT_EQ(std::get<PushClipCommand>(list[4]).rect, (Rect{0, 0, 1080, 960}));
    // With no background to clear, the sprite comes straight after the clip.
    EXPECT_TRUE(std::holds_alternative<SpriteCommand>(list[5]));
}

TEST_F(CameraTest, WithoutACameraNothingOfTheWorldIsDrawn) {
    makeSprite("s", {0, 0, 0});
    t.step();
    // Not even a clip or a background is added.
    EXPECT_TRUE(backend.lastList().empty());
}

TEST_F(CameraTest, ASpriteWithoutAPictureIsAColouredBox) {
    makeCamera();
    SpriteRenderer& s = makeSprite("box", {0, 0, 0}, "");
    s.color = {0, 0, 1, 1};
    t.step();
    ASSERT_EQ(backend.lastList().size(), 4u);
    // The box takes the sprite's place at index 2, after the clip and the background, as a
    // rectangle command.
    const auto& box = std::get<RectCommand>(backend.lastList()[2]);
    EXPECT_EQ(box.color, (Color{0, 0, 1, 1}));
    EXPECT_NEAR(box.rect.width, 192, 1e-3f);
}

TEST_F(CameraTest, BoundsCoverTheTurnedPicture) {
    SpriteRenderer& s = makeSprite("s", {1, 2, 3});
    s.size = {2, 1};
    Bounds b = s.bounds();
    expectNear(b.center, {1, 2, 3});
    // Extents are half sizes, and a flat picture has none in z.
    expectNear(b.extents, {1, 0.5f, 0});
    s.object().transform().localEulerAngles.z = 90;
    s.object().transform().localScale = {3, 1, 1};
    b = s.bounds();
    // The scale applies along the picture's own axes before the turn: 2 by 1 becomes 6 by 1, and
    // turned by 90 degrees it covers 1 by 6, half of which is 0.5 by 3.
    expectNear(b.extents, {0.5f, 3, 0});
}

} // namespace
