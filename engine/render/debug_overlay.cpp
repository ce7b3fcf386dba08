#include "engine/render/debug_overlay.hpp"

namespace engine {

DebugOverlay& DebugOverlay::instance() {
    static DebugOverlay overlay;
    return overlay;
}

DebugOverlay::~DebugOverlay() {
    if (RenderSystem* system = RenderSystem::find())
        system->removeContributor(*this);
}

void DebugOverlay::label(std::string text, const Rect& box, const TextStyle& style, Color color) {
    RenderSystem* system = RenderSystem::find();
    DebugOverlay& overlay = instance();
    if (!system) {
        overlay.labels_.clear();
        return;
    }
    // Asking the render system (not remembering which one was joined) also covers a new
    // render system made where an old one stood.
    if (!system->hasContributor(overlay)) {
        overlay.labels_.clear(); // left over for a render system that is gone
        system->addContributor(overlay);
    }
    overlay.labels_.push_back({std::move(text), box, style, color});
}

const std::vector<DebugOverlay::Label>& DebugOverlay::pending() {
    return instance().labels_;
}

TextStyle DebugOverlay::defaultLabelStyle() {
    TextStyle style;
    style.fontSize = 13;
    style.fontStyle = FontStyle::Regular;
    style.align = HorizontalAlign::Left;
    style.verticalAlign = VerticalAlign::Top;
    style.wrap = false;
    return style;
}

void DebugOverlay::contribute(DrawList& list) {
    // Taken out first: a label asked for while drawing waits for the next frame.
    std::vector<Label> labels = std::move(labels_);
    labels_.clear();
    for (Label& l : labels) {
        if (l.text.empty() || l.color.a <= 0 || l.style.fontSize < 1)
            continue;
        TextCommand c;
        c.text = std::move(l.text);
        c.box = l.box;
        c.style = l.style;
        c.color = l.color;
        list.add(std::move(c));
    }
}

} // namespace engine
