// Draws a small canvas with the offscreen back-end and looks at the pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <unistd.h>

#include "engine/core/object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;

::testing::AssertionResult near(Rgba8 actual, Rgba8 expected, int tolerance = 4) {
    const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << "), wanted (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

const Rgba8 kRed{255, 0, 0, 255};
const Rgba8 kBlack{0, 0, 0, 255};

struct Screenshot : testing::Test {
    testing_support::TestRuntime rt;
    // 128 x 192: the canvas at scale 0.1, grown to 1280 x 1920 units to fill the window.
    OffscreenBackend backend{{128, 192}};
    RenderSystem render{rt.runtime, backend};
    Object* canvas = nullptr;
    // Tests run in parallel processes: each gets its own folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pennantia_widgets_screenshot_" + std::to_string(::getpid()) + "_" +
         testing::UnitTest::GetInstance()->current_test_info()->name());

    Screenshot() {
        std::filesystem::create_directories(dir);
        render.setClearColor({0, 0, 0, 1});
        canvas = &rt.scene().createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
    }
    ~Screenshot() override { std::filesystem::remove_all(dir); }

    Image& image(Object& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                 Vec2 size, Color color) {
        Object& o = rt.scene().createObject(name, &parent);
        auto& rt_ = o.addComponent<RectTransform>();
        rt_.setAnchors(anchor, anchor);
        rt_.setPivot(pivot);
        rt_.setAnchoredPosition(position);
        rt_.setSizeDelta(size);
        Image& img = o.addComponent<Image>();
        img.color = color;
        return img;
    }
    // Window pixel of a canvas point at scale 0.1.
    static int wx(float canvasX) { return static_cast<int>(canvasX * 0.1f); }
    static int wy(float canvasY) { return 192 - static_cast<int>(canvasY * 0.1f); }
};

TEST_F(Screenshot, ASmallCanvasDrawsWhatItShould) {
    // A red backdrop stretched over the canvas, wider than it: drawn to the window's edges.
    Image& back = image(*canvas, "Back", {0, 0}, {0.5f, 0.5f}, {0, 0}, {400, 0}, {1, 0, 0, 1});
    back.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
    // Blue box at the bottom-left: canvas x 100..400, y 100..300.
    image(*canvas, "Box", {0, 0}, {0, 0}, {100, 100}, {300, 200}, {0, 0, 1, 1});
    // Green bar at the top, half filled: canvas x 100..900 (filled to 500), y 1720..1820.
    Image& bar = image(*canvas, "Bar", {0, 1}, {0, 1}, {100, -100}, {800, 100}, {0, 1, 0, 1});
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.5f;
    // A magenta bar turned upright about its centre (540, 1300): 600 tall, 40 wide.
    Image& turned =
        image(*canvas, "Turned", {0, 0}, {0.5f, 0.5f}, {540, 1300}, {600, 40}, {1, 0, 1, 1});
    turned.transform().localEulerAngles = {0, 0, 90};
    // White at half alpha through a canvas group, centred on (540, 700).
    Object& panel = rt.scene().createObject("Panel", canvas);
    auto& prt = panel.addComponent<RectTransform>();
    prt.setAnchors({0, 0}, {0, 0});
    prt.setAnchoredPosition({540, 700});
    prt.setSizeDelta({400, 200});
    panel.addComponent<CanvasGroup>().alpha = 0.5f;
    image(panel, "Veil", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {1, 1, 1, 1});
    // A yellow SVG picture at the bottom-right: canvas x 980..1180, y 100..300.
    const auto svg = dir / "yellow.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                       << R"(<rect width="10" height="10" fill="#ffff00"/></svg>)";
    Image& pic = image(*canvas, "Pic", {1, 0}, {1, 0}, {-100, 100}, {200, 200}, {1, 1, 1, 1});
    pic.sprite = svg.string();

    rt.step();
    ASSERT_EQ(rt.log.count(LogLevel::Warning) + rt.log.count(LogLevel::Error), 0) << rt.log.text();

    EXPECT_TRUE(near(backend.pixel(0, 96), kRed)) << "no bar at the left";
    EXPECT_TRUE(near(backend.pixel(127, 96), kRed)) << "no bar at the right";
    EXPECT_TRUE(near(backend.pixel(wx(540), wy(1000)), kRed)) << "backdrop";
    EXPECT_TRUE(near(backend.pixel(wx(250), wy(200)), {0, 0, 255, 255})) << "box";
    EXPECT_TRUE(near(backend.pixel(wx(300), wy(1770)), {0, 255, 0, 255})) << "filled part";
    EXPECT_TRUE(near(backend.pixel(wx(700), wy(1770)), kRed)) << "unfilled part";
    EXPECT_TRUE(near(backend.pixel(wx(540), wy(1500)), {255, 0, 255, 255})) << "turned bar, above";
    EXPECT_TRUE(near(backend.pixel(wx(340), wy(1300)), kRed)) << "where the bar lay unturned";
    EXPECT_TRUE(near(backend.pixel(wx(540), wy(700)), {255, 128, 128, 255}, 6)) << "half white";
    EXPECT_TRUE(near(backend.pixel(wx(1080), wy(200)), {255, 255, 0, 255})) << "picture";
}

TEST_F(Screenshot, TextLabelsPutInkInsideTheirBox) {
    Image& back =
        image(*canvas, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {1, 1, 1, 1});
    Object& label = rt.scene().createObject("Label", &back.object());
    auto& lrt = label.addComponent<RectTransform>();
    lrt.setSizeDelta({800, 400});
    Text& text = label.addComponent<Text>();
    text.text = "WWW";
    text.fontSize = 200;
    text.color = {0, 0, 0, 1};
    text.alignment = TextAnchor::MiddleCenter;
    rt.step();
    // The box spans window x 24..104, y 76..116; count dark pixels inside and outside it.
    int inside = 0, outside = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 10; x < 118; ++x) {
            const bool dark = backend.pixel(x, y).r < 100;
            const bool inBox = x >= 24 && x < 104 && y >= 76 && y < 116;
            (inBox ? inside : outside) += dark ? 1 : 0;
        }
    EXPECT_GT(inside, 50) << rt.log.text();
    EXPECT_EQ(outside, 0);
    const auto shot = dir / "text.png";
    EXPECT_TRUE(render.saveScreenshot(shot.string()));
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(Screenshot, PreserveAspectFitsThePictureByThePivot) {
    const auto svg = dir / "square.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                       << R"(<rect width="10" height="10" fill="#00ffff"/></svg>)";
    // 400 x 200 at the canvas centre, pivot at its left edge: the square keeps to the left.
    Image& pic =
        image(*canvas, "Pic", {0.5f, 0.5f}, {0, 0.5f}, {-200, 0}, {400, 200}, {1, 1, 1, 1});
    pic.sprite = svg.string();
    pic.preserveAspect = true;
    rt.step();
    const auto& commands = render.drawList().commands();
    const SpriteCommand* drawn = nullptr;
    for (const auto& c : commands)
        if (auto* sc = std::get_if<SpriteCommand>(&c))
            drawn = sc;
    ASSERT_NE(drawn, nullptr);
    // Canvas x 340..540 (200 x 200), y 860..1060, at scale 0.1 beside a 10 px bar.
    EXPECT_NEAR(drawn->rect.x, 44, 1e-3f);
    EXPECT_NEAR(drawn->rect.width, 20, 1e-3f);
    EXPECT_NEAR(drawn->rect.height, 20, 1e-3f);
    EXPECT_TRUE(near(backend.pixel(54, 96), {0, 255, 255, 255}));
    EXPECT_TRUE(near(backend.pixel(70, 96), kBlack)) << "right of the fitted square";
}

} // namespace

TEST_F(Screenshot, AScrollViewShowsItsContentOnlyInsideItsViewport) {
    // Viewport canvas x 240..840, y 760..1160; a red child 1000 x 1000 over it and beyond.
    Image& viewport =
        image(*canvas, "List", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}, {0, 0, 1, 1});
    viewport.object().addComponent<ScrollView>();
    image(viewport.object(), "Rows", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000},
          {1, 0, 0, 1});
    rt.step();
    EXPECT_TRUE(near(backend.pixel(wx(540), wy(960)), kRed)) << "inside";
    EXPECT_TRUE(near(backend.pixel(wx(540), wy(1300)), kBlack)) << "above the viewport";
    EXPECT_TRUE(near(backend.pixel(wx(150), wy(960)), kBlack)) << "left of it";
    EXPECT_TRUE(near(backend.pixel(wx(540), wy(700)), kBlack)) << "below it";
}
