#pragma once
// A small user-interface world for widget tests: the engine host on the manual clock and the
// null back-end (1080 x 1920 unless asked), with helpers that build canvases and elements.
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/host/host.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/event_system.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/pointer_events.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "support/host/test_host.hpp"

namespace widget_test {

struct WidgetWorld {
    testing_support::TestHost rt;
    engine::NullBackend& backend;
    engine::RenderSystem& render;
    engine::EventSystem& events;

    explicit WidgetWorld(engine::PixelSize size = {1080, 1920});

    engine::Scene& scene() { return rt.scene(); }

    /// A root canvas object (RectTransform + Canvas) at the top of the scene.
    engine::Canvas& canvas(const std::string& name, int sortingOrder = 0);
    /// A child element with a rect transform: anchors at one point (fixed size), or
    /// stretched when anchorMin != anchorMax.
    engine::RectTransform& element(engine::Object& parent, const std::string& name,
                                   engine::Vec2 anchoredPosition, engine::Vec2 size,
                                   engine::Vec2 anchorMin = {0.5f, 0.5f},
                                   engine::Vec2 anchorMax = {0.5f, 0.5f},
                                   engine::Vec2 pivot = {0.5f, 0.5f});
    /// An element carrying a plain image of colour.
    engine::Image& image(engine::Object& parent, const std::string& name,
                         engine::Vec2 anchoredPosition, engine::Vec2 size,
                         engine::Color color = {1, 1, 1, 1});
    /// An element filling its parent.
    engine::RectTransform& fill(engine::Object& parent, const std::string& name);

    /// Routes a pointer event now (pointer 0).
    void down(engine::Vec2 p, int id = 0) {
        events.dispatch({engine::PointerEvent::Type::Down, p, id});
    }
    void move(engine::Vec2 p, int id = 0) {
        events.dispatch({engine::PointerEvent::Type::Move, p, id});
    }
    void up(engine::Vec2 p, int id = 0) {
        events.dispatch({engine::PointerEvent::Type::Up, p, id});
    }
    void click(engine::Vec2 p) {
        down(p);
        up(p);
    }
    /// The window centre of an element.
    engine::Vec2 centreOf(const engine::RectTransform& rt) const;

    /// Builds and draws one frame's list now; returns it.
    const engine::DrawList& draw() {
        render.renderFrame();
        return render.drawList();
    }
};

/// Records what it is told as "down Name", "up Name", "click Name", "drag Name over|off".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    void onPointerDown(const engine::PointerEventData&) override { say("down"); }
    void onPointerUp(const engine::PointerEventData&) override { say("up"); }
    void onPointerClick(const engine::PointerEventData&) override { say("click"); }
    void onDrag(const engine::PointerEventData& d) override {
        say(d.overPressTarget ? "drag-over" : "drag-off");
    }

private:
    void say(const char* what) {
        if (log)
            log->push_back(std::string(what) + " " + object().name());
    }
};

/// Every command of one kind in a draw list, in order.
template <class T> std::vector<T> commandsOf(const engine::DrawList& list) {
    std::vector<T> out;
    for (const auto& c : list.commands())
        if (auto* t = std::get_if<T>(&c))
            out.push_back(*t);
    return out;
}

} // namespace widget_test
