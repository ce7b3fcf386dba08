/*
 * Puts hand-made SDL events into SDL's queue and checks what the engine makes of them: keys,
 * pointer events, focus and pause calls, a quit request, a new back-end size or a frame drawn
 * again. A test pushes its events, steps the runtime, whose input phase polls the queue, and then
 * reads the state of that frame. Application callbacks come one step later than input. The null
 * back-end draws no picture but has a size of 1000 x 2000, to which finger positions are scaled.
 */
#include "engine/render/sdl/sdl_platform.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "support/test_runtime.hpp"

namespace {
using namespace engine;
using testing_support::TestRuntime;

// Keeps every call in order, so a test can compare the whole sequence and notice a call that came
// twice or not at all.
class FocusWatcher : public Component {
public:
    void onApplicationFocus(bool focused) override { focus.push_back(focused); }
    void onApplicationPause(bool paused) override { pause.push_back(paused); }
    std::vector<bool> focus, pause;
};

struct PlatformTest : testing::Test {
    TestRuntime t;
    NullBackend backend{{1000, 2000}};
    // Declared last because it uses the runtime and the back-end: it is built after them and
    // destroyed before them.
    SdlPlatform platform{t.runtime, &backend};

    // SDL's queue belongs to the whole process. Flushing it once the platform exists drops what
    // earlier tests left and what starting up may have queued, so a test sees only its own events.
    PlatformTest() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
    // The quit request is kept in Application and not in the runtime, so it would otherwise carry
    // over into the next test.
    ~PlatformTest() override { Application::clearQuitRequest(); }

    // SDL copies the event, so a local one will do. It returns 1 when the event was queued, 0 when
    // a filter dropped it and a negative number on an error. A failed assertion here leaves only
    // this helper, not the test that called it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void key(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button events are different members of one union, so the fields have to be
        // written through the member that fits the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse helper,
    // which takes pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    static void window(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        push(e);
    }
};

TEST_F(PlatformTest, MapsKeysIncludingBackAsEscape) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Key key;
    };
    // Several SDL keys lead to one engine key. The third row has no known scancode, so Back has to
    // be recognised by its key symbol alone.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Escape},
        {SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK, Key::Escape},
        {SDL_SCANCODE_C, SDLK_c, Key::C},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, Key::Space},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Return},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, Key::Left},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, SDLK_UP, Key::Up},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, Key::Down},
    };
    for (const Case& c : cases) {
        key(SDL_KEYDOWN, c.scancode, c.sym);
        t.step();
        EXPECT_TRUE(t.runtime.input().getKeyDown(c.key)) << int(c.sym);
        EXPECT_TRUE(t.runtime.input().getKey(c.key));
        key(SDL_KEYDOWN, c.scancode, c.sym, 1); // a repeat is no new press
        t.step();
        EXPECT_FALSE(t.runtime.input().getKeyDown(c.key));
        // Released before the next case, because neighbouring rows share an engine key: were
        // Escape still held, pressing Back would not count as a new press.
        key(SDL_KEYUP, c.scancode, c.sym);
        t.step();
        EXPECT_FALSE(t.runtime.input().getKey(c.key));
    }
    // Keys the game does not use change nothing.
    key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x);
    t.step();
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_FALSE(t.runtime.input().getKey(static_cast<Key>(k)));
}

TEST_F(PlatformTest, TheLeftMouseButtonActsAsFingerZero) {
    mouse(SDL_MOUSEMOTION, 5, 5); // not held: no event
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 15, 25);
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT); // other buttons are ignored
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); // made from a touch
    t.step();
    const auto& events = t.runtime.input().pointerEvents();
    // Five events went in and two come out. The movement before the press, the right button and
    // the press that SDL made from a touch must leave no trace.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(events[0].screen, (Vec2{10, 20}));
    EXPECT_EQ(events[0].id, 0);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(events[1].screen, (Vec2{15, 25}));
    EXPECT_TRUE(t.runtime.input().pointerHeld());

    mouse(SDL_MOUSEBUTTONUP, 30, 40);
    t.step();
    ASSERT_EQ(t.runtime.input().pointerEvents().size(), 1u);
    EXPECT_EQ(t.runtime.input().pointerEvents()[0].type, PointerEvent::Type::Up);
    // No movement was sent before the release, so the position has to come from the release event
    // itself.
    EXPECT_EQ(t.runtime.input().pointerPosition(), (Vec2{30, 40}));
    EXPECT_FALSE(t.runtime.input().pointerHeld());
}

TEST_F(PlatformTest, TheWheelScrollsWhereThePointerIsInNotchesFlippedBack) {
    const auto wheel = [](float y, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.y = static_cast<Sint32>(y);
        // A quarter notch becomes 0 in the whole-number field, so only the precise one carries it.
        // The flipped direction then turns 0.25 into -0.25.
        e.wheel.preciseY = y;
        e.wheel.direction = direction;
        e.wheel.mouseX = 70;
        e.wheel.mouseY = 80;
        push(e);
    };
    wheel(1, SDL_MOUSEWHEEL_NORMAL);
    wheel(0.25f, SDL_MOUSEWHEEL_FLIPPED); // a trackpad with natural scrolling
    wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);
    t.step();
    const auto& events = t.runtime.input().pointerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Wheel);
    EXPECT_EQ(events[0].screen, (Vec2{70, 80}));
    EXPECT_EQ(events[0].wheel, (Vec2{0, 1}));
    EXPECT_EQ(events[1].wheel, (Vec2{0, -0.25f}));
    EXPECT_FALSE(t.runtime.input().pointerHeld()) << "a wheel presses nothing";
}

TEST_F(PlatformTest, FingersGetSmallIdsAndWindowPixels) {
    // Ids for fingers start at 1, since 0 is the mouse. Fractions are scaled by the back-end's
    // size: 0.5 * 1000 and 0.25 * 2000 both give 500.
    finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 7002, 0.1f, 0.1f);
    finger(SDL_FINGERMOTION, 7001, 0.6f, 0.25f);
    finger(SDL_FINGERUP, 7001, 0.6f, 0.3f);
    // Finger 7002 still holds id 2, so the lowest free id is the 1 that 7001 gave up just before,
    // within the same frame.
    finger(SDL_FINGERDOWN, 7003, 0, 1);   // takes the freed id 1
    finger(SDL_FINGERMOTION, 9999, 0, 0); // unknown finger: ignored
    t.step();
    const auto& e = t.runtime.input().pointerEvents();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].id, 1);
    EXPECT_EQ(e[0].screen, (Vec2{500, 500}));
    EXPECT_EQ(e[1].id, 2);
    EXPECT_EQ(e[1].screen, (Vec2{100, 200}));
    EXPECT_EQ(e[2].type, PointerEvent::Type::Move);
    EXPECT_EQ(e[2].screen, (Vec2{600, 500}));
    EXPECT_EQ(e[3].type, PointerEvent::Type::Up);
    EXPECT_EQ(e[3].id, 1);
    EXPECT_EQ(e[4].type, PointerEvent::Type::Down);
    EXPECT_EQ(e[4].id, 1);
    EXPECT_EQ(e[4].screen, (Vec2{0, 2000}));
}

TEST_F(PlatformTest, FocusAndBackgroundBecomeApplicationEvents) {
    auto& watcher = t.scene().createObject("watcher").addComponent<FocusWatcher>();
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    t.step();
    ASSERT_TRUE(t.runtime.input().getKey(Key::Space));

    window(SDL_WINDOWEVENT_FOCUS_LOST);
    t.step(); // polled in this frame's input phase, delivered at the start of the next
    // Losing focus lets go of what was held.
    EXPECT_FALSE(t.runtime.input().getKey(Key::Space));
    EXPECT_FALSE(t.runtime.input().pointerHeld());
    t.step();
    EXPECT_EQ(watcher.focus, (std::vector<bool>{false}));

    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    push(background);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    push(foreground);
    // Two steps, because the first polls the events and the second delivers them. Both pause
    // changes arrive in one poll and must still be reported separately and in order.
    t.step(2);
    EXPECT_EQ(watcher.focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(watcher.pause, (std::vector<bool>{true, false}));
}

TEST_F(PlatformTest, QuitAndResize) {
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    t.step();
    EXPECT_EQ(backend.size(), (PixelSize{640, 480}));
    EXPECT_FALSE(Application::quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    t.step();
    EXPECT_TRUE(Application::quitRequested());
}

// The window's pixels may no longer be the last frame's after these: the next frame is drawn
// in full though nothing in it changed; other events leave a steady frame undrawn.
TEST_F(PlatformTest, EventsThatSpoilTheWindowsPixelsHaveTheNextFrameDrawn) {
    RenderSystem render{t.runtime, backend};
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the fixture's helpers are static and the
        // functions below capture nothing.
        void (*send)();
        bool drawn;
    };
    const Case cases[] = {
        {"uncovered", [] { window(SDL_WINDOWEVENT_EXPOSED); }, true},
        {"shown", [] { window(SDL_WINDOWEVENT_SHOWN); }, true},
        {"restored", [] { window(SDL_WINDOWEVENT_RESTORED); }, true},
        {"resized", [] { window(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 1000); }, true},
        {"back in the foreground",
         [] {
             SDL_Event e{};
             e.type = SDL_APP_DIDENTERFOREGROUND;
             push(e);
         },
         true},
        {"render targets reset",
         [] {
             SDL_Event e{};
             e.type = SDL_RENDER_TARGETS_RESET;
             push(e);
         },
         true},
        {"focus gained", [] { window(SDL_WINDOWEVENT_FOCUS_GAINED); }, false},
        {"a key", [] { key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a); }, false},
    };
    t.step(); // the first frame is always drawn
    for (const Case& c : cases) {
        // A frame without events lies between the cases, so a redraw caused by the last one is
        // over before the count is taken.
        t.step(); // steady
        const auto drawn = render.framesDrawn();
        c.send();
        t.step();
        EXPECT_EQ(render.framesDrawn() - drawn, c.drawn ? 1 : 0) << c.what;
    }
}

} // namespace
