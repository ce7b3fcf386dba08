/*
 * Turns a frame's draw list into SDL renderer calls. draw() first has findHidden walk the list
 * backwards to mark commands that later opaque ones cover, then goes through it forwards, keeping
 * a stack of clips and handing rectangles, sprites and texts to their own routines. Sprites and
 * text lines come as textures from two caches, and a plain filled shape stands in when a cache
 * gives none. Both passes use clips_ in turn, so each starts by clearing it. prepare() looks up a
 * list's sprites without drawing, and endFrame() tells both caches that the frame is over.
 */
#include "engine/render/sdl/sdl_painter.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

#include "engine/render/sdl/ttf_fonts.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {
namespace {
// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 and so 128. Values outside
// 0..1 are clamped first, so the cast cannot wrap.
Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

SDL_FRect toSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The smallest whole-pixel rectangle SDL fills for r (it rounds edges to the nearest pixel).
SDL_Rect toPixels(const Rect& r) {
    // Edges are rounded, not the size, so two rectangles sharing an edge still meet after
    // rounding: 10.4 to 20.6 becomes 10 to 21, 11 pixels wide. An inverted rectangle comes out
    // with size 0.
    const int l = static_cast<int>(std::lround(r.left()));
    const int t = static_cast<int>(std::lround(r.top()));
    const int rt = static_cast<int>(std::lround(r.right()));
    const int b = static_cast<int>(std::lround(r.bottom()));
    return {l, t, std::max(rt - l, 0), std::max(b - t, 0)};
}

// Coordinates SDL can take: finite and well inside the range of its integer pixels.
bool drawable(float v) {
    // NaN and infinity fail the first test. The bound keeps the later rounding to int within
    // range.
    return std::isfinite(v) && std::fabs(v) < 1e7f;
}
bool drawable(const Rect& r) {
    return drawable(r.x) && drawable(r.y) && drawable(r.width) && drawable(r.height);
}
// For commands that can turn: a broken angle or pivot would spoil every corner, even when the box
// itself is fine. An unset pivot needs no check, as pivotOf then works from the box.
template <class C> bool drawable(const C& c, const Rect& box) {
    return drawable(box) && drawable(c.rotation) &&
           (!c.pivot || (drawable(c.pivot->x) && drawable(c.pivot->y)));
}

// cs and sn are the cosine and sine of the angle, passed in so that a shape's points share one
// computation. A quarter turn (cs 0, sn 1) takes (1, 0) about the origin to (0, -1), which is
// straight up on screen.
Vec2 rotateAbout(Vec2 p, Vec2 pivot, float cs, float sn) {
    // Counter-clockwise on screen, where y points down.
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {pivot.x + dx * cs + dy * sn, pivot.y - dx * sn + dy * cs};
}

// pivot is in window pixels, like dest. It is made relative to dest's corner for SDL, and the
// angle is negated because SDL turns clockwise while commands turn counter-clockwise.
void copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source,
          const SDL_FRect& dest, float rotation, Vec2 pivot, bool flipX, bool flipY) {
    int flip = SDL_FLIP_NONE;
    if (flipX)
        flip |= SDL_FLIP_HORIZONTAL;
    if (flipY)
        flip |= SDL_FLIP_VERTICAL;
    if (rotation == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &source, &dest);
        return;
    }
    const SDL_FPoint centre{pivot.x - dest.x, pivot.y - dest.y};
    SDL_RenderCopyExF(renderer, texture, &source, &dest, -rotation, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}
} // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, TtfFonts& fonts, TextLayouter& layouter)
    : renderer_(renderer), layouter_(layouter), sprites_(renderer), texts_(renderer, fonts) {
    // Asked once here, since fillPolygon needs the answer for each shape. If SDL cannot tell, the
    // renderer counts as not being the software one.
    SDL_RendererInfo info{};
    software_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

namespace {
bool contains(const Rect& outer, const Rect& inner) {
    return inner.left() >= outer.left() && inner.right() <= outer.right() &&
           inner.top() >= outer.top() && inner.bottom() <= outer.bottom();
}

// A negative amount shrinks the rectangle and may leave a negative size, which the caller has to
// check for.
Rect grown(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// The box turned about pivot, as the rectangle around it.
Rect turnedBounds(const Rect& box, float rotation, Vec2 pivot) {
    if (rotation == 0)
        return box;
    const float rad = rotation * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 corners[4] = {{box.left(), box.top()},
                             {box.right(), box.top()},
                             {box.right(), box.bottom()},
                             {box.left(), box.bottom()}};
    // The edges start inside out, so the first corner sets all four of them.
    float l = 1e30f, t = 1e30f, r = -1e30f, b = -1e30f;
    for (const Vec2& c : corners) {
        const Vec2 p = rotateAbout(c, pivot, cs, sn);
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return Rect::fromEdges(l, t, r, b);
}

// The lowest alpha that channel() rounds up to 255, so a colour counted as opaque here really is
// drawn without transparency.
constexpr float kOpaque = 254.5f / 255.0f; // drawn at full alpha
} // namespace

// The area a command may touch, before clipping. Clip commands give none, so findHidden never
// marks them and pushes and pops stay paired in draw().
std::optional<Rect> SdlPainter::reach(const DrawCommand& command) {
    if (const auto* r = std::get_if<RectCommand>(&command))
        return turnedBounds(r->rect, r->rotation, pivotOf(r->pivot, r->rect));
    if (const auto* s = std::get_if<SpriteCommand>(&command))
        return turnedBounds(s->rect, s->rotation, pivotOf(s->pivot, s->rect));
    if (const auto* t = std::get_if<TextCommand>(&command)) {
        // Lines may run past the box: the laid-out lines themselves.
        const TextLayout& layout = layouter_.layout(t->text, t->style, t->box.size());
        // Grows from the box's top-left corner, so that point is part of the result even when the
        // layout has no lines.
        float l = t->box.left(), top = t->box.top(), r = t->box.left(), b = t->box.top();
        for (const TextLine& line : layout.lines) {
            l = std::min(l, t->box.x + line.x);
            top = std::min(top, t->box.y + line.y);
            r = std::max(r, t->box.x + line.x + line.width);
            b = std::max(b, t->box.y + line.y + line.height);
        }
        return turnedBounds(Rect::fromEdges(l, top, r, b), t->rotation, pivotOf(t->pivot, t->box));
    }
    return std::nullopt;
}

// The area a command surely fills with opaque pixels, or none when in doubt. A wrong yes would
// make things below vanish, while a wrong no merely costs some drawing. Turned or rounded shapes,
// see-through tints, nine-slices and partial pictures are therefore all refused.
std::optional<Rect> SdlPainter::cover(const DrawCommand& command) {
    if (const auto* r = std::get_if<RectCommand>(&command)) {
        if (r->rotation == 0 && r->cornerRadius <= 0 && r->color.a >= kOpaque &&
            drawable(*r, r->rect))
            return r->rect;
        return std::nullopt;
    }
    if (const auto* s = std::get_if<SpriteCommand>(&command)) {
        if (s->rotation != 0 || s->tint.a < kOpaque || !s->border.isZero() ||
            s->uv != Rect{0, 0, 1, 1} || s->rect.empty() || !drawable(*s, s->rect))
            return std::nullopt;
        // Whether a picture is opaque is known from its texture, so it is looked up at the same
        // size drawSprite will ask for.
        const SpriteCache::Texture* t = spriteFor(*s, false);
        if (t && t->opaque)
            return s->rect;
    }
    return std::nullopt;
}

// Fills hidden_ with one flag per command, in two passes: forwards to learn the clip each command
// is under, then backwards to collect covers. It has to run before the drawing loop, which reads
// the flags by index.
void SdlPainter::findHidden(const DrawList& list) {
    const auto& commands = list.commands();
    hidden_.assign(commands.size(), false);
    clipOf_.resize(commands.size());
    // The clip each command is drawn under.
    clips_.clear();
    // Follows the same rules as pushClip and popClip: the newest clip alone counts, without being
    // intersected with those below it, and a pop with nothing pushed is ignored. If the two ever
    // differed, visible commands could be dropped.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (const auto* push = std::get_if<PushClipCommand>(&commands[i]))
            clips_.push_back(push->rect);
        else if (std::holds_alternative<PopClipCommand>(commands[i]) && !clips_.empty())
            clips_.pop_back();
        clipOf_[i] = clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back());
    }
    clips_.clear();
    // Back to front: what the opaque commands seen so far cover whole is not drawn. Edges are
    // taken a pixel in (a cover) and a pixel out (what it hides), as SDL rounds them.
    constexpr std::size_t kMostCovers = 16;
    covers_.clear();
    // Whatever is visited earlier here is drawn later, on top. With a sprite at 10..20 listed
    // before an opaque panel at 0..100, the panel is met first and becomes the cover 1..99; the
    // sprite then reaches 9..21, lies inside it and is hidden.
    for (std::size_t i = commands.size(); i-- > 0;) {
        std::optional<Rect> touched = reach(commands[i]);
        if (!touched)
            continue;
        Rect area = grown(*touched, 1);
        if (clipOf_[i])
            area = intersect(area, *clipOf_[i]);
        if (area.width <= 0 || area.height <= 0)
            continue; // nothing of it shows; the drawing itself skips it
        const bool covered = std::any_of(covers_.begin(), covers_.end(),
                                         [&](const Rect& c) { return contains(c, area); });
        if (covered) {
            // A hidden command is not tried as a cover, since anything it could hide lies inside
            // the cover that hid it.
            hidden_[i] = true;
            ++hiddenCommands_;
            continue;
        }
        if (std::optional<Rect> c = cover(commands[i])) {
            // Clipped after shrinking, because a cover hides nothing outside its own clip. Two
            // equal rectangles without a clip do not hide one another: 0..100 shrinks to 1..99,
            // but the lower one reaches -1..101.
            Rect covered = grown(*c, -1);
            if (clipOf_[i])
                covered = intersect(covered, *clipOf_[i]);
            if (covered.width <= 0 || covered.height <= 0)
                continue;
            // The limit bounds the search made for each command. Forgetting a cover can only mean
            // drawing something that is not seen, never a wrong picture, so the largest areas are
            // the ones worth keeping.
            if (covers_.size() < kMostCovers) {
                covers_.push_back(covered);
            } else {
                // The smallest gives way to a larger one.
                auto smallest = std::min_element(covers_.begin(), covers_.end(),
                                                 [](const Rect& a, const Rect& b) {
                                                     return a.width * a.height < b.width * b.height;
                                                 });
                if (smallest->width * smallest->height < covered.width * covered.height)
                    *smallest = covered;
            }
        }
    }
}

// Starts and ends with the renderer's clip switched off, so clips left open by a list do not leak
// into later drawing.
void SdlPainter::draw(const DrawList& list) {
    findHidden(list);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    std::size_t index = 0;
    for (const DrawCommand& command : list.commands()) {
        // The index moves on even for skipped commands, to stay in step with the list.
        if (hidden_[index++])
            continue;
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, PushClipCommand>) {
                    // A clip that cannot be expressed clips everything away.
                    pushClip(drawable(c.rect) ? c.rect : Rect{});
                } else if constexpr (std::is_same_v<T, PopClipCommand>) {
                    popClip();
                } else {
                    // Under an empty clip nothing can show. The return leaves the visitor, not the
                    // loop, so the pop that ends this clip is still handled.
                    if (!clips_.empty() && clips_.back().empty())
                        return;
                    // Commands computed from broken numbers (NaN, infinity) are skipped.
                    if constexpr (std::is_same_v<T, RectCommand>) {
                        if (drawable(c, c.rect))
                            drawRect(c);
                    } else if constexpr (std::is_same_v<T, SpriteCommand>) {
                        if (drawable(c, c.rect))
                            drawSprite(c);
                    } else {
                        if (drawable(c, c.box))
                            drawText(c);
                    }
                }
            },
            command);
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Not called by draw(): the owner of the painter must call it when a frame is finished.
void SdlPainter::endFrame() {
    sprites_.endFrame();
    texts_.endFrame();
}

// The new clip replaces the one before it at the renderer. The unrounded rectangle is kept on the
// stack so that popClip can set it again.
void SdlPainter::pushClip(const Rect& rect) {
    clips_.push_back(rect);
    const SDL_Rect r = toPixels(rect);
    SDL_RenderSetClipRect(renderer_, &r);
}

// An extra pop is ignored. Otherwise the clip below comes back into force, or clipping is switched
// off when none is left.
void SdlPainter::popClip() {
    if (clips_.empty())
        return;
    clips_.pop_back();
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        const SDL_Rect r = toPixels(clips_.back());
        SDL_RenderSetClipRect(renderer_, &r);
    }
}

// Fills a plain or rounded rectangle as a fan of triangles around its centre, which works because
// the outline is convex. The points are turned one by one, so the same code serves any angle. The
// sides of rect must not be negative, or the clamp below would get an upper limit under its lower
// one.
void SdlPainter::fillPolygon(const Rect& rect, float radius, float rotation, Vec2 pivot,
                             Color color) {
    // At most half the shorter side, so that opposite arcs do not cross: a 100 x 40 box with
    // radius 30 gets 20.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    std::vector<Vec2> outline;
    if (radius <= 0) {
        outline = {{rect.left(), rect.top()},
                   {rect.right(), rect.top()},
                   {rect.right(), rect.bottom()},
                   {rect.left(), rect.bottom()}};
    } else {
        // About one segment for every 3 pixels of radius: radius 12 gives 4 segments an arc. Small
        // arcs keep at least 2, and above radius 45 the count stays at 16.
        const int segments = std::clamp(static_cast<int>(std::ceil(radius / 3)), 2, 16);
        // Corner centres clockwise from the top-left, each with the angle its arc starts at.
        const Vec2 centres[4] = {{rect.left() + radius, rect.top() + radius},
                                 {rect.right() - radius, rect.top() + radius},
                                 {rect.right() - radius, rect.bottom() - radius},
                                 {rect.left() + radius, rect.bottom() - radius}};
        for (int corner = 0; corner < 4; ++corner) {
            // With y pointing down, angle pi points left and a further quarter turn points up, so
            // the first arc runs from the left edge to the top edge. Each next corner starts a
            // quarter turn further on.
            const float start = kPi + corner * kPi * 0.5f;
            // Both ends of the arc are included, giving segments + 1 points a corner; the straight
            // sides are the gaps between one arc's last point and the next arc's first.
            for (int i = 0; i <= segments; ++i) {
                const float a = start + (kPi * 0.5f) * static_cast<float>(i) / segments;
                outline.push_back({centres[corner].x + radius * std::cos(a),
                                   centres[corner].y + radius * std::sin(a)});
            }
        }
    }
    const float rad = rotation * kDeg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const SDL_Color col = toSdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(outline.size() + 1);
    const Vec2 centre = rotateAbout(rect.center(), pivot, cs, sn);
    // The centre is vertex 0, which moves the outline's points to indices 1 to n.
    vertices.push_back({{centre.x, centre.y}, col, {0, 0}});
    for (const Vec2& p : outline) {
        const Vec2 q = rotateAbout(p, pivot, cs, sn);
        vertices.push_back({{q.x, q.y}, col, {0, 0}});
    }
    std::vector<int> indices;
    const int n = static_cast<int>(outline.size());
    indices.reserve(static_cast<std::size_t>(n) * 3);
    // The modulo closes the fan: with four points the last triangle is 0, 4, 1.
    for (int i = 0; i < n; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        indices.push_back(1 + (i + 1) % n);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (software_) {
        // SDL 2.26's software renderer takes two triangles in a row that share axis-aligned
        // points for a rectangle and fills the wrong area; one triangle a call avoids it.
        for (std::size_t i = 0; i < indices.size(); i += 3)
            SDL_RenderGeometry(renderer_, nullptr, vertices.data(),
                               static_cast<int>(vertices.size()), indices.data() + i, 3);
        return;
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Upright rectangles with square corners take SDL's own fill, and the rest go through fillPolygon.
// Empty ones are dropped first, which also keeps negative sizes away from it.
void SdlPainter::drawRect(const RectCommand& c) {
    if (c.color.a <= 0 || c.rect.empty())
        return;
    if (c.rotation == 0 && c.cornerRadius <= 0) {
        const SDL_Color col = toSdl(c.color);
        // An opaque fill replaces what is under it: no blending asked of the renderer (the
        // software one would blend every pixel of a full-screen background).
        SDL_SetRenderDrawBlendMode(renderer_,
                                   col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        const SDL_FRect r = toSdl(c.rect);
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    fillPolygon(c.rect, c.cornerRadius, c.rotation, pivotOf(c.pivot, c.rect), c.color);
}

// Works out the size at which a sprite's picture is wanted and asks the cache for it. Covering,
// preparing and drawing all come through here so that they ask for the same size. The result may
// be null, which callers must handle.
const SpriteCache::Texture* SdlPainter::spriteFor(const SpriteCommand& c, bool keep) {
    float w = 0, h = 0;
    // Showing a quarter of the picture's width (uv.width 0.25) on 50 pixels asks for a picture 200
    // wide, so the visible part comes out at its drawn size. The lower limit avoids dividing by
    // zero.
    if (c.border.isZero()) {
        // The whole picture at the size its drawn part asks for.
        w = c.rect.width / std::max(c.uv.width, 1e-4f);
        h = c.rect.height / std::max(c.uv.height, 1e-4f);
    } else {
        // Nine-slice: sprite units map to borderScale pixels, whatever the drawn size.
        const std::optional<Vec2> natural = sprites_.naturalSize(c.path);
        if (!natural)
            return nullptr;
        // A scale of zero or less counts as 1, as in drawSprite; the two must agree, or the slices
        // would not fit the texture.
        const float scale = c.borderScale > 0 ? c.borderScale : 1;
        w = natural->x * scale;
        h = natural->y * scale;
    }
    return keep ? sprites_.keep(c.path, w, h) : sprites_.get(c.path, w, h);
}

// Goes through the sprites drawSprite would accept by size and numbers, including ones that may
// turn out hidden. The textures are looked up for the cache's sake, and the results are not used
// here.
void SdlPainter::prepare(const DrawList& list) {
    for (const DrawCommand& command : list.commands())
        if (const auto* c = std::get_if<SpriteCommand>(&command);
            c && !c->rect.empty() && drawable(*c, c->rect))
            spriteFor(*c, true);
}

// Draws a whole picture with one copy, or a bordered one in nine pieces. When there is no texture,
// the sprite's box is filled with the placeholder colour at the tint's alpha, so a fading sprite
// still fades.
void SdlPainter::drawSprite(const SpriteCommand& c) {
    if (c.tint.a <= 0 || c.rect.empty())
        return;
    const Vec2 pivot = pivotOf(c.pivot, c.rect);
    const auto placeholder = [&] {
        fillPolygon(c.rect, 0, c.rotation, pivot, kPlaceholder.withAlpha(c.tint.a));
    };

    if (c.border.isZero()) {
        const SpriteCache::Texture* t = spriteFor(c, false);
        if (!t) {
            placeholder();
            return;
        }
        const SDL_Color tint = toSdl(c.tint);
        // SDL keeps these settings on the texture, and several commands may share one, so they are
        // set again before every draw.
        SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t->texture, tint.a);
        const Rect uv = c.uv;
        // From fractions of the picture to texels: uv.x 0.5 and uv.width 0.25 on a 200 texel wide
        // picture select 100 to 150.
        const Rect part{uv.x * t->width, uv.y * t->height, uv.width * t->width,
                        uv.height * t->height};
        SDL_Rect source = toPixels(part);
        if (source.w <= 0 || source.h <= 0)
            return;
        SDL_FRect dest = toSdl(c.rect);
        // A difference of up to one pixel counts as the same size: a box 63.6 wide showing 64
        // texels is drawn 64 wide. Turned sprites are left alone, as whole pixels mean nothing to
        // them.
        if (c.rotation == 0 && std::fabs(dest.w - static_cast<float>(source.w)) <= 1 &&
            std::fabs(dest.h - static_cast<float>(source.h)) <= 1) {
            // A picture made at its drawn size goes on whole pixels at that size: a plain copy,
            // not a filtered scale of it by a fraction of a pixel.
            dest = {std::round(dest.x), std::round(dest.y), static_cast<float>(source.w),
                    static_cast<float>(source.h)};
        }
        copy(renderer_, t->texture, source, dest, c.rotation, pivot, c.flipX, c.flipY);
        return;
    }

    // Nine-slice: rasterise so that sprite units map to borderScale pixels, then copy the
    // corners at that size and stretch the edges and middle.
    const std::optional<Vec2> natural = sprites_.naturalSize(c.path);
    const float scale = c.borderScale > 0 ? c.borderScale : 1;
    const SpriteCache::Texture* t = natural ? spriteFor(c, false) : nullptr;
    if (!t) {
        placeholder();
        return;
    }
    // Texels per sprite unit, measured on the texture received. With a natural width of 40 and a
    // texture 80 wide kx is 2, so a left border of 10 units ends at texel 20.
    const float kx = t->width / natural->x, ky = t->height / natural->y;
    const Insets b = c.border;
    // Source edges in texels, left to right and top to bottom.
    const float sx[4] = {0, b.left * kx, t->width - b.right * kx, static_cast<float>(t->width)};
    const float sy[4] = {0, b.top * ky, t->height - b.bottom * ky, static_cast<float>(t->height)};
    // Destination borders, mirrored with the picture, shrunk together when the rect is
    // smaller than its two borders.
    float dl = (c.flipX ? b.right : b.left) * scale, dr = (c.flipX ? b.left : b.right) * scale;
    float dt = (c.flipY ? b.bottom : b.top) * scale, db = (c.flipY ? b.top : b.bottom) * scale;
    // Both borders shrink by the same factor and keep their proportion: 30 and 10 in a width of 20
    // become 15 and 5. The middle is then 0 wide and is skipped in the loop below.
    if (dl + dr > c.rect.width && dl + dr > 0) {
        const float f = c.rect.width / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (dt + db > c.rect.height && dt + db > 0) {
        const float f = c.rect.height / (dt + db);
        dt *= f;
        db *= f;
    }
    float dx[4] = {c.rect.left(), c.rect.left() + dl, c.rect.right() - dr, c.rect.right()};
    float dy[4] = {c.rect.top(), c.rect.top() + dt, c.rect.bottom() - db, c.rect.bottom()};
    if (c.rotation == 0) {
        // Pieces meeting at whole pixels leave no see-through seam between them at scales
        // that put the slice lines inside a pixel.
        for (int i = 0; i < 4; ++i) {
            // Neighbouring pieces take a shared edge from the same array entry, so rounding it
            // moves both and cannot open a gap.
            dx[i] = std::round(dx[i]);
            dy[i] = std::round(dy[i]);
        }
    }

    const SDL_Color tint = toSdl(c.tint);
    SDL_SetTextureColorMod(t->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t->texture, tint.a);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Mirroring takes two steps: the piece comes from the opposite side of the picture,
            // and copy() then flips its content. With flipX the left column shows source column 2,
            // matching the swapped border widths above.
            const int sc = c.flipX ? 2 - col : col;
            const int sr = c.flipY ? 2 - row : row;
            const SDL_Rect source =
                toPixels(Rect::fromEdges(sx[sc], sy[sr], sx[sc + 1], sy[sr + 1]));
            const SDL_FRect dest{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // A border of 0, or one shrunk away, leaves pieces without area, and these are passed
            // over.
            if (source.w <= 0 || source.h <= 0 || dest.w <= 0 || dest.h <= 0)
                continue;
            // All nine pieces turn about the one pivot of the whole sprite, so they stay together
            // as a single picture.
            copy(renderer_, t->texture, source, dest, c.rotation, pivot, c.flipX, c.flipY);
        }
    }
}

// Draws a text line by line, each line from its own texture. The layout is asked for with the same
// arguments as in reach(), so the area tested for hiding is that of the lines drawn here.
void SdlPainter::drawText(const TextCommand& c) {
    if (c.color.a <= 0 || c.text.empty())
        return;
    const TextLayout& layout = layouter_.layout(c.text, c.style, c.box.size());
    const Vec2 pivot = pivotOf(c.pivot, c.box);
    const SDL_Color col = toSdl(c.color);
    for (const TextLine& line : layout.lines) {
        if (line.text.empty())
            continue;
        // The colour is part of the request but alpha is not; alpha is set on the texture below,
        // so a text that fades keeps asking for the same texture.
        const TextTextures::Texture* t =
            texts_.get(line.text, layout.fontSize, c.style.fontStyle, col.r, col.g, col.b);
        float x = c.box.x + line.x, y = c.box.y + line.y;
        if (c.rotation == 0) {
            // Whole pixels keep unturned glyphs sharp.
            x = std::round(x);
            y = std::round(y);
        }
        // Without a texture, a box of the line's measured size marks where the text would be.
        if (!t) {
            fillPolygon({x, y, line.width, line.height}, 0, c.rotation, pivot,
                        kPlaceholder.withAlpha(c.color.a));
            continue;
        }
        SDL_SetTextureAlphaMod(t->texture, col.a);
        const SDL_Rect source{0, 0, t->width, t->height};
        // The texture's own size is used, not the measured line size, so the glyphs are copied
        // without scaling.
        const SDL_FRect dest{x, y, static_cast<float>(t->width), static_cast<float>(t->height)};
        // The pivot belongs to the whole text box, so the lines of a turned text keep their places
        // relative to each other.
        copy(renderer_, t->texture, source, dest, c.rotation, pivot, false, false);
    }
}

} // namespace engine
