/*
 * Simulates and draws one burst of pieces that share a single age and lifetime. play() fills the
 * piece buffer and the sprite proportions, update() moves the pieces on by the clock, and
 * populate() turns each into a rectangle or sprite command. The running flag gates all of this: it
 * is set by play(), and cleared by stop() or by the step that reaches the duration. Pieces are
 * never removed one by one.
 */
#include "engine/widgets/particle_burst.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
namespace {
/// Width over height of a piece with no picture: a paper strip.
constexpr float kPlainAspect = 0.6f;
/// A fluttering piece is never drawn thinner than this share of its width.
constexpr float kThinnest = 0.15f;
} // namespace

ParticleBurst::ParticleBurst() {
    raycastTarget = false;
}

void ParticleBurst::play() {
    // A negative count would become a huge size in the cast below.
    const int budget = std::max(count, 0);
    pieces_.resize(static_cast<std::size_t>(budget));

    // Runs parallel to sprites, so a piece's sprite index serves both. A picture whose size can't
    // be had keeps 1, a square.
    aspects_.assign(sprites.size(), 1.0f);
    if (RenderSystem* rs = RenderSystem::find())
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (auto natural = rs->backend().spriteSize(sprites[i]); natural && natural->y > 0)
                aspects_[i] = natural->x / natural->y;

    Rect origin{0, 0, 0, 0};
    if (const RectTransform* rt = rectTransform())
        origin = rt->rect();
    // The cap keeps the index within the 16 bits a piece stores.
    const int spriteCount = static_cast<int>(std::min<std::size_t>(sprites.size(), 65535));
    // The order of the random draws is part of what a seed reproduces: adding, removing or moving
    // one changes the burst.
    for (Piece& p : pieces_) {
        p.position = {origin.x + Random::value() * origin.width,
                      origin.y + Random::value() * origin.height};
        // Angle 90 with spread 100 gives directions from 40 to 140 degrees.
        const float direction = (angle + Random::range(-0.5f, 0.5f) * spread) * kDeg2Rad;
        const float v = speed * Random::range(0.5f, 1.0f);
        p.velocity = {std::cos(direction) * v, std::sin(direction) * v};
        p.rotation = Random::range(0.0f, 360.0f);
        p.spinRate = Random::range(-spin, spin);
        p.flutterPhase = Random::range(0.0f, 6.2831853f);
        p.flutterRate = Random::range(4.0f, 10.0f);
        p.scale = Random::range(0.7f, 1.0f);
        p.sprite = static_cast<std::uint16_t>(spriteCount > 0 ? Random::range(0, spriteCount) : 0);
    }
    age_ = 0;
    startTime_ = Time::time();
    running_ = budget > 0 && duration > 0;
}

// The piece buffer is left as it is, so the next play() can reuse its memory.
void ParticleBurst::stop() {
    running_ = false;
    age_ = 0;
}

int ParticleBurst::aliveCount() const {
    return running_ ? static_cast<int>(pieces_.size()) : 0;
}

float ParticleBurst::pieceAlpha() const {
    if (!running_)
        return 0;
    // Written as a negation so that NaN, like zero and negative values, means no fade and never
    // reaches the division.
    if (!(fade > 0))
        return 1;
    // With duration 2.5 and fade 0.8, age 2.1 gives 0.4 / 0.8 = 0.5; earlier than 1.7 the clamp
    // holds it at 1.
    return clamp01((duration - age_) / fade);
}

void ParticleBurst::step() {
    if (!running_)
        return;
    // The age comes from the clock (not a sum of steps), so a piece dies on the frame its
    // lifetime ends.
    const float age = Time::time() - startTime_;
    const float dt = age - age_;
    // A second call at the same clock time, or a stopped clock, moves nothing.
    if (!(dt > 0))
        return;
    age_ = age;
    if (age_ >= duration) {
        running_ = false;
        return;
    }
    // Exponential decay makes the drag factor independent of how time is cut into frames, since
    // the factors of two short steps multiply to that of one long step. Drag 1.2 alone leaves
    // about 30 % of the velocity after a second.
    const float keep = std::exp(-std::max(drag, 0.0f) * dt);
    for (Piece& p : pieces_) {
        p.velocity.y -= gravity * dt;
        p.velocity = p.velocity * keep;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spinRate * dt;
        p.flutterPhase += p.flutterRate * dt;
    }
}

void ParticleBurst::update() {
    step();
}

void ParticleBurst::populate(DrawList& list, const GraphicContext& context) {
    if (!running_)
        return;
    const Color c = drawColor(context.alpha() * pieceAlpha());
    if (c.a <= 0)
        return;
    const bool plain = sprites.empty();
    for (const Piece& p : pieces_) {
        const float h = size * p.scale;
        const float aspect = plain ? kPlainAspect : aspects_[p.sprite];
        // The cosine narrows and widens the piece as if it turned about its upright axis. A square
        // piece 36 high swings between 36 and 5.4 wide, and its centre stays at position.
        const float w = h * aspect * std::max(kThinnest, std::abs(std::cos(p.flutterPhase)));
        const WindowBox placed =
            context.place({p.position.x - w * 0.5f, p.position.y - h * 0.5f, w, h});
        if (!placed.visible())
            continue;
        if (plain) {
            RectCommand& cmd = list.addRect();
            cmd.rect = placed.box;
            cmd.color = c;
            cmd.rotation = placed.rotation + p.rotation;
            continue;
        }
        SpriteCommand& cmd = list.addSprite();
        cmd.path = sprites[p.sprite];
        cmd.rect = placed.box;
        cmd.tint = c;
        cmd.rotation = placed.rotation + p.rotation;
        cmd.flipY = placed.mirrored;
    }
}

void ParticleBurst::onEnable() {
    if (playOnEnable)
        play();
}

void ParticleBurst::onDisable() {
    stop();
}

void ParticleBurst::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "sprites", sprites);
    field(v, "count", count);
    field(v, "duration", duration);
    field(v, "gravity", gravity);
    field(v, "speed", speed);
    field(v, "spin", spin);
    field(v, "fade", fade);
    field(v, "playOnEnable", playOnEnable);
    field(v, "angle", angle);
    field(v, "spread", spread);
    field(v, "size", size);
    field(v, "drag", drag);
}

} // namespace engine
