#include "engine/render/sdl/image_file.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cctype>

#include "engine/core/log.hpp"

namespace engine::sdl {
namespace {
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

} // namespace engine::sdl
