// Text meshes: text in the world drawn through the cameras, over the sprites and under the
// canvases; its size, anchor, turn and what is not drawn.
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/scene_file.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;
using testing_support::TestRuntime;

// The render system is built from the runtime and the back-end, so it is declared after them and
// is destroyed before them.
struct TextMeshTest : testing::Test {
    TestRuntime t;
    NullBackend backend{{1080, 1920}};
    RenderSystem render{t.runtime, backend};
    ApproximateFontMetrics metrics;

    // With the default size of 5 the camera sees 10 units from top to bottom; over the 1920-pixel
    // window that makes 192 pixels a unit, the figure behind the expected sizes and places below.
    Camera& makeCamera(Vec3 position = {0, 0, -10}, float size = 5) {
        Object& o = t.scene().createObject("Main Camera");
        o.transform().localPosition = position;
        Camera& c = o.addComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
    // The text also serves as the object's name.
    TextMesh& makeText(const char* text, Vec3 position, float characterSize = 0.25f) {
        Object& o = t.scene().createObject(text);
        o.transform().localPosition = position;
        TextMesh& m = o.addComponent<TextMesh>();
        m.text = text;
        m.characterSize = characterSize;
        return m;
    }
    // The pointers lead into the draw list of the last frame, so the tests fetch them again after
    // a step instead of keeping them.
    std::vector<const TextCommand*> texts() {
        std::vector<const TextCommand*> out;
        for (const auto& c : backend.lastList().commands())
            if (const auto* s = std::get_if<TextCommand>(&c))
                out.push_back(s);
        return out;
    }
};

TEST_F(TextMeshTest, TextStandsAtItsAnchorPointThroughTheCamera) {
    makeCamera();
    // 192 pixels a unit: a character size of 0.25 is a 48-pixel em.
    const float w = metrics.lineWidth("Hi", 48, FontStyle::Regular);
    const float h = metrics.lineHeight(48, FontStyle::Regular);
    // Window y points down, so a box that ends at the point or is centred on it starts at a
    // negative offset: MiddleCenter begins half a width to the left and half a line above.
    const struct {
        TextAnchor anchor;
        float left, top; // of the box, relative to the point (732, 768)
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::MiddleCenter, -w / 2, -h / 2},
        {TextAnchor::LowerRight, -w, -h},
        {TextAnchor::MiddleLeft, 0, -h / 2},
    };
    // One unit right and one up from the middle of the window: 540 + 192 = 732 and 960 - 192 =
    // 768.
    TextMesh& m = makeText("Hi", {1, 1, 0});
    m.color = {1, 0, 0, 0.5f};
    for (const auto& c : cases) {
        m.anchor = c.anchor;
        t.step();
        const auto drawn = texts();
        ASSERT_EQ(drawn.size(), 1u);
        const TextCommand& cmd = *drawn[0];
        EXPECT_EQ(cmd.text, "Hi");
        EXPECT_EQ(cmd.style.fontSize, 48);
        EXPECT_FALSE(cmd.style.wrap);
        EXPECT_NEAR(cmd.box.x, 732 + c.left, 1e-2f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(cmd.box.y, 768 + c.top, 1e-2f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(cmd.box.width, w, 1e-2f);
        EXPECT_NEAR(cmd.box.height, h, 1e-2f);
        // The pivot stays on the object's point whichever anchor is set; the anchor moves just the
        // box around it.
        ASSERT_TRUE(cmd.pivot.has_value());
        EXPECT_NEAR(cmd.pivot->x, 732, 1e-2f);
        EXPECT_NEAR(cmd.pivot->y, 768, 1e-2f);
        EXPECT_EQ(cmd.color, (Color{1, 0, 0, 0.5f}));
    }
}

TEST_F(TextMeshTest, SizeFollowsScaleAndTurnFollowsTheObject) {
    Camera& cam = makeCamera();
    TextMesh& m = makeText("Hi", {0, 0, 0});
    // The height scale is negative to show that its size counts and its sign does not.
    m.object().transform().localScale = {1, -2, 1};
    m.object().transform().localEulerAngles.z = 30;
    m.alignment = TextMeshAlignment::Right;
    m.bold = true;
    cam.transform().localEulerAngles.z = 10;
    t.step();
    ASSERT_EQ(texts().size(), 1u);
    const TextCommand& cmd = *texts()[0];
    // 0.25 units x 192 pixels x 2 from the scale = 96.
    EXPECT_EQ(cmd.style.fontSize, 96);
    EXPECT_EQ(cmd.style.fontStyle, FontStyle::Bold);
    EXPECT_EQ(cmd.style.align, HorizontalAlign::Right);
    // The camera's own turn is taken off the object's: 30 - 10 = 20 degrees.
    EXPECT_FLOAT_EQ(cmd.rotation, 20);
}

TEST_F(TextMeshTest, WhatIsNotDrawn) {
    Camera& cam = makeCamera();
    // Each case is a single change that must make a visible text vanish. The small one comes to
    // 0.001 x 192 = 0.19 pixels, and the one at x = 40 lies far outside a view that reaches about
    // 2.8 units to either side.
    const struct {
        const char* name;
        void (*change)(TextMesh&);
    } cases[] = {
        {"empty text", [](TextMesh& m) { m.text.clear(); }},
        {"alpha 0", [](TextMesh& m) { m.color.a = 0; }},
        {"under a pixel", [](TextMesh& m) { m.characterSize = 0.001f; }},
        {"scaled to nothing",
         [](TextMesh& m) {
             m.object().transform().localScale = {1, 0, 1};
         }},
        {"off screen",
         [](TextMesh& m) {
             m.object().transform().localPosition = {40, 0, 0};
         }},
        {"switched off", [](TextMesh& m) { m.setEnabled(false); }},
        {"object inactive", [](TextMesh& m) { m.object().setActive(false); }},
    };
    for (const auto& c : cases) {
        TextMesh& m = makeText("Hi", {0, 0, 0});
        t.step();
        // Seen first, then changed: without this check a text that never drew would pass the case
        // as well.
        ASSERT_EQ(texts().size(), 1u) << c.name;
        c.change(m);
        t.step();
        EXPECT_TRUE(texts().empty()) << c.name;
        m.object().destroy();
    }
    // A zoomed-in camera does not ask for enormous glyphs.
    cam.orthographicSize = 0.001f;
    // The camera now sees 0.002 units over 1920 pixels, or 960000 pixels a unit, so the text would
    // ask for a 240000-pixel em; the size stops at the limit instead.
    makeText("Hi", {0, 0, 0});
    t.step();
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0]->style.fontSize, TextMesh::kMaxPixelSize);
}

TEST_F(TextMeshTest, TextIsDrawnOverTheSpritesOfEachCamera) {
    Camera& left = makeCamera();
    left.viewport = {0, 0, 0.5f, 1};
    // It looks at x = 100, far from the left camera's view, so each camera has one of the two
    // texts in sight. The higher depth puts its commands after the left camera's.
    Camera& right = makeCamera({100, 0, -10});
    right.viewport = {0.5f, 0, 0.5f, 1};
    right.depth = 1;
    Object& s = t.scene().createObject("sprite");
    // No picture is set, so the sprite shows up as a plain rectangle in the list. Its high sorting
    // order must still not lift it above the text.
    s.addComponent<SpriteRenderer>().sortingOrder = 100;
    makeText("A", {0, 0, 0});
    makeText("B", {100, 0, 0});
    t.step();

    // World (both cameras' clips, backgrounds and sprites) first, then the text layer's clips.
    std::vector<std::string> order;
    for (const auto& c : backend.lastList().commands()) {
        if (std::holds_alternative<RectCommand>(c))
            order.push_back("rect");
        else if (const auto* text = std::get_if<TextCommand>(&c))
            order.push_back(text->text);
        else if (std::holds_alternative<PushClipCommand>(c))
            order.push_back("(");
        else if (std::holds_alternative<PopClipCommand>(c))
            order.push_back(")");
    }
    // The left camera gives a background and the sprite, the right one just a background because
    // the sprite is out of its view. Both texts follow, each inside a clip of its own.
    EXPECT_EQ(order, (std::vector<std::string>{"(", "rect", "rect", ")", "(", "rect", ")", "(", "A",
                                               ")", "(", "B", ")"}));
}

TEST_F(TextMeshTest, TextMeshesJoinARenderSystemMadeAfterThem) {
    // The fixture already has a render system, so a second runtime is needed to create a text
    // before the system that is to draw it.
    TestRuntime local;
    Object& camera = local.scene().createObject("Camera");
    camera.transform().localPosition = {0, 0, -10};
    camera.addComponent<Camera>();
    Object& o = local.scene().createObject("Label");
    o.addComponent<TextMesh>().text = "late";
    NullBackend late({1080, 1920});
    RenderSystem system(local.runtime, late);
    // One step has to be enough for the text to be picked up and drawn.
    local.step();
    bool found = false;
    for (const auto& c : late.lastList().commands())
        if (const auto* text = std::get_if<TextCommand>(&c))
            found |= text->text == "late";
    EXPECT_TRUE(found);
}

TEST_F(TextMeshTest, FieldsLoadFromSceneFiles) {
    // The scene text refers to the component just by its type name, so the type is registered
    // before the scene is loaded.
    registerTextMeshType();
    const std::string json = R"({ "objects": [ { "name": "Label", "components": [
        { "type": "TextMesh", "text": "Safe!", "color": [0, 1, 0, 1], "characterSize": 0.5,
          "anchor": "UpperLeft", "alignment": "Left", "bold": true, "lineSpacing": 1.5 } ] } ] })";
    t.runtime.setScene(loadSceneFromText(json, "text_mesh.json"));
    EXPECT_EQ(t.log.count(LogLevel::Warning) + t.log.count(LogLevel::Error), 0) << t.log.text();
    const TextMesh* m = t.scene().find("Label")->getComponent<TextMesh>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text, "Safe!");
    EXPECT_EQ(m->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(m->characterSize, 0.5f);
    EXPECT_EQ(m->anchor, TextAnchor::UpperLeft);
    EXPECT_EQ(m->alignment, TextMeshAlignment::Left);
    EXPECT_TRUE(m->bold);
    EXPECT_EQ(m->lineSpacing, 1.5f);
    // The list is static and shared between scenes, so a count of 1 also shows that no text from
    // elsewhere is still in it.
    EXPECT_EQ(TextMesh::allTextMeshes().size(), 1u);
}

} // namespace
