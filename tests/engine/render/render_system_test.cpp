/*
 * Steps a test runtime through frames and checks how RenderSystem builds a draw list from its
 * contributors and when it passes that list to the back-end. Marker objects add rects that carry
 * their id, RecordingBackend notes the calls it gets, and ids reads the drawing order back from a
 * list. Most tests register markers, step the runtime and compare the notes or the last list. They
 * cover drawing order, skipped frames, screenshots, contributors that throw or are removed, and
 * the end of the system's life.
 */
#include "engine/render/render_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text_layout.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;
using testing_support::TestRuntime;

// Appends one rect whose red channel names it, so the order can be read back.
class Marker : public DrawContributor {
public:
    Marker(int id, int order) : id_(id), order_(order) {}
    void contribute(DrawList& list) override {
        if (action)
            action(list);
        // This comes after the action, so a marker whose action throws leaves no rect and its id
        // is missing from ids.
        list.rect({0, 0, 1, 1}, {static_cast<float>(id_), 0, 0, 1});
    }
    int drawOrder() const override { return order_; }
    void setOrder(int order) { order_ = order; }
    // Empty unless a test sets it, and then a marker adds exactly one command.
    std::function<void(DrawList&)> action;

private:
    int id_;
    int order_;
};

// Commands other than rects are passed over. Rects added by an action would be listed too, with
// their red cut to a whole number, so this suits tests whose actions add none.
std::vector<int> ids(const DrawList& list) {
    std::vector<int> out;
    for (const auto& c : list.commands())
        if (const auto* r = std::get_if<RectCommand>(&c))
            out.push_back(static_cast<int>(r->color.r));
    return out;
}

// Records the calls the render system makes.
class RecordingBackend : public NullBackend {
public:
    void beginFrame(Color clear) override {
        calls.push_back("begin");
        NullBackend::beginFrame(clear);
    }
    void draw(const DrawList& list) override {
        // The number is the count of commands in the list, so "draw 1" is a frame with a single
        // plain marker.
        calls.push_back("draw " + std::to_string(list.size()));
        NullBackend::draw(list);
    }
    // Unlike the other overrides this one does not call NullBackend: it notes the path and reports
    // success.
    bool saveScreenshot(const std::string& path) override {
        calls.push_back("save " + path);
        return true;
    }
    void present() override {
        calls.push_back("present");
        NullBackend::present();
    }
    std::vector<std::string> calls;
};

struct RenderSystemTest : testing::Test {
    TestRuntime t;
    RecordingBackend backend;
    // Declared last because it is built from the two members above; it is also destroyed first,
    // while both still exist.
    RenderSystem render{t.runtime, backend};
};

TEST_F(RenderSystemTest, ContributorsDrawByOrderThenByRegistration) {
    Marker a(1, 10), b(2, -5), c(3, 10), d(4, 0);
    render.addContributor(a);
    render.addContributor(b);
    render.addContributor(c);
    render.addContributor(d);
    render.addContributor(a); // a second registration is ignored
    t.step();
    // Marker 2 has order -5 and marker 4 has 0; 1 and 3 share 10 and keep the order they were
    // registered in. The second registration of a neither draws it twice nor moves it behind c.
    EXPECT_EQ(ids(backend.lastList()), (std::vector<int>{2, 4, 1, 3}));

    // Orders are read every frame.
    b.setOrder(100);
    t.step();
    EXPECT_EQ(ids(backend.lastList()), (std::vector<int>{4, 1, 3, 2}));

    render.removeContributor(a);
    render.removeContributor(a); // unknown now: ignored
    t.step();
    EXPECT_EQ(ids(backend.lastList()), (std::vector<int>{4, 3, 2}));
}

TEST_F(RenderSystemTest, EachFrameClearsDrawsSavesAndPresentsInThatOrder) {
    Marker a(1, 0);
    render.addContributor(a);
    render.setClearColor({0, 0.25f, 0, 1});
    t.step();
    render.captureScreenshot("shot.png"); // outside a frame: the last frame, at once
    // The save follows the drawing it is to show. The picture drawn again for the screenshot is
    // not presented.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "draw 1", "present", "begin",
                                                       "draw 1", "save shot.png"}));
    EXPECT_EQ(backend.lastClearColor(), (Color{0, 0.25f, 0, 1}));
    // Drawing again for the screenshot does not count as a frame.
    EXPECT_EQ(render.framesRendered(), 1);
    EXPECT_EQ(render.drawList().size(), 1u);
}

// A frame is drawn and presented only when its picture changed: a list that differs from the
// last frame's in any command, a screenshot asked for, or a stale back-end. The list is still
// built every frame.
TEST_F(RenderSystemTest, OnlyAFrameThatChangedIsDrawn) {
    Marker a(1, 0);
    render.addContributor(a);
    Color colour{0.5f, 0, 0, 1};
    // The colour is captured by reference, so a step can change the next list by changing the
    // variable alone.
    a.action = [&](DrawList& list) { list.rect({0, 0, 4, 4}, colour); };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawn;
    };
    // The steps build on each other and must stay in this order: a steady step means something
    // only after the one before it. The last step adds the same two rects as the frame before, so
    // the list is equal and the screenshot alone causes the drawing.
    const Step steps[] = {
        {"the first frame", [] {}, true},
        {"the same list", [] {}, false},
        {"the same list again", [] {}, false},
        {"one colour changed", [&] { colour.g = 0.5f; }, true},
        {"steady after it", [] {}, false},
        {"a command more",
         [&] {
             a.action = [&](DrawList& list) {
                 list.rect({0, 0, 4, 4}, colour);
                 list.rect({1, 1, 2, 2}, colour);
             };
         },
         true},
        {"the back-end's picture went stale", [&] { render.invalidate(); }, true},
        {"steady again", [] {}, false},
        {"a screenshot asked for",
         [&] {
             a.action = [&](DrawList& list) {
                 list.rect({0, 0, 4, 4}, colour);
                 list.rect({1, 1, 2, 2}, colour);
                 render.captureScreenshot("frame.png");
             };
         },
         true},
    };
    for (const Step& step : steps) {
        step.change();
        // The counts run on through all the steps, so each step is judged by the difference it
        // makes.
        const auto drawnBefore = render.framesDrawn();
        const auto presentsBefore =
            std::count(backend.calls.begin(), backend.calls.end(), "present");
        const auto builtBefore = render.framesRendered();
        t.step();
        EXPECT_EQ(render.framesDrawn() - drawnBefore, step.drawn ? 1 : 0) << step.what;
        EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "present") -
                      presentsBefore,
                  step.drawn ? 1 : 0)
            << step.what;
        EXPECT_EQ(render.framesRendered() - builtBefore, 1) << step.what;
    }
    // Even in the frame with the screenshot, present comes last, after the save.
    EXPECT_EQ(backend.calls.back(), "present");
    EXPECT_NE(std::find(backend.calls.begin(), backend.calls.end(), "save frame.png"),
              backend.calls.end());
}

TEST_F(RenderSystemTest, AThrowingContributorIsLoggedAndTheFrameGoesOn) {
    Marker a(1, 0), b(2, 1), c(3, 2);
    b.action = [](DrawList& list) {
        list.pushClip({0, 0, 5, 5});
        list.pushClip({0, 0, 2, 2});
        throw std::runtime_error("boom");
    };
    render.addContributor(a);
    render.addContributor(b);
    render.addContributor(c);
    t.step();
    EXPECT_EQ(t.log.count(LogLevel::Error, "boom"), 1);
    // What b added before it threw stays, its clips are closed, and c still draws.
    const DrawList& list = backend.lastList();
    EXPECT_EQ(ids(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(list.clipDepth(), 0);
    // The six are the rect of a, two pushes by b, the two pops that close them, and the rect of c.
    // The pops therefore stand at 3 and 4.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(std::holds_alternative<PopClipCommand>(list[3]));
    EXPECT_TRUE(std::holds_alternative<PopClipCommand>(list[4]));
}

TEST_F(RenderSystemTest, OpenClipsOfAContributorDoNotLeakIntoTheNext) {
    Marker a(1, 0), b(2, 1);
    a.action = [](DrawList& list) { list.pushClip({0, 0, 5, 5}); };
    render.addContributor(a);
    render.addContributor(b);
    t.step();
    const DrawList& list = backend.lastList();
    // The clip opened by a still covers its own rect, which follows it, and is closed before b:
    // push, rect 1, pop, rect 2.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<PushClipCommand>(list[0]));
    EXPECT_TRUE(std::holds_alternative<PopClipCommand>(list[2]));
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2}));
}

TEST_F(RenderSystemTest, AContributorRemovedDuringTheFrameDoesNotDraw) {
    Marker a(1, 0), b(2, 1);
    // With order 0, a runs first and takes b out while the system is still going through its
    // contributors.
    a.action = [&](DrawList&) { render.removeContributor(b); };
    render.addContributor(a);
    render.addContributor(b);
    t.step();
    EXPECT_EQ(ids(backend.lastList()), (std::vector<int>{1}));
}

// Asks for a screenshot from its update hook, that is before the Draw phase.
class Snapper : public Component {
public:
    void update() override {
        // Asks in one frame only, so the tests can tell that frame from its neighbours.
        if (Time::frameCount() == 2)
            Screen::captureScreenshot("during.png");
    }
};

TEST_F(RenderSystemTest, AScreenshotAskedDuringAFrameIsSavedAfterItsDrawing) {
    Marker a(1, 0);
    render.addContributor(a);
    t.scene().createObject("snapper").addComponent<Snapper>();
    t.step(2);
    // The second list equals the first, so that frame is drawn only because of the screenshot.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "draw 1", "present", "begin",
                                                       "draw 1", "save during.png", "present"}));
}

TEST_F(RenderSystemTest, AScreenshotOutsideAFrameRedrawsTheLastFrame) {
    Marker a(1, 0);
    render.addContributor(a);
    t.step();
    // Forgets the calls of the normal frame, so that those left come from the screenshot alone.
    backend.calls.clear();
    Screen::captureScreenshot("after.png");
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "draw 1", "save after.png"}));
}

TEST_F(RenderSystemTest, WithoutDrawingEveryFrameOnlyScreenshotFramesAreDrawn) {
    Marker a(1, 0);
    render.addContributor(a);
    // Now even the first frame, which would otherwise count as changed, is not drawn.
    render.setDrawEveryFrame(false);
    t.scene().createObject("snapper").addComponent<Snapper>(); // asks in frame 2
    t.step(3);
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"begin", "draw 1", "save during.png", "present"}));
    EXPECT_EQ(render.framesRendered(), 3);
    EXPECT_EQ(render.drawList().size(), 1u); // the list is built all the same
    backend.calls.clear();
    // Draws the list of frame 3, which was built but not drawn in its own frame.
    EXPECT_TRUE(render.saveScreenshot("now.png"));
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin", "draw 1", "save now.png"}));
}

TEST_F(RenderSystemTest, ScreenAndTextMeasureFollowTheBackend) {
    // The size changes after the system was made, so the values below must be read from the
    // back-end and not kept from the start.
    backend.resize(300, 500);
    backend.setSafeArea({0, 20, 300, 460});
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 500);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 20, 300, 460}));
    // Addresses are compared: it must be the back-end's own layouter, not one that merely measures
    // alike.
    EXPECT_EQ(&TextMeasure::layouter(), &backend.textLayouter());
    EXPECT_EQ(&RenderSystem::current(), &render);
}

TEST(RenderSystemLifetime, CurrentEndsWithTheSystem) {
    // This test does not use the fixture, whose own render system would live to the end of the
    // test and remain the current one.
    TestRuntime t;
    NullBackend backend;
    {
        RenderSystem render(t.runtime, backend);
        EXPECT_EQ(RenderSystem::find(), &render);
    }
    // Without a system, find answers with null where current throws, so code that may run without
    // one has to ask find.
    EXPECT_EQ(RenderSystem::find(), nullptr);
    EXPECT_THROW(RenderSystem::current(), std::logic_error);
    // The runtime no longer calls it.
    t.step();
    // A runtime that still held the system's hook would call into a destroyed object here.
    EXPECT_EQ(backend.framesPresented(), 0);
    // Measuring still works, approximately.
    EXPECT_GT(TextMeasure::measure("Hello", 20, 0).x, 0);
}

} // namespace
