#pragma once
// A particle burst: a fixed budget of small pictures (confetti) thrown out at once from the
// element's rect, then falling under gravity, spinning, fluttering and fading out.
//
// Each burst launches `count` pieces from random points of the element's rect, in directions
// within `spread` degrees around `angle` (90: straight up), at 50..100 % of `speed`. A piece
// lives `duration` seconds: drawn at full alpha, then fading linearly to nothing over the last
// `fade` seconds. Each piece shows one of `sprites`, drawn at `size` canvas units high (its
// width from the picture's own proportions) times a random 70..100 %; with no sprites the
// pieces are plain rectangles of the colour.
//
// Pieces move in the element's local space (canvas units, y up) on scaled game time. Memory for
// the pieces is taken when a burst starts and reused by the next: a running burst allocates
// nothing. Draws come from the engine's random generator, so a seed repeats a burst exactly.
// Not a ray target unless raycastTarget is switched on: confetti never takes a tap.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/widgets/graphic.hpp"

namespace engine {

class ParticleBurst : public Graphic {
public:
    // -- Authored fields (after Graphic's color and raycastTarget)
    /// Asset paths of the pieces' pictures; each piece takes one at random.
    std::vector<std::string> sprites;
    /// Pieces in one burst (the budget); negative counts as 0.
    int count = 80;
    /// Seconds each piece lives.
    float duration = 2.5f;
    /// Downward pull, canvas units per second squared.
    float gravity = 2200;
    /// Launch speed, canvas units per second (each piece 50..100 % of it).
    float speed = 1800;
    /// Largest turning rate, degrees per second (each piece -spin..spin).
    float spin = 540;
    /// Seconds over which a piece fades out at the end of its life.
    float fade = 0.8f;
    /// Bursts each time the object becomes active (and the component enabled).
    bool playOnEnable = true;
    /// Launch direction in degrees, counter-clockwise from the element's +x (90: up).
    float angle = 90;
    /// Width of the cone of launch directions, in degrees.
    float spread = 100;
    /// Piece height in canvas units.
    float size = 36;
    /// Air drag per second: speeds fall by this fraction of themselves each second.
    float drag = 1.2f;

    ParticleBurst();

    // -- Operations
    /// Starts a new burst (a running one ends).
    void play();
    /// Ends the burst: every piece disappears.
    void stop();
    /// Pieces alive now.
    int aliveCount() const;
    bool isPlaying() const { return aliveCount() > 0; }
    /// Seconds since the current burst started.
    float age() const { return age_; }
    /// The alpha pieces are drawn with now (all pieces of a burst share it).
    float pieceAlpha() const;

    // -- Graphic
    void populate(DrawList& list, const GraphicContext& context) override;

    // -- Component
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void visitFields(FieldVisitor& v) override;
    std::string typeName() const override { return "ParticleBurst"; }

private:
    struct Piece {
        Vec2 position;
        Vec2 velocity;
        float rotation = 0;
        float spinRate = 0;
        float flutterPhase = 0;
        float flutterRate = 0;
        float scale = 1;
        std::uint16_t sprite = 0;
    };
    /// Advances every piece to the frame's time.
    void step();

    std::vector<Piece> pieces_;
    /// Width over height of each sprite (read when a burst starts).
    std::vector<float> aspects_;
    float age_ = 0;
    float startTime_ = 0;
    bool running_ = false;
};

} // namespace engine
