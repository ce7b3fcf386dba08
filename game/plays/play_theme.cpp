/*
 * Builds the palette of the question scenes from a theme file. The JSON fills a ThemeFile with hex
 * strings, and Take converts each one over the default already in a PlayTheme. Current keeps one
 * result for each resolved path.
 */
#include "game/plays/play_theme.hpp"

#include <filesystem>
#include <map>

#include "engine/core/log.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"
#include "game/utilities/helper_color.hpp"

namespace Games::Pennantia {

namespace {

// An empty string means the file gave no such colour.
struct ThemeColors {
    std::string navy, chalk, wrong;
    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "navy", navy);
        engine::field(v, "chalk", chalk);
        engine::field(v, "wrong", wrong);
    }
};

struct ThemeFile {
    ThemeColors colors;
    void visitFields(engine::FieldVisitor& v) { engine::field(v, "colors", colors); }
};

// Leaves the colour untouched when the text is empty or the conversion throws, so one bad entry
// does not cost the others.
void Take(engine::Color& into, const std::string& hex, const char* name, const std::string& file) {
    if (hex.empty())
        return;
    try {
        into = HelperColor::ColorFromHex(hex);
    } catch (const std::exception& e) {
        engine::Log::error(file + ": colour '" + name + "' is not a colour (" + hex +
                           "): " + e.what());
    }
}

} // namespace

PlayTheme PlayTheme::Read(const std::string& fullPath) {
    PlayTheme theme;
    // With an error code, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec))
        return theme;
    ThemeFile file;
    engine::readJsonFile(fullPath, file);
    Take(theme.navy, file.colors.navy, "navy", fullPath);
    Take(theme.chalk, file.colors.chalk, "chalk", fullPath);
    Take(theme.wrong, file.colors.wrong, "wrong", fullPath);
    return theme;
}

const PlayTheme& PlayTheme::Current() {
    // Map entries stay where they are as others are added, so returned references remain valid.
    static std::map<std::string, PlayTheme> themes;
    const std::string path = engine::AssetStore::resolve("theme.json");
    auto it = themes.find(path);
    if (it == themes.end())
        it = themes.emplace(path, Read(path)).first;
    return it->second;
}

} // namespace Games::Pennantia
