#pragma once
// Rendered lines of text for one SDL renderer: each (style, size, colour, line) is rendered
// once by SDL_ttf in its colour (a tint would send every draw down the software renderer's
// slow modulating blit; alpha is still applied when drawn), kept while drawn and dropped
// after kKeepFrames frames unused.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/draw_list.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TtfFonts;

class TextTextures {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    TextTextures(SDL_Renderer* renderer, TtfFonts& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    /// The line rendered at fontSize in the colour r, g, b; nullptr for an empty line or when
    /// no font is loaded.
    const Texture* get(std::string_view line, int fontSize, FontStyle style, std::uint8_t r,
                       std::uint8_t g, std::uint8_t b);
    void endFrame();

    /// Lines rendered so far (steady frames add none).
    std::uint64_t renders() const { return renders_; }
    std::size_t textureCount() const { return textures_.size(); }

    static constexpr int kKeepFrames = 120;

private:
    struct Entry {
        Texture texture;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    std::unordered_map<std::string, Entry> textures_;
    std::string key_; // the lookup key, kept to spare an allocation a line
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
};

} // namespace engine
