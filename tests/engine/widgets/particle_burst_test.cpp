/*
 * Runs bursts of short-lived pieces in a test world and judges them by the draw commands they
 * produce and by the component's own state. BurstWorld sets up a burst that is already playing; a
 * test then changes fields, restarts it with play() where the change concerns the start of a
 * burst, steps frames and draws. The cases cover the number of pieces, fading, motion, restarting
 * on activation, loading from a scene, repeatable randomness and letting taps through.
 */
#include "engine/widgets/particle_burst.hpp"

#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/register_widget_types.hpp"
#include "support/widget_world.hpp"

namespace {
using namespace engine;
using widget_test::commandsOf;
using widget_test::WidgetWorld;

// The members are initialised in the order written, after the WidgetWorld base, and each needs the
// one before it: canvas, then element, then component.
struct BurstWorld : WidgetWorld {
    Canvas& root = canvas("Screen");
    RectTransform& area = element(root.object(), "Confetti", {0, 400}, {200, 20});
    ParticleBurst& burst = area.object().addComponent<ParticleBurst>();

    BurstWorld() {
        burst.sprites = {"sprites/ui/confetti_0.svg", "sprites/ui/confetti_1.svg"};
        burst.count = 12;
        burst.duration = 1.0f;
        burst.fade = 0.4f;
        // Played last so that the burst starts with the settings above.
        burst.play();
    }
    // Draws anew on each call and returns the commands by value, so a result kept from before a
    // step can be compared with a later one.
    std::vector<SpriteCommand> sprites() { return commandsOf<SpriteCommand>(draw()); }
};

TEST(ParticleBurst, DrawsExactlyItsBudgetOfPieces) {
    struct Case {
        int count;
        bool withSprites;
        std::size_t sprites, rects;
    };
    // Without sprites the pieces become plain rects, in the same number. A negative count acts as
    // zero.
    const Case cases[] = {
        {80, true, 80, 0}, {12, true, 12, 0}, {7, false, 0, 7}, {0, true, 0, 0}, {-3, true, 0, 0},
    };
    for (const Case& c : cases) {
        BurstWorld w;
        w.burst.count = c.count;
        if (!c.withSprites)
            w.burst.sprites.clear();
        w.burst.play();
        // Three frames are 0.06 s, well before the fade or the end of the 1 s burst.
        w.rt.step(3);
        const DrawList& list = w.draw();
        EXPECT_EQ(commandsOf<SpriteCommand>(list).size(), c.sprites) << "count " << c.count;
        EXPECT_EQ(commandsOf<RectCommand>(list).size(), c.rects) << "count " << c.count;
        EXPECT_EQ(w.burst.aliveCount(), std::max(c.count, 0));
        // With the sprite list cleared no sprite command is expected, so the empty list is not
        // indexed here.
        for (const SpriteCommand& s : commandsOf<SpriteCommand>(list))
            EXPECT_TRUE(s.path == w.burst.sprites[0] || s.path == w.burst.sprites[1]) << s.path;
    }
}

TEST(ParticleBurst, PiecesFadeOverTheEndOfTheirLifeThenVanish) {
    // duration 1 s, fade 0.4 s, 0.02 s a frame.
    struct Case {
        int frames;
        float alpha;
    };
    // Alpha is the time left divided by the fade time, capped at 1. After 35 frames the age is 0.7
    // s, so 0.3 / 0.4 = 0.75; up to frame 30 at least 0.4 s remains and the pieces stay opaque.
    const Case cases[] = {{1, 1}, {30, 1}, {35, 0.75f}, {40, 0.5f}, {45, 0.25f}, {49, 0.05f}};
    for (const Case& c : cases) {
        BurstWorld w;
        // Set after the burst has started, so it must affect pieces already in flight. The fade
        // multiplies this alpha: at 40 frames the tint is 0.8 * 0.5 = 0.4.
        w.burst.color = {1, 1, 1, 0.8f};
        w.rt.step(c.frames);
        const auto pieces = w.sprites();
        ASSERT_EQ(pieces.size(), 12u) << c.frames << " frames";
        for (const SpriteCommand& s : pieces)
            EXPECT_NEAR(s.tint.a, 0.8f * c.alpha, 1e-3f) << c.frames << " frames";
    }
    BurstWorld w;
    // Fifty frames of 0.02 s reach the full duration, at which the burst ends by itself.
    w.rt.step(50);
    EXPECT_TRUE(w.sprites().empty());
    EXPECT_FALSE(w.burst.isPlaying());
}

TEST(ParticleBurst, GravityPullsPiecesDownAndSpinTurnsThem) {
    BurstWorld w;
    // Launch speed, drag and spin are zeroed so that gravity alone moves the pieces.
    w.burst.speed = 0;
    w.burst.drag = 0;
    w.burst.gravity = 1000;
    w.burst.spin = 0;
    w.burst.play();
    const auto before = w.sprites();
    w.rt.step(25); // 0.5 s: a fall of 1000 * 0.5^2 / 2 = 125 units, give or take a step
    const auto after = w.sprites();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const float fall = after[i].rect.center().y - before[i].rect.center().y; // y down
        // Summing 25 steps of 0.02 s gives 120 or 130 rather than 125, depending on whether
        // position or velocity is updated first; the tolerance covers both.
        EXPECT_NEAR(fall, 125, 8) << i;
        EXPECT_FLOAT_EQ(after[i].rotation, before[i].rotation) << i;
    }

    w.burst.spin = 360;
    w.burst.play();
    const auto start = w.sprites();
    w.rt.step(1);
    int turned = 0;
    const auto later = w.sprites();
    // Pieces are matched by their place in the draw list, and each one whose rotation changed adds
    // one.
    for (std::size_t i = 0; i < start.size(); ++i)
        turned += start[i].rotation != later[i].rotation;
    EXPECT_EQ(turned, 12);
}

TEST(ParticleBurst, BurstsAgainEachTimeItsObjectIsActivated) {
    BurstWorld w;
    // 1.2 s, past the 1 s duration, so the burst has run out before the object is toggled.
    w.rt.step(60);
    ASSERT_FALSE(w.burst.isPlaying());

    w.area.object().setActive(false);
    // No play() here: activation alone starts the burst, with the full count and an age of zero.
    w.area.object().setActive(true);
    EXPECT_EQ(w.burst.aliveCount(), 12);
    EXPECT_FLOAT_EQ(w.burst.age(), 0);

    // Deactivated mid-burst: the pieces go with it, and come back as a fresh burst.
    w.rt.step(20);
    w.area.object().setActive(false);
    EXPECT_FALSE(w.burst.isPlaying());
    w.area.object().setActive(true);
    EXPECT_FLOAT_EQ(w.burst.age(), 0);
    EXPECT_FLOAT_EQ(w.burst.pieceAlpha(), 1);

    // Without playOnEnable only Play starts one.
    w.burst.playOnEnable = false;
    w.area.object().setActive(false);
    w.area.object().setActive(true);
    EXPECT_FALSE(w.burst.isPlaying());
    // Needed before the component and its methods are called by name below.
    registerWidgetTypes();
    TypeRegistry::invoke(w.area.object(), "ParticleBurst", "Play", {});
    EXPECT_EQ(w.burst.aliveCount(), 12);
    // Stop removes the pieces at once, without waiting for their fade.
    TypeRegistry::invoke(w.area.object(), "ParticleBurst", "Stop", {});
    EXPECT_TRUE(w.sprites().empty());
}

TEST(ParticleBurst, ASceneFileSetsEveryField) {
    // Must come before the load, which finds component types by the names in the text.
    registerWidgetTypes();
    WidgetWorld w;
    w.rt.runtime.setScene(loadSceneFromText(R"({"objects": [
      {"name": "Won", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"name": "Confetti", "components": [
         {"type": "RectTransform", "sizeDelta": [600, 40]},
         {"type": "ParticleBurst", "sprites": ["sprites/ui/confetti_2.svg"], "count": 30,
          "duration": 2, "gravity": 900, "speed": 1200, "spin": 90, "fade": 0.5,
          "playOnEnable": true, "angle": 270, "spread": 20, "size": 50, "drag": 0}]}]}]})",
                                            "won scene"));
    // A clean log shows that the loader accepted the text without complaint; on failure the log
    // itself is printed.
    ASSERT_EQ(w.rt.log.count(LogLevel::Warning) + w.rt.log.count(LogLevel::Error), 0)
        << w.rt.log.text();
    const ParticleBurst* p = w.scene().find("Won/Confetti")->getComponent<ParticleBurst>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sprites, std::vector<std::string>{"sprites/ui/confetti_2.svg"});
    EXPECT_EQ(p->count, 30);
    EXPECT_FLOAT_EQ(p->duration, 2);
    EXPECT_FLOAT_EQ(p->gravity, 900);
    EXPECT_FLOAT_EQ(p->speed, 1200);
    EXPECT_FLOAT_EQ(p->spin, 90);
    EXPECT_FLOAT_EQ(p->fade, 0.5f);
    EXPECT_FLOAT_EQ(p->angle, 270);
    EXPECT_FLOAT_EQ(p->spread, 20);
    EXPECT_FLOAT_EQ(p->size, 50);
    EXPECT_FLOAT_EQ(p->drag, 0);
    // Absent from the scene text, so this is the component's own default, the one that lets taps
    // through to what lies beneath.
    EXPECT_FALSE(p->raycastTarget);
    // Loaded active, it burst with the loaded budget.
    EXPECT_EQ(p->aliveCount(), 30);
}

TEST(ParticleBurst, ASeedRepeatsTheBurstExactly) {
    const auto run = [] {
        BurstWorld w;
        // Seeded after the world is built, because the constructor has already played one burst.
        // The play() that follows then draws from a known state.
        Random::seed(42);
        w.burst.play();
        w.rt.step(10);
        return w.sprites();
    };
    const auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].rect, b[i].rect);
        EXPECT_EQ(a[i].path, b[i].path);
        EXPECT_FLOAT_EQ(a[i].rotation, b[i].rotation);
    }
}

TEST(ParticleBurst, NeverTakesATap) {
    BurstWorld w;
    // Shares its centre with the confetti element, so the tap below lands inside both.
    RectTransform& under = w.element(w.root.object(), "Home", {0, 400}, {400, 200});
    under.object().addComponent<Image>();
    int clicks = 0;
    under.object().addComponent<Button>().onClick.addListener([&] { ++clicks; });
    // The confetti's element lies over the button (later sibling draws above).
    w.area.object().setSiblingIndex(w.root.object().childCount() - 1);
    w.click(w.centreOf(under));
    EXPECT_EQ(clicks, 1);
}

} // namespace
