#pragma once
// Writing pictures to files: PNG, or JPEG when the name ends in .jpg or .jpeg (through
// SDL_image 2.6's IMG_SaveJPG, quality 90). Should a JPEG not be written (an SDL_image built
// without JPEG saving), the picture is written as PNG under the asked name, with a warning.
#include <optional>
#include <string>

#include "engine/render/texture.hpp"

struct SDL_Surface;

namespace engine {

/// Whether the name asks for JPEG (.jpg or .jpeg, any case).
bool wantsJpeg(const std::string& path);

/// Writes the surface to path; logs a warning and returns false when it cannot.
bool saveImage(SDL_Surface* surface, const std::string& path);

/// Reads a picture file (PNG, JPEG, SVG at its own size) into a texture; none when it cannot
/// (the reason is logged as a warning). For tools and tests that look at screenshots.
std::optional<Texture> loadImage(const std::string& path);

} // namespace engine
