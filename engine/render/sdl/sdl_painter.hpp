#pragma once
// Draws a DrawList on an SDL renderer: the part the window and offscreen back-ends share.
//   rect    SDL_RenderFillRectF; turned or rounded ones as triangles (SDL_RenderGeometry)
//   sprite  a cached texture (sprite_cache.hpp), turned and flipped with SDL_RenderCopyExF;
//           nine-slice sprites as nine pieces turned about the same pivot. A sprite that
//           cannot be loaded is drawn as a magenta box.
//   text    laid out by the TextLayouter, each line a cached texture in its colour
//           (text_textures.hpp); without a font each line is a magenta box.
//   clips   SDL_RenderSetClipRect; commands inside an empty clip are skipped.
// A command wholly hidden under later opaque ones (unturned, untinted rectangles and pictures
// without a see-through pixel, as clipped) is not drawn at all: a screen under another
// costs nothing.
// Commands whose numbers are not finite (or absurdly large) are skipped rather than handed
// to SDL, which turns them into integers.
#include <cstdint>
#include <optional>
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
    /// Commands left out since the painter was made because later opaque ones hid them.
    std::uint64_t hiddenCommands() const { return hiddenCommands_; }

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
    /// Marks in hidden_ the commands that later opaque ones cover whole.
    void findHidden(const DrawList& list);
    /// The window pixels a drawing command can touch, unclipped; none for clips.
    std::optional<Rect> reach(const DrawCommand& command);
    /// The area a drawing command paints over for sure, unclipped; none when it lets
    /// anything show through.
    std::optional<Rect> cover(const DrawCommand& command);

    SDL_Renderer* renderer_;
    TextLayouter& layouter_;
    SpriteCache sprites_;
    TextTextures texts_;
    std::vector<Rect> clips_;
    // findHidden's lists, kept from frame to frame.
    std::vector<bool> hidden_;
    std::vector<std::optional<Rect>> clipOf_;
    std::vector<Rect> covers_;
    std::uint64_t hiddenCommands_ = 0;
    bool software_ = false;
};

} // namespace engine
