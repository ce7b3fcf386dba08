/*
 * Writes an SDL surface to a picture file and reads a picture file back into a Texture, through
 * SDL_image. The name's ending alone picks the encoder, and loading brings any source format to
 * four bytes a pixel before making float colours. Failure is reported by the return value, with
 * the reason in the log.
 */
#include "engine/render/sdl/image_file.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cctype>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Only text is lowered, so suffix must already be lower case: "A.JPG" matches ".jpg", but nothing
// could match ".JPG".
bool endsWith(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
            suffix[i])
            return false;
    return true;
}
} // namespace

bool wantsJpeg(const std::string& path) {
    return endsWith(path, ".jpg") || endsWith(path, ".jpeg");
}

bool saveImage(SDL_Surface* surface, const std::string& path) {
    if (!surface) {
        Log::warning("screenshot: nothing to write to " + path);
        return false;
    }
    if (wantsJpeg(path)) {
        if (IMG_SaveJPG(surface, path.c_str(), 90) == 0)
            return true;
        // Copied before the PNG attempt, which may replace SDL's error text with its own.
        const std::string why = SDL_GetError();
        if (IMG_SavePNG(surface, path.c_str()) == 0) {
            Log::warning("screenshot: JPEG could not be written (" + why + "); wrote PNG to " +
                         path);
            return true;
        }
    } else if (IMG_SavePNG(surface, path.c_str()) == 0) {
        return true;
    }
    Log::warning("screenshot: cannot write " + path + ": " + SDL_GetError());
    return false;
}

std::optional<Texture> loadImage(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::warning("image: cannot read " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    // On little-endian machines this format lies in memory as R, G, B, A, the order in which the
    // loop reads p[0] to p[3].
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::warning("image: cannot convert " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    Texture texture(rgba->w, rgba->h);
    std::vector<Color> colors;
    colors.reserve(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not 4 * w, because SDL may pad the end of a row.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* p = row + 4 * x;
            colors.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture.setPixels(colors);
    return texture;
}

} // namespace engine
