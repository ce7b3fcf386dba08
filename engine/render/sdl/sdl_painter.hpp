#pragma once
// Draws a DrawList on an SDL renderer: the part the window and offscreen back-ends share.
//   rect    SDL_RenderFillRectF; turned or rounded ones as triangles (SDL_RenderGeometry)
//   sprite  a cached texture (sprite_cache.hpp), turned and flipped with SDL_RenderCopyExF;
//           nine-slice sprites as nine pieces turned about the same pivot. A sprite that
//           cannot be loaded is drawn as a magenta box.
//   text    laid out by the TextLayouter, each line a cached texture in its colour
//           (text_textures.hpp); without a font each line is a magenta box.
//   clips   SDL_RenderSetClipRect; commands inside an empty clip are skipped.
// Commands whose numbers are not finite (or absurdly large) are skipped rather than handed
// to SDL, which turns them into integers.
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/sdl/sprite_cache.hpp"
#include "engine/render/sdl/text_textures.hpp"

struct SDL_Renderer;

namespace engine {

class TextLayouter;
class TtfFonts;

class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, TtfFonts& fonts, TextLayouter& layouter);

    void draw(const DrawList& list);
    /// Rasterises the list's sprites at the sizes it draws them and keeps them (see
    /// RenderBackend::prepare); draws nothing.
    void prepare(const DrawList& list);
    /// Lets the caches count a frame and drop what went unused.
    void endFrame();

    SpriteCache& sprites() { return sprites_; }
    TextTextures& texts() { return texts_; }

    static constexpr Color kPlaceholder{1, 0, 1, 1};

private:
    void drawRect(const RectCommand& c);
    void drawSprite(const SpriteCommand& c);
    /// The texture a sprite command draws from; keep holds it in the cache for good.
    const SpriteCache::Texture* spriteFor(const SpriteCommand& c, bool keep);
    void drawText(const TextCommand& c);
    void pushClip(const Rect& rect);
    void popClip();
    void fillPolygon(const Rect& rect, float radius, float rotation, Vec2 pivot, Color color);

    SDL_Renderer* renderer_;
    TextLayouter& layouter_;
    SpriteCache sprites_;
    TextTextures texts_;
    std::vector<Rect> clips_;
    bool software_ = false;
};

} // namespace engine
