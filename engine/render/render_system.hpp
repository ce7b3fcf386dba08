#pragma once
// The render system: the Draw-phase frame system that builds the frame's draw list and has
// the active back-end draw it.
//
// Each frame, in the Draw phase:
//   1. the draw list is cleared;
//   2. every registered draw contributor appends its commands, lowest drawOrder first (ties in
//      the order they registered). World sprites come first (kWorldOrder, through the cameras),
//      then canvases by their own order. A contributor that throws is logged and the frame
//      goes on; clips it left open are closed after it;
//   3. the back-end clears to the clear colour, draws the list, saves the screenshots asked
//      for during the frame, and presents; but only when the picture changed: when the list
//      holds exactly the commands of the last frame, no screenshot is asked for and nothing
//      made the back-end's picture stale (invalidate: the window was uncovered or resized),
//      nothing is drawn or presented and the screen keeps showing the last frame. So a
//      screen where nothing moves costs building its list, not a frame's drawing. With
//      drawing every frame switched off (headless runs that want no pixels but screenshots),
//      step 3 happens only in frames that save a screenshot; the list is still built every
//      frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

class TextLayouter;
class WorldRenderer;

/// Something that draws each frame: a canvas, the world's sprites.
class DrawContributor {
public:
    virtual ~DrawContributor() = default;
    /// Appends this frame's commands.
    virtual void contribute(DrawList& list) = 0;
    /// Lower orders draw first (underneath); read every frame, so it may change.
    virtual int drawOrder() const = 0;
};

class RenderSystem : public FrameSystem {
public:
    /// The draw order of the world (sprites seen through cameras), under every canvas.
    static constexpr int kWorldOrder = -1000;

    /// Registers with runtime for the Draw phase and becomes the current render system until
    /// destroyed. Both must outlive it.
    RenderSystem(Runtime& runtime, RenderBackend& backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// The current render system, or nullptr when there is none.
    static RenderSystem* find() { return CurrentInstance<RenderSystem>::find(); }
    /// The current render system; throws std::logic_error when there is none.
    static RenderSystem& current();

    // -- Contributors (not owned; remove one before it dies)
    /// Adds a contributor; adding one twice keeps the first registration.
    void addContributor(DrawContributor& contributor);
    /// Removes a contributor; an unknown one is ignored. Safe while the list is being built.
    void removeContributor(DrawContributor& contributor);
    bool hasContributor(const DrawContributor& contributor) const;

    // -- Frame
    void runPhase(FramePhase phase) override;
    /// Builds the draw list and draws it (the Draw phase's work).
    void renderFrame();
    /// The list drawn in the last frame (kept until the next one is built).
    const DrawList& drawList() const { return list_; }
    /// On by default. Off: the back-end draws only in frames that save a screenshot (and when
    /// saveScreenshot redraws); for offscreen runs, never for a window.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    void setClearColor(Color color) { clear_ = color; }
    Color clearColor() const { return clear_; }
    /// Frames whose draw list was built.
    std::int64_t framesRendered() const { return framesRendered_; }
    /// Frames the back-end drew and presented (a frame that changed nothing is not drawn).
    std::int64_t framesDrawn() const { return framesDrawn_; }
    /// The back-end's picture is stale (uncovered, resized, restored): the next frame is
    /// drawn even if its list is the last one's.
    void invalidate() { stale_ = true; }

    // -- Services
    RenderBackend& backend() { return *backend_; }
    /// Lays text out and measures it exactly as the back-end draws it.
    TextLayouter& text();
    /// Saves the screen to path (PNG, or JPEG for .jpg/.jpeg). Asked during a frame before
    /// the Draw phase, it saves that frame as drawn; otherwise it saves the last frame drawn,
    /// at once. Failure (a missing folder, say) is logged as a warning.
    void captureScreenshot(const std::string& path);
    /// Draws the last frame's list again and saves it now; false when it could not be written.
    [[nodiscard]] bool saveScreenshot(const std::string& path);

private:
    struct Entry {
        DrawContributor* contributor;
        std::uint64_t sequence;
    };

    Runtime* runtime_;
    RenderBackend* backend_;
    std::vector<Entry> contributors_;
    struct Ordered {
        int order;
        std::uint64_t sequence;
        DrawContributor* contributor;
    };
    std::vector<Ordered> ordered_; // kept to spare an allocation a frame
    std::uint64_t nextSequence_ = 0;
    DrawList list_;
    Color clear_{0, 0, 0, 1};
    std::vector<std::string> pendingScreenshots_;
    std::int64_t framesRendered_ = 0;
    std::int64_t framesDrawn_ = 0;
    bool stale_ = true; // nothing drawn yet
    bool drawEveryFrame_ = true;
    std::int64_t lastRenderedFrame_ = -1;
    std::unique_ptr<WorldRenderer> world_;
    CurrentInstance<RenderSystem> current_{*this};
};

/// Text measuring for widgets: through the current render system's back-end, or with
/// approximate metrics when no render system runs.
class TextMeasure {
public:
    static TextLayouter& layouter();
    /// See TextLayouter::measure.
    static Vec2 measure(std::string_view text, int fontSize, float wrapWidth,
                        FontStyle fontStyle = FontStyle::Regular);
};

} // namespace engine
