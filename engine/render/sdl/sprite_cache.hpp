#pragma once
// Sprite textures for one SDL renderer. An SVG is rasterised by SDL_image at the size it is
// drawn: exactly when it is first asked for and once a size is asked for in two frames running
// (so a picture at rest is copied pixel for pixel, never scaled), and while its size changes,
// rounded up to a size step (at most 1/8 of the size, so a sprite that grows a little each
// frame of a tween is rasterised a few times, not every frame); each (path, raster size)
// is kept while it is drawn and dropped after kKeepFrames frames unused, unless it was asked
// for through keep(), which holds it for the cache's life. A PNG (or any other
// format SDL_image reads) is loaded once at its own size and scaled when drawn.
//
// A file that is missing or cannot be read logs one warning per path and get() returns
// nullptr from then on (the painter draws a placeholder).
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpriteCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        /// Every pixel fully opaque: drawn whole and untinted, it hides what is under it.
        bool opaque = false;
    };

    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The picture at path for drawing the whole of it over about pixelWidth x pixelHeight
    /// pixels; nullptr when it cannot be loaded.
    const Texture* get(const std::string& path, float pixelWidth, float pixelHeight);
    /// get(), and the texture stays however long it goes undrawn: for pictures made ready
    /// before they are first needed.
    const Texture* keep(const std::string& path, float pixelWidth, float pixelHeight);
    /// The natural size in the picture's own units (SVG user units, image pixels).
    std::optional<Vec2> naturalSize(const std::string& path);
    /// Counts a frame and drops textures unused for kKeepFrames frames.
    void endFrame();

    /// Pictures rasterised or decoded so far (steady frames add none).
    std::uint64_t rasterisations() const { return rasterisations_; }
    std::size_t textureCount() const { return textures_.size(); }

    /// The file a sprite path names: itself when absolute, else under the content folder.
    static std::string resolve(const std::string& path);
    /// The raster size for a wanted size: itself up to 16 pixels, then rounded up to a step of
    /// an eighth of its power of two.
    static int quantise(int pixels);

    static constexpr int kKeepFrames = 600;
    static constexpr int kMaxRasterSize = 4096;

private:
    struct Source {
        bool failed = false;
        bool svg = false;
        std::string bytes;
        Vec2 natural;
        // The drawn size last asked for, and in which frame: a size asked for in two frames
        // running (however often within each) is rasterised exactly.
        int askedWidth = 0, askedHeight = 0;
        std::uint64_t askedFrame = 0;
    };
    struct Entry {
        Texture texture;
        std::uint64_t lastUsed = 0;
        bool kept = false;
    };

    Entry* entry(const std::string& path, float pixelWidth, float pixelHeight, bool exact = false);
    bool hasTexture(const std::string& path, int w, int h);
    Source& source(const std::string& path);
    bool loadSource(const std::string& path, Source& source);
    Entry* store(const std::string& key, SDL_Texture* texture, bool opaque);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Entry> textures_;
    std::string key_; // the lookup key, kept to spare an allocation a draw
    std::uint64_t frame_ = 0;
    std::uint64_t rasterisations_ = 0;
};

} // namespace engine
