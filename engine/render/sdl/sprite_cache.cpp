#include "engine/render/sdl/sprite_cache.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
// Looks only at the last four characters, ignoring case, so "a.SVG" counts.
bool hasSvgExtension(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// A plain number of pixels given to an attribute of the svg element ("512" or "512px"), as
// SDL_image's parser reads it; none for any other unit, a percentage, or no such attribute.
std::optional<float> pixelAttribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const bool wholeName = at > 0 &&
                               std::isspace(static_cast<unsigned char>(tag[at - 1])) != 0 &&
                               at + name.size() + 1 < tag.size() && tag[at + name.size()] == '=';
        if (!wholeName)
            continue;
        const char quote = tag[at + name.size() + 1];
        if (quote != '"' && quote != '\'')
            return std::nullopt;
        const std::size_t begin = at + name.size() + 2;
        const std::size_t end = tag.find(quote, begin);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string value(tag.substr(begin, end - begin));
        char* rest = nullptr;
        const float v = std::strtof(value.c_str(), &rest);
        const std::string_view unit(rest);
        if (rest == value.c_str() || !(v > 0) || (!unit.empty() && unit != "px"))
            return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// The size an SVG declares on its svg element, in whole pixels as SDL_image gives it, so that
// learning it does not cost a rasterisation at that size; none when it does not say plainly.
std::optional<Vec2> declaredSvgSize(const std::string& bytes) {
    const std::size_t open = bytes.find("<svg");
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = bytes.find('>', open);
    if (close == std::string::npos)
        return std::nullopt;
    const std::string_view tag(bytes.data() + open, close - open);
    const auto w = pixelAttribute(tag, "width");
    const auto h = pixelAttribute(tag, "height");
    if (!w || !h || *w < 1 || *h < 1)
        return std::nullopt;
    return Vec2{std::floor(*w), std::floor(*h)};
}

// Whether every pixel of the picture is fully opaque (what it is drawn over cannot show).
bool fullyOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->Amask == 0 && !SDL_ISPIXELFORMAT_INDEXED(f->format))
        return true;
    if (f->BytesPerPixel != 4)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return opaque;
}

SDL_Texture* toTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Linear filtering, because the raster size is rounded and seldom equals the drawn size
        // exactly.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

void appendSize(std::string& key, int w, int h) {
    char digits[32];
    const int n = std::snprintf(digits, sizeof digits, "%dx%d", w, h);
    key.append(digits, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string sizeKey(const std::string& path, int w, int h) {
    std::string key = path + '\n';
    appendSize(key, w, h);
    return key;
}
} // namespace

// The cache has to go before its renderer does, because SDL destroys a renderer's textures along
// with it.
SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_)
        SDL_DestroyTexture(entry.texture.texture);
}

std::string SpriteCache::resolve(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    return Application::dataPath() + "/" + path;
}

// Rounds up, so the raster is not smaller than asked. For 100 the highest power of two is 64
// (power 6), the step is 8 and the result 104; for 17 the step is 2 and the result 18. Returning
// early up to 16 keeps power at 4 or more, so the shift by power - 3 stays positive.
int SpriteCache::quantise(int pixels) {
    if (pixels <= 16)
        return std::max(pixels, 1);
    int power = 0;
    while ((pixels >> (power + 1)) != 0)
        ++power;
    const int step = 1 << (power - 3);
    return (pixels + step - 1) / step * step;
}

// A failed load stays in the map with its flag set, so the file is read and the warning logged
// once. The reference survives later insertions, but not the erase in entry().
SpriteCache::Source& SpriteCache::source(const std::string& path) {
    auto it = sources_.find(path);
    if (it != sources_.end())
        return it->second;
    Source& s = sources_[path];
    if (!loadSource(path, s)) {
        s.failed = true;
        s.bytes.clear();
    }
    return s;
}

bool SpriteCache::loadSource(const std::string& path, Source& s) {
    const std::string file = resolve(path);
    try {
        s.bytes = readWholeFile(file);
    } catch (const FileError& e) {
        Log::warning(std::string("sprite: ") + e.what() + " (drawn as a placeholder)");
        return false;
    }
    s.svg = hasSvgExtension(path);
    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
    if (rw && s.svg && IMG_isSVG(rw)) {
        if (const std::optional<Vec2> declared = declaredSvgSize(s.bytes)) {
            // SVGs are rasterised at the size they are drawn: only the size was wanted.
            SDL_RWclose(rw);
            s.natural = *declared;
            return true;
        }
    }
    SDL_Surface* surface = nullptr;
    // SDL_image 2.6 leaks the parse of an SVG it then finds has no size; text that is no SVG
    // at all is turned away before it gets that far.
    if (rw && (!s.svg || IMG_isSVG(rw)))
        surface = s.svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0);
    else if (rw)
        SDL_SetError("not an SVG file");
    if (rw)
        SDL_RWclose(rw);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        Log::warning("sprite: cannot read " + file + ": " +
                     (surface ? std::string("it has no size") : std::string(SDL_GetError())) +
                     " (drawn as a placeholder)");
        if (surface)
            SDL_FreeSurface(surface);
        return false;
    }
    ++rasterisations_;
    s.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    if (s.svg) {
        // Only the size was wanted: SVGs are rasterised at the size they are drawn.
        SDL_FreeSurface(surface);
        return true;
    }
    SDL_Texture* texture = toTexture(renderer_, surface);
    const bool opaque = texture && fullyOpaque(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::warning("sprite: cannot make a texture of " + file + ": " + SDL_GetError() +
                     " (drawn as a placeholder)");
        return false;
    }
    // PNGs and friends keep their decoded picture, not their bytes.
    store(sizeKey(path, 0, 0), texture, opaque);
    s.bytes.clear();
    return true;
}

SpriteCache::Entry* SpriteCache::store(const std::string& key, SDL_Texture* texture, bool opaque) {
    Entry entry;
    entry.texture.texture = texture;
    entry.texture.opaque = opaque;
    SDL_QueryTexture(texture, nullptr, nullptr, &entry.texture.width, &entry.texture.height);
    entry.lastUsed = frame_;
    auto [it, inserted] = textures_.insert_or_assign(key, entry);
    return &it->second;
}

std::optional<Vec2> SpriteCache::naturalSize(const std::string& path) {
    const Source& s = source(path);
    if (s.failed)
        return std::nullopt;
    return s.natural;
}

const SpriteCache::Texture* SpriteCache::get(const std::string& path, float pixelWidth,
                                             float pixelHeight) {
    Entry* e = entry(path, pixelWidth, pixelHeight);
    return e ? &e->texture : nullptr;
}

const SpriteCache::Texture* SpriteCache::keep(const std::string& path, float pixelWidth,
                                              float pixelHeight) {
    Entry* e = entry(path, pixelWidth, pixelHeight, true); // made for the size it will be drawn at
    if (!e)
        return nullptr;
    e->kept = true;
    return &e->texture;
}

bool SpriteCache::hasTexture(const std::string& path, int w, int h) {
    key_.assign(path);
    key_ += '\n';
    appendSize(key_, w, h);
    return textures_.count(key_) != 0;
}

SpriteCache::Entry* SpriteCache::entry(const std::string& path, float pixelWidth, float pixelHeight,
                                       bool exact) {
    Source& s = source(path);
    if (s.failed)
        return nullptr;

    int w = 0, h = 0;
    if (s.svg) {
        // Keep the picture's own proportions and cover the drawn size; stretching to the
        // drawn proportions is left to the renderer.
        const float scale = std::max(pixelWidth / s.natural.x, pixelHeight / s.natural.y);
        if (!(scale > 0))
            return nullptr;
        // At its drawn size once that size holds from one frame to the next (a picture at
        // rest is copied, not scaled); while it changes, at a size step above it.
        const int exactW =
            std::clamp(static_cast<int>(std::lround(s.natural.x * scale)), 1, kMaxRasterSize);
        const int exactH =
            std::clamp(static_cast<int>(std::lround(s.natural.y * scale)), 1, kMaxRasterSize);
        // A picture asked for the first time is taken to be at rest: most appear where they
        // stay, and one that then moves costs one rasterisation more, not every picture one.
        const bool first = s.askedWidth == 0;
        const bool steady =
            exact || first ||
            (s.askedWidth == exactW && s.askedHeight == exactH && frame_ - s.askedFrame == 1);
        s.askedWidth = exactW;
        s.askedHeight = exactH;
        s.askedFrame = frame_;
        w = exactW;
        h = exactH;
        if (!steady && !hasTexture(path, w, h)) {
            w = std::clamp(quantise(static_cast<int>(std::ceil(s.natural.x * scale - 0.01f))), 1,
                           kMaxRasterSize);
            h = std::clamp(quantise(static_cast<int>(std::ceil(s.natural.y * scale - 0.01f))), 1,
                           kMaxRasterSize);
        }
    }
    // Built in a string kept from call to call: a picture drawn before costs no allocation.
    std::string& key = key_;
    key.assign(path);
    key += '\n';
    appendSize(key, w, h);
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (w == 0) {
        // The natural-size texture was evicted: decode again.
        sources_.erase(path);
        Source& again = source(path);
        if (again.failed)
            return nullptr;
        auto it = textures_.find(key);
        return it == textures_.end() ? nullptr : &it->second;
    }

    SDL_RWops* rw = SDL_RWFromConstMem(s.bytes.data(), static_cast<int>(s.bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    SDL_Texture* texture = surface ? toTexture(renderer_, surface) : nullptr;
    const bool opaque = texture && fullyOpaque(surface);
    if (surface)
        SDL_FreeSurface(surface);
    if (!texture) {
        Log::warning("sprite: cannot rasterise " + resolve(path) + " at " + std::to_string(w) +
                     "x" + std::to_string(h) + ": " + SDL_GetError() + " (drawn as a placeholder)");
        s.failed = true;
        return nullptr;
    }
    ++rasterisations_;
    return store(key, texture, opaque);
}

// A texture last used in frame 10 survives while the counter is at most 610 and is destroyed when
// it reaches 611, unless it is kept.
void SpriteCache::endFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.kept &&
            frame_ - it->second.lastUsed > static_cast<std::uint64_t>(kKeepFrames)) {
            SDL_DestroyTexture(it->second.texture.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
