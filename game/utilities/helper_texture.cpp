/*
 * Fills before it applies, so the texture handed back already shows the colour.
 */
#include "game/utilities/helper_texture.hpp"

engine::Texture HelperTexture::MakeTex(std::int32_t width, std::int32_t height, engine::Color col) {
    engine::Texture texture(width, height);
    texture.fill(col);
    texture.apply();
    return texture;
}
