#pragma once
// Views built in code for the UI framework's tests: a root object with a rect transform, a
// canvas and the view, a first child "Content" with a rect transform and a canvas group, and
// a second child "Panel" (what a popup's whole-view animations move). The tree is built while
// inactive and then activated, so every creation hook sees the whole tree.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/ui/animation_event.hpp"
#include "game/ui/ui_animation.hpp"

namespace ui_rig {

/// Builds a view of type V named name (under parent when given). extra runs before the
/// tree is activated, to add an animator, animations or more children.
template <class V>
V& makeView(engine::Scene& scene, const std::string& name,
            const std::function<void(engine::Object&)>& extra = {},
            engine::Object* parent = nullptr) {
    engine::Object& root = scene.createObject(name, parent);
    root.setActive(false);
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>();
    engine::Object& content = root.createChild("Content");
    content.addComponent<engine::RectTransform>().setSizeDelta({400, 300});
    content.addComponent<engine::CanvasGroup>();
    root.createChild("Panel").addComponent<engine::RectTransform>();
    V& view = root.addComponent<V>();
    if (extra)
        extra(root);
    root.setActive(true);
    return view;
}

inline engine::Object& content(engine::Component& view) {
    return view.object().child(0);
}
inline engine::Object& panel(engine::Component& view) {
    return view.object().child(1);
}
inline engine::CanvasGroup& group(engine::Component& view) {
    return *content(view).getComponent<engine::CanvasGroup>();
}
inline engine::Canvas& canvas(engine::Component& view) {
    return *view.object().getComponent<engine::Canvas>();
}

/// The order in which hooks and events were called.
struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    /// Lines added since mark, joined with ", ".
    std::string since(std::size_t mark) const {
        std::string out;
        for (std::size_t i = mark; i < lines.size(); ++i)
            out += (out.empty() ? "" : ", ") + lines[i];
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line ? 1 : 0;
        return n;
    }
};

/// A whole-view animation that writes its hooks to a journal ("A0 started", "A0 run 0.5",
/// "A0 ended").
struct RecordingAnimation : Games::UI::UIAnimation {
    std::string label;
    Journal* journal = nullptr;
    void OnAnimationStarted() override {
        UIAnimation::OnAnimationStarted();
        journal->add(label + " started");
    }
    void OnAnimationRunning(float v) override {
        UIAnimation::OnAnimationRunning(v);
        std::ostringstream s;
        s << label << " run " << v;
        journal->add(s.str());
    }
    void OnAnimationEnded() override {
        UIAnimation::OnAnimationEnded();
        journal->add(label + " ended");
    }
};

/// An event due at time that writes label to the journal when it fires.
inline Games::UI::AnimationEvent journalEvent(float time, Journal& journal, std::string label) {
    Games::UI::AnimationEvent e;
    e.time = time;
    e.Event.addListener([&journal, label] { journal.add(label); });
    return e;
}

} // namespace ui_rig
