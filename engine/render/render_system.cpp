/*
 * Builds each frame's draw list from registered contributors and passes it to the back-end when it
 * needs drawing. The Draw phase sorts the contributors, lets each append commands, then either
 * skips the back-end's drawing or runs begin, draw, screenshots and present. The list outlives the
 * frame, so a later screenshot can draw it again. Text measuring uses the running system's
 * layouter, or a shared approximate one when there is none.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/world_renderer.hpp"

namespace engine {
// The world renderer joins first and so takes the lowest sequence number, which puts it ahead of
// later contributors of equal draw order. The runtime must outlive this object, because the
// destructor unregisters from it.
RenderSystem::RenderSystem(Runtime& runtime, RenderBackend& backend)
    : runtime_(&runtime), backend_(&backend), world_(std::make_unique<WorldRenderer>()) {
    runtime_->addSystem(FramePhase::Draw, this);
    addContributor(*world_);
}

RenderSystem::~RenderSystem() {
    runtime_->removeSystem(this);
}

RenderSystem& RenderSystem::current() {
    return CurrentInstance<RenderSystem>::get(
        "no render system is running: construct an engine::RenderSystem (or an engine::Host) "
        "first");
}

// Adding a contributor twice keeps its first entry and place. One removed and added again gets a
// new sequence number and goes behind others of equal order.
void RenderSystem::addContributor(DrawContributor& contributor) {
    if (hasContributor(contributor))
        return;
    contributors_.push_back({&contributor, nextSequence_++});
}

void RenderSystem::removeContributor(DrawContributor& contributor) {
    contributors_.erase(
        std::remove_if(contributors_.begin(), contributors_.end(),
                       [&](const Entry& e) { return e.contributor == &contributor; }),
        contributors_.end());
}

bool RenderSystem::hasContributor(const DrawContributor& contributor) const {
    return std::any_of(contributors_.begin(), contributors_.end(),
                       [&](const Entry& e) { return e.contributor == &contributor; });
}

void RenderSystem::runPhase(FramePhase phase) {
    if (phase == FramePhase::Draw)
        renderFrame();
}

void RenderSystem::renderFrame() {
    list_.clear();

    // Sorting a separate copy lets contributors join or leave while drawing without disturbing the
    // loop below. One that joins during that loop first draws in the next frame.
    std::vector<Ordered>& ordered = ordered_;
    ordered.clear();
    for (const Entry& e : contributors_) {
        int order = 0;
        // A contributor whose order cannot be obtained sits out this frame only; it stays
        // registered.
        if (!guarded(nullptr, "draw contributor order",
                     [&] { order = e.contributor->drawOrder(); }))
            continue;
        ordered.push_back({order, e.sequence, e.contributor});
    }
    std::sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });

    for (const Ordered& o : ordered) {
        // A contributor removed by an earlier one in this frame does not draw.
        const bool registered =
            std::any_of(contributors_.begin(), contributors_.end(), [&](const Entry& e) {
                // The sequence is compared too, so a contributor removed and added again during
                // this frame does not draw under its old entry.
                return e.contributor == o.contributor && e.sequence == o.sequence;
            });
        if (!registered)
            continue;
        const int depth = list_.clipDepth();
        guarded(nullptr, "draw contributor", [&] { o.contributor->contribute(list_); });
        // Clips a contributor left open are closed here, so they cannot cut what the next one
        // draws.
        list_.closeClipsTo(depth);
    }

    // Counts skipped frames as well, while framesDrawn_ below counts only those that reach the
    // back-end. A pending screenshot forces a draw even when the list is unchanged.
    ++framesRendered_;
    lastRenderedFrame_ = Time::frameCount();
    if (pendingScreenshots_.empty() &&
        (!drawEveryFrame_ || (!stale_ && !list_.changedSinceLastFrame()))) {
        // Nothing is drawn; the layouts measured this frame still age as in a drawn one.
        backend_->textLayouter().endFrame();
        return;
    }
    stale_ = false;
    ++framesDrawn_;
    backend_->beginFrame(clear_);
    backend_->draw(list_);
    // Taken out before saving, so each request is served once. Saving has to come before
    // present(), which ends the frame.
    auto screenshots = std::move(pendingScreenshots_);
    pendingScreenshots_.clear();
    // A capture asked for in passing: the back-end logs a failure, and the frame goes on.
    for (const std::string& path : screenshots)
        static_cast<void>(backend_->saveScreenshot(path));
    backend_->present();
}

TextLayouter& RenderSystem::text() {
    return backend_->textLayouter();
}

// Inside a frame whose list is not built yet, the path waits for renderFrame. If frame 10 is
// running and 9 was the last rendered, it is queued; once 10 is rendered, or between frames, the
// existing list is captured at once.
void RenderSystem::captureScreenshot(const std::string& path) {
    if (runtime_->inFrame() && lastRenderedFrame_ != Time::frameCount()) {
        pendingScreenshots_.push_back(path);
        return;
    }
    static_cast<void>(saveScreenshot(path)); // a failure is logged by the back-end
}

// Redraws the last built list without presenting it, so the frame counters stay as they are and
// queued screenshots keep waiting.
bool RenderSystem::saveScreenshot(const std::string& path) {
    backend_->beginFrame(clear_);
    backend_->draw(list_);
    return backend_->saveScreenshot(path);
}

TextLayouter& TextMeasure::layouter() {
    if (RenderSystem* system = RenderSystem::find())
        return system->text();
    // The metrics are declared before the layouter that is built on them. Clearing happens on a
    // later call, once more than 4096 layouts are cached.
    static ApproximateFontMetrics metrics;
    static TextLayouter fallback(metrics);
    // Nothing ends frames for this one: keep its cache from growing without bound.
    if (fallback.cachedCount() > 4096)
        fallback.clear();
    return fallback;
}

Vec2 TextMeasure::measure(std::string_view text, int fontSize, float wrapWidth,
                          FontStyle fontStyle) {
    return layouter().measure(text, fontSize, wrapWidth, fontStyle);
}

} // namespace engine
