/*
 * Checks how pointer presses, moves and releases reach widget handlers, which graphic takes a ray,
 * and what a tap made from code reports. The routing tests build a fixed scene, feed it steps and
 * compare one shared log of strings, so the order of the calls counts as well as the calls
 * themselves. The raycast and tap tests change one condition at a time, then count button clicks
 * or compare hits and TapResult values. Window points have y growing downward while element
 * positions have y growing upward, so an element at y -300 sits below the centre.
 */
#include "engine/widgets/event_system.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/pointer_input_receiver.hpp"
#include "engine/widgets/text.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::Recorder;
using widget_test::WidgetWorld;
using Log_ = std::vector<std::string>;

// -- The routing table of event_system.hpp, row by row

// Handlers of one kind only, recording like Recorder.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    // Must be set before the first event, since the handler dereferences it without a check. It
    // points at the scene's log, which the scene owns.
    Log_* log = nullptr;
    void onPointerClick(const PointerEventData&) override {
        log->push_back("click " + object().name());
    }
};

// Has no up or click handler, so a press it takes leaves a single "down" line, even when the
// release lands on it too.
class DownOnly : public Component, public IPointerDownHandler {
public:
    Log_* log = nullptr;
    void onPointerDown(const PointerEventData&) override {
        log->push_back("down " + object().name());
    }
};

// Window 1080 x 1920, scale 1. A panel in the middle holds two handlers A and B side by side;
// A holds a label; a plain picture without a handler sits above them; below them C handles
// clicks only and holds D, which handles presses only; a backdrop without a handler fills
// the canvas.
struct RoutingScene {
    WidgetWorld w;
    // The handlers keep a pointer to this vector, so a scene has to stay where it was built: the
    // handlers of a copied or moved scene would still write to the old log.
    Log_ log;
    std::map<std::string, Vec2> at;
    // Lets a test destroy A, or reach the panel as A's parent, without a lookup by path.
    Object* a = nullptr;

    RoutingScene() {
        Canvas& canvas = w.canvas("Canvas");
        Image& back = w.image(canvas.object(), "Backdrop", {0, 0}, {0, 0});
        // With the anchors on opposite corners the size {0, 0} is an addition to the parent's
        // size, so the backdrop becomes as large as the canvas.
        back.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
        Image& panel = w.image(canvas.object(), "Panel", {0, 0}, {800, 800});
        Image& ia = w.image(panel.object(), "A", {-200, 0}, {200, 100});
        ia.object().addComponent<Recorder>().log = &log;
        RectTransform& label = w.element(ia.object(), "ALabel", {-50, 0}, {80, 40});
        label.object().addComponent<Text>().text = "A";
        Image& ib = w.image(panel.object(), "B", {200, 0}, {200, 100});
        ib.object().addComponent<Recorder>().log = &log;
        // Neither this picture nor its ancestors have a handler, so a lookup that starts here and
        // goes up finds none. The scroll tests change that by adding a handler to the panel.
        w.image(panel.object(), "Plain", {0, 300}, {100, 100});
        Image& ic = w.image(panel.object(), "C", {0, -300}, {300, 100});
        ic.object().addComponent<ClickOnly>().log = &log;
        Image& id = w.image(ic.object(), "D", {100, 0}, {80, 80});
        id.object().addComponent<DownOnly>().log = &log;
        a = &ia.object();
        // Window points picked so that the named element is the topmost one there. A spans x 240
        // to 440 and its label 250 to 330, so x 420 hits A itself and x 290 the label. C spans 390
        // to 690 and D 600 to 680, so x 440 misses D. The panel starts at (140, 560), so (50, 50)
        // meets the backdrop alone.
        at = {{"A", {420, 960}},     {"ALabel", {290, 960}}, {"B", {740, 960}},
              {"Plain", {540, 660}}, {"C", {440, 1260}},     {"D", {640, 1260}},
              {"Backdrop", {50, 50}}};
    }
};

struct Step {
    PointerEvent::Type type;
    const char* where;
};
// Shorthands that keep the tables readable. This D is an event type and has nothing to do with the
// scene element named "D".
constexpr auto D = PointerEvent::Type::Down;
constexpr auto M = PointerEvent::Type::Move;
constexpr auto U = PointerEvent::Type::Up;

struct RoutingCase {
    const char* name;
    std::vector<Step> steps;
    // The whole log in call order. An empty list means that no handler in the scene may be called.
    Log_ expected;
};

// A click needs the nearest click handler at the release point to be the one that holds the press.
// Pressing D captures D, but the click lookup from there finds C, so nothing follows "down D".
// Pressing C and releasing over D looks up past D, which has no click handler, to C, which does
// hold the press, so C clicks.
const RoutingCase kRouting[] = {
    {"press and release on a handler: down, up, click",
     {{D, "A"}, {U, "A"}},
     {"down A", "up A", "click A"}},
    {"a press on a child goes to the nearest handler up",
     {{D, "ALabel"}, {U, "ALabel"}},
     {"down A", "up A", "click A"}},
    {"released over another handler: up to the pressed one, no click",
     {{D, "A"}, {U, "B"}},
     {"down A", "up A"}},
    {"released over nothing that handles: no click",
     {{D, "A"}, {U, "Backdrop"}},
     {"down A", "up A"}},
    {"the capture follows drags off and back",
     {{D, "A"}, {M, "B"}, {M, "ALabel"}, {U, "A"}},
     {"down A", "drag-off A", "drag-over A", "up A", "click A"}},
    {"a press on a graphic without a handler captures nothing", {{D, "Plain"}, {U, "A"}}, {}},
    {"without a down handler the nearest click handler takes the press",
     {{D, "C"}, {U, "C"}},
     {"click C"}},
    {"a down handler takes the press before a click handler above it, which then gets no click",
     {{D, "D"}, {U, "D"}},
     {"down D"}},
    {"a click handler's press released over its child with a down handler still clicks",
     {{D, "C"}, {U, "D"}},
     {"click C"}},
    {"an up without a press does nothing", {{U, "A"}}, {}},
    {"a move without a press does nothing", {{M, "A"}}, {}},
    {"a second press first releases the first one",
     {{D, "A"}, {D, "B"}, {U, "B"}},
     {"down A", "up A", "down B", "up B", "click B"}},
};

TEST(EventRouting, TableOfPressesMovesAndReleases) {
    for (const auto& c : kRouting) {
        // A new scene for each case, so neither the log nor a held press carries over into the
        // next row.
        RoutingScene s;
        // The lookup uses at(), which throws on a misspelled element name. The [] operator would
        // quietly add a new point and send the event there.
        for (const Step& step : c.steps)
            s.w.events.dispatch({step.type, s.at.at(step.where), 0});
        EXPECT_EQ(s.log, c.expected) << c.name;
        EXPECT_FALSE(s.w.events.isCaptured(0)) << c.name << ": every press ends released";
    }
}

// A scroll handler on the panel; with claim it takes the press over at its first drag.
class Scroller : public Component, public IScrollHandler {
public:
    Log_* log = nullptr;
    // Stays false for the rows that expect the element under the finger to keep its press and get
    // its click.
    bool claim = false;
    void onScrollBegin(const PointerEventData&) override { say("scroll-begin"); }
    void onScrollDrag(const PointerEventData& d) override {
        say("scroll-drag");
        // Claiming comes after say(), so the "up" that the claim sends to the pressed element is
        // logged after "scroll-drag Panel". Later drags claim the same press again, and the table
        // expects no second "up" from that.
        if (claim)
            EventSystem::current().claimPress(d.pointerId);
    }
    void onScrollEnd(const PointerEventData&) override { say("scroll-end"); }

private:
    void say(const char* what) { log->push_back(std::string(what) + " " + object().name()); }
};

struct ScrollCase {
    const char* name;
    bool claim;
    std::vector<Step> steps;
    Log_ expected;
};

// The element hears down, drag, up and click before the scroll handler hears its matching call, so
// "scroll-end Panel" closes each log that has a "scroll-begin Panel". In the claimed row the first
// move logs "drag-over A", "scroll-drag Panel" and "up A". From then on A is out: the second move
// gives just another "scroll-drag Panel", and the release gives "scroll-end Panel" without a
// click.
const ScrollCase kScrollRouting[] = {
    {"a tap inside: the scroll handler hears the press around the element's own events",
     false,
     {{D, "A"}, {U, "A"}},
     {"down A", "scroll-begin Panel", "up A", "click A", "scroll-end Panel"}},
    {"moves go to the drag target first, then to the scroll handler",
     false,
     {{D, "A"}, {M, "ALabel"}, {U, "A"}},
     {"down A", "scroll-begin Panel", "drag-over A", "scroll-drag Panel", "up A", "click A",
      "scroll-end Panel"}},
    {"a claimed press: the element is released at once and never clicked",
     true,
     {{D, "A"}, {M, "ALabel"}, {M, "A"}, {U, "A"}},
     {"down A", "scroll-begin Panel", "drag-over A", "scroll-drag Panel", "up A",
      "scroll-drag Panel", "scroll-end Panel"}},
    {"a press on a graphic without handlers inside still scrolls",
     false,
     {{D, "Plain"}, {M, "A"}, {U, "A"}},
     {"scroll-begin Panel", "scroll-drag Panel", "scroll-end Panel"}},
    {"a press outside the scroll handler's element tells it nothing",
     false,
     {{D, "Backdrop"}, {M, "A"}, {U, "A"}},
     {}},
};

TEST(EventRouting, TableOfScrollHandlerPresses) {
    for (const auto& c : kScrollRouting) {
        RoutingScene s;
        Object& panel = *s.a->parent();
        // Sits on the parent of A, B, Plain and C, so a press on one of them finds it on the way
        // up, while the backdrop is a sibling of the panel and does not.
        auto& scroller = panel.addComponent<Scroller>();
        scroller.log = &s.log;
        scroller.claim = c.claim;
        for (const Step& step : c.steps)
            s.w.events.dispatch({step.type, s.at.at(step.where), 0});
        EXPECT_EQ(s.log, c.expected) << c.name;
        EXPECT_FALSE(s.w.events.isCaptured(0)) << c.name;
    }
}

TEST(EventRouting, ClaimingAPressThatIsNotHeldDoesNothing) {
    RoutingScene s;
    // No press exists yet. The claim must not be remembered and applied to the press that follows.
    s.w.events.claimPress(0);
    s.w.events.dispatch({D, s.at.at("A"), 0});
    // Pointer 0 is held here but pointer 7 is not, so A has to keep its press and still get the
    // click.
    s.w.events.claimPress(7);
    s.w.events.dispatch({U, s.at.at("A"), 0});
    EXPECT_EQ(s.log, (Log_{"down A", "up A", "click A"}));
}

TEST(EventRouting, EventsOfTheFrameAreRoutedInTheInputPhase) {
    RoutingScene s;
    // Queued events reach no handler until the step below runs the frame. Both are routed in that
    // one frame, in the order they were queued.
    s.w.rt.runtime.input().queuePointer({D, s.at["A"], 0});
    s.w.rt.runtime.input().queuePointer({U, s.at["A"], 0});
    s.w.rt.step();
    EXPECT_EQ(s.log, (Log_{"down A", "up A", "click A"}));
}

TEST(EventRouting, APressedHandlerDestroyedBeforeTheReleaseHearsNothing) {
    RoutingScene s;
    s.w.down(s.at["A"]);
    // The press is still held by A at this point. The step has to come before the release, or A
    // would still be alive to hear it.
    s.a->destroy();
    s.w.rt.step(); // destruction takes effect at the end of the frame
    s.w.up(s.at["A"]);
    EXPECT_EQ(s.log, (Log_{"down A"}));
    // The capture must be dropped even though its target is gone, otherwise pointer 0 would stay
    // held.
    EXPECT_FALSE(s.w.events.isCaptured(0));
}

TEST(EventRouting, PointersAreCapturedSeparately) {
    RoutingScene s;
    // The second argument is the pointer id. Each id holds its own press, so the down on B does
    // not release A, unlike a second press with the same id.
    s.w.down(s.at["A"], 1);
    s.w.down(s.at["B"], 2);
    s.w.up(s.at["A"], 2); // finger 2 pressed B: released over A, no click
    // Pointer 1 pressed A and is released over A, so the earlier release of pointer 2 at the same
    // point must not have used up its click.
    s.w.up(s.at["A"], 1);
    EXPECT_EQ(s.log, (Log_{"down A", "down B", "up B", "up A", "click A"}));
}

class Thrower : public Component, public IPointerDownHandler {
public:
    void onPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST(EventRouting, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    RoutingScene s;
    // Another down handler on B, after its recorder, that throws.
    Object& b = *s.w.scene().find("Canvas/Panel/B");
    // B now has two down handlers on one object. The recorder logs "down B", then this one throws,
    // and the press has to survive the exception for the up and the click to follow.
    b.addComponent<Thrower>();
    s.w.click(s.at["B"]);
    EXPECT_EQ(s.log, (Log_{"down B", "up B", "click B"}));
    // Exactly one error line: the throw is reported once and not swallowed.
    EXPECT_EQ(s.w.rt.log.count(LogLevel::Error, "boom"), 1);
}

// -- What takes the ray: canvas groups, raycast targets, receivers and canvases

struct CoverCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get what
    // they change as arguments. It runs after both buttons exist and before the tap.
    void (*setup)(Object& cover, Object& under, Canvas& canvas);
    // Clicks expected from the single tap. Both zero means that the tap was taken by something
    // that ignores it, or that nothing took it.
    int underClicks, coverClicks;
};

// Two kinds of switch are told apart here. Turning off blocksRaycasts, raycastTarget, the image or
// a receiver removes the cover from the ray, so the button beneath gets the tap (1, 0). Turning
// off interactable leaves it in the way, so neither button clicks (0, 0). A group flag turned off
// higher up wins over a group further down that has it on.
const CoverCase kCovers[] = {
    {"the cover on top takes the tap", [](Object&, Object&, Canvas&) {}, 0, 1},
    {"no cover: the button beneath",
     [](Object& cover, Object&, Canvas&) { cover.setActive(false); }, 1, 0},
    {"a group that does not block rays lets it through",
     [](Object& cover, Object&, Canvas&) {
         cover.addComponent<CanvasGroup>().blocksRaycasts = false;
     },
     1, 0},
    {"blocksRaycasts off above the cover's own group still lets it through",
     [](Object& cover, Object&, Canvas&) {
         cover.parent()->addComponent<CanvasGroup>().blocksRaycasts = false;
         cover.addComponent<CanvasGroup>().blocksRaycasts = true;
     },
     1, 0},
    {"a non-interactable cover still takes the ray and ignores it",
     [](Object& cover, Object&, Canvas&) {
         cover.addComponent<CanvasGroup>().interactable = false;
     },
     0, 0},
    {"a cover that is no raycast target lets it through",
     [](Object& cover, Object&, Canvas&) { cover.getComponent<Image>()->raycastTarget = false; }, 1,
     0},
    {"a switched-off image lets it through",
     [](Object& cover, Object&, Canvas&) { cover.getComponent<Image>()->setEnabled(false); }, 1, 0},
    {"a switched-off nested canvas lets it through",
     [](Object& cover, Object&, Canvas&) { cover.addComponent<Canvas>().setEnabled(false); }, 1, 0},
    {"a non-interactable group over the button beneath",
     [](Object& cover, Object& under, Canvas&) {
         cover.setActive(false);
         under.parent()->addComponent<CanvasGroup>().interactable = false;
     },
     0, 0},
    {"the button's own interactable flag",
     [](Object& cover, Object& under, Canvas&) {
         cover.setActive(false);
         under.getComponent<Button>()->setInteractable(false);
     },
     0, 0},
    {"a switched-off receiver on the canvas takes nothing",
     [](Object&, Object&, Canvas& canvas) {
         canvas.object().addComponent<PointerInputReceiver>().setEnabled(false);
     },
     0, 0},
    {"a switched-off receiver on the cover only",
     [](Object& cover, Object&, Canvas&) {
         cover.addComponent<PointerInputReceiver>().setEnabled(false);
     },
     1, 0},
    {"a switched-off canvas takes nothing",
     [](Object&, Object&, Canvas& canvas) { canvas.setEnabled(false); }, 0, 0},
};

TEST(EventRaycast, GroupsTargetsReceiversAndCanvasesDecideWhatIsHit) {
    for (const auto& c : kCovers) {
        WidgetWorld w;
        Canvas& canvas = w.canvas("Canvas");
        RectTransform& lower = w.element(canvas.object(), "Lower", {0, 0}, {600, 600});
        Image& under = w.image(lower.object(), "Under", {0, 0}, {400, 400});
        int underClicks = 0, coverClicks = 0;
        under.object().addComponent<Button>().onClick.addListener([&] { ++underClicks; });
        // Created after "Lower" under the same canvas, which puts its content on top. Both holders
        // are plain elements without a graphic, and give the setups a parent on which to put a
        // group.
        RectTransform& upper = w.element(canvas.object(), "Upper", {0, 0}, {600, 600});
        Image& cover = w.image(upper.object(), "Cover", {0, 0}, {400, 400});
        cover.object().addComponent<Button>().onClick.addListener([&] { ++coverClicks; });
        c.setup(cover.object(), under.object(), canvas);
        // The centre of the 1080 x 1920 window, where the two 400 x 400 buttons lie exactly over
        // each other.
        w.click({540, 960});
        EXPECT_EQ(underClicks, c.underClicks) << c.name;
        EXPECT_EQ(coverClicks, c.coverClicks) << c.name;
    }
}

TEST(EventRaycast, TheTopCanvasTakesTheTapBySortingOrderThenTreeOrder) {
    WidgetWorld w;
    std::vector<std::string> clicks;
    auto screen = [&](const char* name, int order) -> Canvas& {
        Canvas& c = w.canvas(name, order);
        Image& full = w.image(c.object(), std::string(name) + "Button", {0, 0}, {0, 0});
        full.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
        // The name is captured by value because the parameter is gone once the lambda returns,
        // while the clicks come later.
        full.object().addComponent<Button>().onClick.addListener(
            [&clicks, name] { clicks.push_back(name); });
        return c;
    };
    Canvas& popup = screen("Popup", 5);
    screen("Menu", 0);
    Canvas& quiz = screen("Quiz", 0);
    w.click({540, 960});
    // Moves the popup from the top to the bottom. Menu and Quiz then tie at order 0 and the later
    // one in the tree, Quiz, takes the tap. With Quiz switched off the tap goes to Menu, which is
    // still above the popup at -5.
    popup.sortingOrder = -5;
    w.click({540, 960});
    quiz.setEnabled(false);
    w.click({540, 960});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Popup", "Quiz", "Menu"}));
}

TEST(EventRaycast, HitsFollowRotationAndScale) {
    WidgetWorld w;
    Canvas& canvas = w.canvas("Canvas");
    Image& bar = w.image(canvas.object(), "Bar", {0, 0}, {400, 40});
    const Vec2 c{540, 960};
    // The bar reaches 200 units to each side but 20 up and down, so an offset of 150 hits along x
    // and misses along y. After the turn by 90 degrees the two results swap.
    EXPECT_EQ(EventSystem::raycastAll({c.x + 150, c.y}).object, &bar.object());
    EXPECT_FALSE(EventSystem::raycastAll({c.x, c.y - 150}));
    bar.transform().localEulerAngles = {0, 0, 90};
    EXPECT_FALSE(EventSystem::raycastAll({c.x + 150, c.y}));
    EXPECT_EQ(EventSystem::raycastAll({c.x, c.y - 150}).object, &bar.object());
    bar.transform().localEulerAngles = {};
    // Half extents become 200 * 0.5 = 100 and 20 * 3 = 60, so an offset of 150 along x now misses.
    bar.transform().localScale = {0.5f, 3, 1};
    EXPECT_FALSE(EventSystem::raycastAll({c.x + 150, c.y}));
    const RaycastHit hit = EventSystem::raycastAll({c.x + 50, c.y - 50});
    EXPECT_EQ(hit.object, &bar.object());
    // The local point is in the bar's unscaled units: 50 / 0.5 = 100 across and 50 / 3 up. Its y
    // is positive because 50 pixels less in the window is upward.
    EXPECT_NEAR(hit.localPoint.x, 100, 1e-3f);
    EXPECT_NEAR(hit.localPoint.y, 50.0f / 3, 1e-3f);
}

TEST(EventRaycast, ACanvasOfAnotherShapeTakesTapsToTheWindowsEdges) {
    WidgetWorld w({1080, 1080}); // the canvas grows to 1920 x 1920 units: no bars
    Canvas& canvas = w.canvas("Canvas");
    Image& back = w.image(canvas.object(), "Back", {0, 0}, {0, 0});
    back.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
    // One pixel inside the middle of each window edge, where a canvas that kept its own shape
    // would leave a bar.
    for (const Vec2 at : {Vec2{1, 540}, Vec2{1079, 540}, Vec2{540, 1}, Vec2{540, 1079}})
        EXPECT_EQ(EventSystem::raycastAll(at).object, &back.object()) << at.x << ", " << at.y;
}

// -- Tapping widgets from code

struct TapScene {
    WidgetWorld w;
    Canvas* menu = nullptr;
    Button* play = nullptr;
    int plays = 0;

    TapScene() {
        menu = &w.canvas("Menu");
        Image& img = w.image(menu->object(), "Play", {0, -300}, {400, 120});
        play = &img.object().addComponent<Button>();
        // Captures this, so the scene must not be copied or moved after it is built.
        play->onClick.addListener([this] { ++plays; });
        // The ray at the button's centre meets this icon first. A tap must still count as reaching
        // the button, because the icon has no handler and the lookup goes up to its parent.
        w.image(img.object(), "Icon", {0, 0}, {60, 60}); // a child graphic over the centre
    }
    RectTransform& playRect() { return *play->getComponent<RectTransform>(); }
    /// A popup canvas above the menu whose dimming overlay covers the whole screen and counts
    /// its own clicks.
    Canvas& coverWithOverlay(int& overlayClicks) {
        Canvas& popup = w.canvas("Popup", 1);
        Image& overlay = w.image(popup.object(), "Overlay", {0, 0}, {0, 0}, {0, 0, 0, 0.5f});
        overlay.getComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
        // Keeps a reference to the caller's counter, which must therefore live as long as the
        // popup can be clicked.
        overlay.object().addComponent<Button>().onClick.addListener([&] { ++overlayClicks; });
        return popup;
    }
};

TEST(EventSystemTap, ClicksAnUncoveredInteractableButton) {
    TapScene s;
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Clicked);
    EXPECT_EQ(s.plays, 1);
    // A button that locks itself on click still counts as clicked.
    s.play->onClick.addListener([&] { s.play->setInteractable(false); });
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Clicked);
    // The lock set by the previous click now refuses the tap, so the count stays at 2.
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::NotInteractable);
    EXPECT_EQ(s.plays, 2);
}

TEST(EventSystemTap, RefusesACoveredButtonAndPressesWhatCoversIt) {
    TapScene s;
    int overlayClicks = 0;
    Canvas& popup = s.coverWithOverlay(overlayClicks);
    // The tap is a real press at that place: it reports Covered and still clicks whatever lies on
    // top.
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Covered);
    EXPECT_EQ(s.plays, 0);
    EXPECT_EQ(overlayClicks, 1) << "a finger there presses the overlay";
    popup.setEnabled(false);
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Clicked);
}

TEST(EventSystemTap, RefusesNonInteractableAndUnreachableWidgets) {
    TapScene s;
    s.play->setInteractable(false);
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::NotInteractable);
    s.play->setInteractable(true);
    // The button's own flag is on again, so this refusal comes from the group on an ancestor.
    s.menu->object().addComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::NotInteractable);
    s.menu->getComponent<CanvasGroup>()->interactable = true;

    s.play->object().setActive(false);
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Unreachable);
    s.play->object().setActive(true);
    s.menu->setEnabled(false);
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Unreachable);
    s.menu->setEnabled(true);
    // The canvas reaches 540 units to each side of its centre, so 5000 puts the button far outside
    // the window.
    s.playRect().setAnchoredPosition({5000, 0});
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Unreachable);
    s.playRect().setAnchoredPosition({0, -300});

    Image& picture = s.w.image(s.menu->object(), "Picture", {0, 400}, {100, 100});
    EXPECT_EQ(s.w.events.tap(*picture.getComponent<RectTransform>()), TapResult::NoHandler);
    EXPECT_EQ(s.plays, 0);
    // Shows that the refusals above came from the conditions tested and that each was properly
    // undone.
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Clicked);
    EXPECT_EQ(s.plays, 1);
}

TEST(EventSystemTap, AProbeForetellsTheTapAndPressesNothing) {
    TapScene s;
    int overlayClicks = 0;
    Canvas& popup = s.coverWithOverlay(overlayClicks);
    EXPECT_EQ(s.w.events.probe(s.playRect()), TapResult::Covered);
    popup.setEnabled(false);
    EXPECT_EQ(s.w.events.probe(s.playRect()), TapResult::Clicked);
    s.play->setInteractable(false);
    EXPECT_EQ(s.w.events.probe(s.playRect()), TapResult::NotInteractable);
    s.play->setInteractable(true);
    s.play->object().setActive(false);
    EXPECT_EQ(s.w.events.probe(s.playRect()), TapResult::Unreachable);
    s.play->object().setActive(true);
    Image& picture = s.w.image(s.menu->object(), "Picture", {0, 400}, {100, 100});
    EXPECT_EQ(s.w.events.probe(*picture.getComponent<RectTransform>()), TapResult::NoHandler);
    EXPECT_EQ(s.plays, 0);
    EXPECT_EQ(overlayClicks, 0);
    // A probe must not leave a press held under the pointer id kept for taps.
    EXPECT_FALSE(s.w.events.isCaptured(EventSystem::kTapPointerId));
}

TEST(EventSystemTap, LeavesARealFingersPressAlone) {
    TapScene s;
    Image& other = s.w.image(s.menu->object(), "Other", {0, 300}, {300, 100});
    int others = 0;
    other.object().addComponent<Button>().onClick.addListener([&] { ++others; });
    // The finger stays down on "Other" during the tap. Its press must neither be released by the
    // tap nor lose its click afterwards, which is why both counters end at 1.
    s.w.down(s.w.centreOf(*other.getComponent<RectTransform>()));
    EXPECT_EQ(s.w.events.tap(s.playRect()), TapResult::Clicked);
    s.w.up(s.w.centreOf(*other.getComponent<RectTransform>()));
    EXPECT_EQ(others, 1);
    EXPECT_EQ(s.plays, 1);
}

TEST(EventSystemLifetime, TheCurrentEventSystemIsTheLatestUntilItGoes) {
    WidgetWorld w;
    EXPECT_EQ(EventSystem::find(), &w.events);
    {
        // Constructing a second system makes it the current one. When the block ends its
        // destructor must hand the role back to the world's own system and not leave a dangling
        // pointer.
        EventSystem inner(w.rt.runtime);
        EXPECT_EQ(&EventSystem::current(), &inner);
    }
    EXPECT_EQ(EventSystem::find(), &w.events);
}

} // namespace
