/*
 * Records frames instead of drawing them. beginFrame empties the kept list, draw appends a copy of
 * the commands to it, and present counts the frame and ends it for the text layouter, so lastList
 * stays readable until the next beginFrame.
 */
#include "engine/render/null_backend.hpp"

#include "engine/core/log.hpp"

namespace engine {

// ownMetrics_ is declared before layouter_, so it exists when the layouter is built on it and is
// destroyed after it.
NullBackend::NullBackend(PixelSize size)
    : size_(size), ownMetrics_(std::make_unique<ApproximateFontMetrics>()),
      layouter_(*ownMetrics_) {}

NullBackend::NullBackend(PixelSize size, FontMetrics& metrics) : size_(size), layouter_(metrics) {}

void NullBackend::beginFrame(Color clear) {
    clear_ = clear;
    last_.clear();
}

void NullBackend::draw(const DrawList& list) {
    for (const DrawCommand& command : list.commands())
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // Clips are replayed through pushClip and popClip so that the copy's own clip
                // stack follows the commands.
                if constexpr (std::is_same_v<T, PushClipCommand>)
                    last_.pushClip(c.rect);
                else if constexpr (std::is_same_v<T, PopClipCommand>)
                    last_.popClip();
                else
                    last_.add(c);
            },
            command);
}

void NullBackend::present() {
    ++presented_;
    layouter_.endFrame();
}

void NullBackend::resize(int width, int height) {
    // Zero or negative sizes become 1, so resize(0, 600) gives 1 x 600.
    size_ = {width > 0 ? width : 1, height > 0 ? height : 1};
}

Rect NullBackend::safeArea() const {
    return safeArea_ ? *safeArea_ : RenderBackend::safeArea();
}

bool NullBackend::saveScreenshot(const std::string& path) {
    Log::warning("screenshot: the null back-end has no pixels to write to " + path);
    return false;
}

std::optional<Vec2> NullBackend::spriteSize(const std::string&) {
    return std::nullopt;
}

} // namespace engine
