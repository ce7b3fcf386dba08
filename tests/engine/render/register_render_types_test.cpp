/*
 * Loads a scene from JSON text and checks that the authored camera and sprite values arrive in the
 * components. Registration must come first, because the text names components by type. The scene
 * is inspected on its own before the runtime takes it over.
 */
#include "engine/render/register_render_types.hpp"

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;

TEST(RegisterRenderTypes, ScenesAuthorCamerasAndSprites) {
    testing_support::TestRuntime rt;
    registerRenderTypes();
    auto scene = loadSceneFromText(R"({ "objects": [
      { "name": "Main Camera", "position": [0, 0, -10], "components": [
          { "type": "Camera", "orthographicSize": 7.5,
            "viewport": { "x": 0, "y": 0.25, "width": 1, "height": 0.75 },
            "clearBackground": false, "backgroundColor": [0.1, 0.2, 0.3, 1],
            "depth": 2, "isMain": true } ] },
      { "name": "Ball", "components": [
          { "type": "SpriteRenderer", "sprite": "sprites/ball.svg", "color": [1, 0.5, 0, 0.8],
            "size": [0.3, 0.3], "pivot": [0.5, 0], "flipX": true, "flipY": false,
            "sortingOrder": 4 } ] } ] })",
                                   "render.json");
    // Checked before the values, so a loading problem shows up with its log text.
    EXPECT_EQ(rt.log.count(LogLevel::Warning) + rt.log.count(LogLevel::Error), 0) << rt.log.text();

    // The scene is still owned by this test here and has not gone live.
    const Camera* cam = scene->find("Main Camera")->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    EXPECT_EQ(cam->viewport, (Rect{0, 0.25f, 1, 0.75f}));
    EXPECT_FALSE(cam->clearBackground);
    EXPECT_EQ(cam->backgroundColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(cam->depth, 2);

    const SpriteRenderer* s = scene->find("Ball")->getComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, "sprites/ball.svg");
    EXPECT_EQ(s->color, (Color{1, 0.5f, 0, 0.8f}));
    EXPECT_EQ(s->size, (Vec2{0.3f, 0.3f}));
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0}));
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->sortingOrder, 4);

    // Live once the runtime takes the scene: the camera is the main one.
    rt.runtime.setScene(std::move(scene));
    // The scene pointer was moved from, so the camera is looked up again through the runtime.
    EXPECT_EQ(Camera::main(), rt.scene().find("Main Camera")->getComponent<Camera>());
}

} // namespace
