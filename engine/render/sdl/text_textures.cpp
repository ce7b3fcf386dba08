/*
 * Renders lines of text into SDL textures and keeps them in a map keyed by style, size, colour and
 * text. get() stamps an entry with the current frame and, on a miss, renders the line with a font
 * from fonts_. endFrame() advances that frame count and destroys textures left undrawn too long.
 * The destructor destroys the rest, so it has to run while the renderer still exists.
 */
#include "engine/render/sdl/text_textures.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/render/sdl/ttf_fonts.hpp"

namespace engine {

TextTextures::~TextTextures() {
    for (auto& [key, entry] : textures_)
        if (entry.texture.texture)
            SDL_DestroyTexture(entry.texture.texture);
}

const TextTextures::Texture* TextTextures::get(std::string_view line, int fontSize, FontStyle style,
                                               std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (line.empty())
        return nullptr;
    // The key is built in a string kept from call to call: a line drawn before costs no
    // allocation to find.
    std::string& key = key_;
    key.clear();
    key += style == FontStyle::Bold ? 'b' : 'r';
    key += std::to_string(fontSize);
    // The colour goes in as three raw bytes: bold 24 in white starts with b24 and three 0xFF
    // bytes.
    key += static_cast<char>(r);
    key += static_cast<char>(g);
    key += static_cast<char>(b);
    key += '\n';
    key += line;
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.texture ? &it->second.texture : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = fonts_.font(fontSize, style)) {
        // SDL_ttf needs a terminating null, which a string_view need not have.
        const std::string text(line);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {r, g, b, 255});
        if (surface) {
            ++renders_;
            entry.texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (entry.texture.texture) {
            SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
            SDL_QueryTexture(entry.texture.texture, nullptr, nullptr, &entry.texture.width,
                             &entry.texture.height);
        }
    }
    // A line that could not be rendered is remembered too, so it is not tried every frame.
    auto [it, inserted] = textures_.emplace(key, entry);
    // The map never moves its nodes, so the pointer holds until endFrame() drops the entry.
    return it->second.texture.texture ? &it->second.texture : nullptr;
}

void TextTextures::endFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // With a limit of 120, a line last drawn in frame 10 survives frame 130 and goes at 131.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(kKeepFrames)) {
            if (it->second.texture.texture)
                SDL_DestroyTexture(it->second.texture.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
