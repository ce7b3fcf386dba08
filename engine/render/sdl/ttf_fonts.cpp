/*
 * Finds the regular and bold font files, maps them into memory and opens faces from those
 * mappings, one per size and style. The constructor settles which faces exist and what stands in
 * for a missing one; font() then opens faces on demand and keeps them in open_. lineHeight() and
 * lineWidth() measure with the face font() returns and fall back to approximate figures when it
 * returns null. Faces read from the mapped bytes for as long as they are open, so data_ has to
 * outlive them.
 */
#include "engine/render/sdl/ttf_fonts.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu/";

const char* fileName(FontStyle style) {
    return style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}

int index(FontStyle style) {
    return style == FontStyle::Bold ? 1 : 0;
}

} // namespace

std::string TtfFonts::findFontFile(FontStyle style) {
    std::error_code ec;
    const std::string inContent = Application::dataPath() + "/fonts/" + fileName(style);
    // The overload taking an error code makes an unreadable or absent path count as not found
    // instead of throwing.
    if (std::filesystem::is_regular_file(inContent, ec))
        return inContent;
    const std::string inSystem = std::string(kSystemFolder) + fileName(style);
    const bool system = std::filesystem::is_regular_file(inSystem, ec);
    // A content folder without its font is broken content, worth naming; no content folder at
    // all (a tool, a test) just takes the system's.
    if (std::filesystem::is_directory(Application::dataPath(), ec))
        Log::warning("text: the content folder has no font " + inContent +
                     (system ? "; using " + inSystem : std::string()));
    return system ? inSystem : std::string();
}

TtfFonts::TtfFonts() {
    if (TTF_Init() != 0) {
        Log::warning(std::string("text: SDL_ttf did not start (") + SDL_GetError() +
                     "); text is drawn as placeholder boxes");
        return;
    }
    // Set only after TTF_Init() succeeds, so the destructor calls TTF_Quit() just when there is a
    // start to balance.
    initialised_ = true;
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        const std::string file = findFontFile(style);
        if (file.empty())
            continue;
        std::shared_ptr<const MappedFile> bytes;
        try {
            bytes = std::make_shared<MappedFile>(file);
        } catch (const FileError& e) {
            Log::warning(std::string("text: ") + e.what());
            continue;
        }
        // A file that fails here leaves its data_ slot null, and the fallbacks after the loop
        // treat it like one that was not found.
        if (bytes->bytes().empty()) {
            Log::warning("text: the font file " + file + " is empty");
            continue;
        }
        files_[index(style)] = file;
        data_[index(style)] = std::move(bytes);
    }
    if (!data_[0] && data_[1]) {
        // Only the bold face: use it for both rather than no text at all.
        data_[0] = data_[1];
        files_[0] = files_[1];
    }
    if (!data_[0]) {
        Log::warning(std::string("text: no font file found (looked for ") +
                     fileName(FontStyle::Regular) + " in " + Application::dataPath() +
                     "/fonts/ and " + kSystemFolder + "); text is drawn as placeholder boxes");
        return;
    }
    // Reached only with a regular face loaded, which font() then emboldens for bold text.
    if (!data_[1])
        synthesiseBold_ = true;
}

TtfFonts::~TtfFonts() {
    // Faces are closed before TTF_Quit(), and the members holding the mapped bytes are destroyed
    // only after this body ends.
    for (auto& [key, font] : open_)
        TTF_CloseFont(font);
    open_.clear();
    if (initialised_)
        TTF_Quit();
}

const std::string& TtfFonts::file(FontStyle style) const {
    return files_[synthesiseBold_ && style == FontStyle::Bold ? 0 : index(style)];
}

TTF_Font* TtfFonts::font(int fontSize, FontStyle style) {
    if (!initialised_ || !data_[0])
        return nullptr;
    fontSize = std::clamp(fontSize, 1, 1000);
    // The key uses the requested style, not the file, so an emboldened face at 20 and the regular
    // one at 20 are separate TTF_Font objects and setting bold on one leaves the other alone.
    const auto key = std::make_pair(fontSize, index(style));
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    const bool fake = synthesiseBold_ && style == FontStyle::Bold;
    const std::string_view bytes = data_[fake ? 0 : index(style)]->bytes();
    // SDL reads the bytes in place without copying them. The 1 passed below hands rw to SDL_ttf,
    // which frees it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, fontSize) : nullptr;
    if (!font) {
        Log::warning("text: cannot open " + file(style) + " at size " + std::to_string(fontSize) +
                     ": " + SDL_GetError());
        // The failure is remembered as a null entry, so this size and style is neither retried nor
        // logged again.
        open_[key] = nullptr;
        return nullptr;
    }
    if (fake)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_[key] = font;
    return font;
}

float TtfFonts::lineHeight(int fontSize, FontStyle style) {
    TTF_Font* f = font(fontSize, style);
    if (!f)
        return approximate_.lineHeight(fontSize, style);
    return static_cast<float>(TTF_FontLineSkip(f));
}

float TtfFonts::lineWidth(std::string_view text, int fontSize, FontStyle style) {
    TTF_Font* f = font(fontSize, style);
    if (!f)
        return approximate_.lineWidth(text, fontSize, style);
    if (text.empty())
        return 0;
    int w = 0, h = 0;
    const std::string copy(text);
    if (TTF_SizeUTF8(f, copy.c_str(), &w, &h) != 0)
        return approximate_.lineWidth(text, fontSize, style);
    return static_cast<float>(w);
}

} // namespace engine
