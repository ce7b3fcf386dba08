// Cost of a full screen of widgets: laying out and building the draw list of 60 widgets and
// 20 text labels (a quiz-like screen: a header, a grid of answer buttons, a vertical list of
// rows), and hit-testing a point and tapping a button through the event system.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/host/host.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/event_system.hpp"
#include "engine/widgets/grid_layout_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/layout_group.hpp"
#include "engine/widgets/particle_burst.hpp"
#include "engine/widgets/text.hpp"

namespace {
using namespace engine;

struct Screen {
    std::unique_ptr<Host> host;
    RenderSystem* render = nullptr;
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* lastButton = nullptr; // one in the middle of the grid
    int widgets = 0, texts = 0;
    int clicks = 0;

    Screen() {
        Log::setEcho(false);
        HostOptions options;
        options.display = Display::Null;
        options.size = {540, 960};
        host = std::make_unique<Host>(options);
        render = &host->render();
        events = &host->events();
        Scene& scene = host->scene();
        Object& root = scene.createObject("Screen");
        root.addComponent<RectTransform>();
        canvas = &root.addComponent<Canvas>();

        Object& content = element(root, "Content", {0, 0}, {1, 1}, {0, 0});
        content.addComponent<CanvasGroup>();
        image(content, "Background", "sprites/background.svg", ImageType::Simple);
        Object& header = element(content, "Header", {0, 1}, {1, 1}, {0, 240});
        image(header, "HeaderBar", "sprites/panel.svg", ImageType::Sliced);
        label(header, "Title", "QUESTION 1", 72);
        label(header, "Clock", "00:42", 48);

        // A grid of 24 answer buttons, each with a sliced picture and a label.
        Object& grid = element(content, "Grid", {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 900});
        auto& g = grid.addComponent<GridLayoutGroup>();
        g.setCellSize({300, 140});
        g.setSpacing({20, 20});
        for (int i = 0; i < 24; ++i) {
            Object& b =
                element(grid, "Option" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 140});
            image(b, "Face", "sprites/button.svg", ImageType::Sliced, &b);
            auto& button = b.addComponent<Button>();
            button.onClick.addListener([this] { ++clicks; });
            if (i == 4)
                lastButton = b.getComponent<RectTransform>();
            if (i < 13)
                label(b, "Text", "Option " + std::to_string(i), 40);
        }
        // A list of rows with icons and a progress bar.
        Object& list = element(content, "List", {0, 0}, {1, 0}, {0, 600});
        auto& v = list.addComponent<VerticalLayoutGroup>();
        v.setChildControl(true, true);
        for (int i = 0; i < 5; ++i) {
            Object& row = element(list, "Row" + std::to_string(i), {0, 0}, {0, 0}, {0, 100});
            image(row, "RowBack", "", ImageType::Simple);
            image(row, "Icon", "sprites/icon.svg", ImageType::Simple);
            label(row, "Name", "Category " + std::to_string(i), 36);
        }
        // Header decorations up to 60 widgets (over the header only: the buttons stay free).
        Image& bar = image(header, "Progress", "sprites/bar.svg", ImageType::Filled);
        bar.fillAmount = 0.4f;
        while (widgets < 60)
            image(header, "Decor" + std::to_string(widgets), "", ImageType::Simple);
        host->frame();
    }

    Object& element(Object& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                    Vec2 size) {
        Object& o = host->scene().createObject(name, &parent);
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors(anchorMin, anchorMax);
        rt.setSizeDelta(size);
        return o;
    }
    Image& image(Object& parent, const std::string& name, const std::string& sprite, ImageType type,
                 Object* on = nullptr) {
        Object& o = on ? *on : element(parent, name, {0, 0}, {1, 1}, {0, 0});
        Image& img = o.addComponent<Image>();
        img.sprite = sprite;
        img.type = type;
        img.border = {12, 12, 12, 12};
        ++widgets;
        return img;
    }
    void label(Object& parent, const std::string& name, const std::string& text, int size) {
        Object& o = element(parent, name, {0, 0}, {1, 1}, {-20, -20});
        Text& t = o.addComponent<Text>();
        t.text = text;
        t.fontSize = size;
        t.alignment = TextAnchor::MiddleCenter;
        t.raycastTarget = false;
        ++texts;
    }
};

void BM_CanvasDrawList(benchmark::State& state) {
    Screen s;
    DrawList list;
    for (auto _ : state) {
        list.clear();
        s.canvas->contribute(list);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["widgets"] = s.widgets;
    state.counters["texts"] = s.texts;
    state.counters["commands"] = static_cast<double>(list.size());
}
BENCHMARK(BM_CanvasDrawList);

void BM_RenderFrameNullBackend(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        s.render->renderFrame();
        benchmark::DoNotOptimize(s.render->drawList().size());
    }
}
BENCHMARK(BM_RenderFrameNullBackend);

void BM_Raycast(benchmark::State& state) {
    Screen s;
    const Vec2 centre = *s.lastButton->windowCenter();
    for (auto _ : state) {
        RaycastHit hit = EventSystem::raycastAll(centre);
        benchmark::DoNotOptimize(hit.graphic);
    }
}
BENCHMARK(BM_Raycast);

void BM_TapButton(benchmark::State& state) {
    Screen s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.events->tap(*s.lastButton));
    state.counters["clicks"] = s.clicks;
}
BENCHMARK(BM_TapButton);

// One frame of the won screen's confetti: 80 pieces moved and drawn, on the null back-end
// (the component's own cost: simulation and draw list) and on the offscreen one (with the
// software renderer's pixels, 540 x 960). The burst is made to last for ever so that every
// frame has all 80 pieces in flight.
struct Confetti {
    std::unique_ptr<Host> host;
    ParticleBurst* burst = nullptr;

    explicit Confetti(Display display) {
        Log::setEcho(false);
        Application::setDataPath(PENNANTIA_CONTENT_DIR);
        HostOptions options;
        options.display = display;
        options.size = {540, 960};
        host = std::make_unique<Host>(options);
        Object& root = host->scene().createObject("Won");
        root.addComponent<RectTransform>();
        root.addComponent<Canvas>();
        Object& o = host->scene().createObject("Confetti", &root);
        auto& rt = o.addComponent<RectTransform>();
        rt.setSizeDelta({600, 40});
        burst = &o.addComponent<ParticleBurst>();
        burst->sprites = {"sprites/ui/confetti_0.svg", "sprites/ui/confetti_1.svg",
                          "sprites/ui/confetti_2.svg", "sprites/ui/confetti_3.svg"};
        burst->count = 80;
        burst->duration = 1e9f;
        burst->gravity = 0; // keep the pieces on screen
        burst->drag = 3;
        burst->play();
        host->frames(10); // pieces spread out; sprites rasterised
    }
};

void BM_ConfettiFrame(benchmark::State& state, Display display) {
    Confetti c(display);
    for (auto _ : state)
        c.host->frame();
    state.counters["pieces"] = c.burst->aliveCount();
    state.counters["commands"] = static_cast<double>(c.host->render().drawList().size());
}
BENCHMARK_CAPTURE(BM_ConfettiFrame, null, Display::Null);
BENCHMARK_CAPTURE(BM_ConfettiFrame, offscreen, Display::Offscreen);

} // namespace
