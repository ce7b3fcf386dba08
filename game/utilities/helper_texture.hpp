#pragma once
// The texture family of Helper: textures made in code. Reached through Helper (helper.hpp).
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

class HelperTexture {
public:
    HelperTexture() = delete;

    /// A new width x height texture with every pixel col, applied (published) before it is
    /// returned. Throws std::invalid_argument for a width or height of 0 or less, or above
    /// engine::Texture::kMaxSize.
    static engine::Texture MakeTex(std::int32_t width, std::int32_t height, engine::Color col);
};
