// The debug overlay: labels asked for in a frame are drawn once, above everything, and
// forgotten; none are kept while nothing draws.
#include "engine/core/object.hpp"
#include "engine/render/debug_overlay.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/null_backend.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;
using testing_support::TestRuntime;

// Picks out the text commands in drawing order. The pointers lead into the given list, so they
// must not be used once it changes or goes away.
std::vector<const TextCommand*> texts(const DrawList& list) {
    std::vector<const TextCommand*> out;
    for (const auto& c : list.commands())
        if (const auto* t = std::get_if<TextCommand>(&c))
            out.push_back(t);
    return out;
}

/// Asks for a label in every update (while asking is on).
struct Asker : Component {
    bool asking = true;
    void update() override {
        if (asking)
            DebugOverlay::label("fps", {10, 20, 30, 15}, DebugOverlay::defaultLabelStyle(),
                                {1, 1, 0, 1});
    }
};

/// A contributor drawn at a high order, like a top canvas.
struct Top : DrawContributor {
    // Adds a rectangle and no text, so it does not disturb the label counts.
    void contribute(DrawList& list) override { list.rect({0, 0, 5, 5}, {}); }
    int drawOrder() const override { return 1000; }
};

TEST(DebugOverlayTest, LabelsAreDrawnInTheirFrameAboveEverythingAndThenForgotten) {
    TestRuntime t;
    NullBackend backend({200, 100});
    RenderSystem render(t.runtime, backend);
    Top top;
    // Without a contributor of high order, the check that the label comes last would prove little.
    render.addContributor(top);
    Asker& asker = t.scene().createObject("Asker").addComponent<Asker>();

    t.step();
    auto drawn = texts(backend.lastList());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->text, "fps");
    EXPECT_EQ(drawn[0]->box, (Rect{10, 20, 30, 15}));
    EXPECT_EQ(drawn[0]->color, (Color{1, 1, 0, 1}));
    // Size 13 without wrapping comes from the default label style.
    EXPECT_EQ(drawn[0]->style.fontSize, 13);
    EXPECT_FALSE(drawn[0]->style.wrap);
    // Later commands are painted over earlier ones, so the last place in the list means on top.
    EXPECT_TRUE(std::holds_alternative<TextCommand>(backend.lastList().commands().back()))
        << "over the other contributors";
    // Drawing empties the waiting list; otherwise the same label would come back in the next
    // frame.
    EXPECT_TRUE(DebugOverlay::pending().empty());

    // Three more frames ask three more times. The last list holds one label, so nothing piled up.
    t.step(3);
    EXPECT_EQ(texts(backend.lastList()).size(), 1u) << "asked again each frame, drawn once";

    asker.asking = false;
    // The update hook runs but asks for nothing, and the earlier label does not return.
    t.step();
    EXPECT_TRUE(texts(backend.lastList()).empty());
}

TEST(DebugOverlayTest, LabelsAskedForBetweenFramesShowInTheNextOne) {
    TestRuntime t;
    NullBackend backend({200, 100});
    RenderSystem render(t.runtime, backend);
    DebugOverlay::label("a", {0, 0, 10, 10}, DebugOverlay::defaultLabelStyle(), {});
    // Next to the visible label stand one with no text and one with zero alpha. The first label's
    // default colour is visible, as the result shows.
    DebugOverlay::label("", {0, 0, 10, 10}, DebugOverlay::defaultLabelStyle(), {});
    DebugOverlay::label("clear", {0, 0, 10, 10}, DebugOverlay::defaultLabelStyle(), {0, 0, 0, 0});
    // The three labels are kept as given; the empty and invisible ones are dropped only when
    // drawing.
    EXPECT_EQ(DebugOverlay::pending().size(), 3u);
    t.step();
    const auto drawn = texts(backend.lastList());
    ASSERT_EQ(drawn.size(), 1u) << "empty and invisible labels draw nothing";
    EXPECT_EQ(drawn[0]->text, "a");
}

TEST(DebugOverlayTest, NothingIsKeptWhileNoRenderSystemRuns) {
    TestRuntime t;
    // With no render system to draw it, the label is dropped at once, so requests cannot pile up
    // in a program that does not draw.
    DebugOverlay::label("lost", {0, 0, 10, 10}, DebugOverlay::defaultLabelStyle(), {});
    EXPECT_TRUE(DebugOverlay::pending().empty());

    // A label left over when its render system goes is not drawn by the next one.
    {
        // Declared before the render system, so it outlives it. The block ends with a label still
        // waiting and no frame run.
        NullBackend first({200, 100});
        RenderSystem render(t.runtime, first);
        DebugOverlay::label("stale", {0, 0, 10, 10}, DebugOverlay::defaultLabelStyle(), {});
    }
    NullBackend second({200, 100});
    RenderSystem render(t.runtime, second);
    DebugOverlay::label("fresh", {0, 0, 10, 10}, DebugOverlay::defaultLabelStyle(), {});
    t.step();
    const auto drawn = texts(second.lastList());
    // Had the stale label survived, there would be two here.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->text, "fresh");
}

} // namespace
