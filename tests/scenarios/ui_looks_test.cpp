// The shipped look: the theme file carries the palette and type scale the screens are built
// with, and every UI sprite is one SDL_image can rasterise (plain shapes, no text, filters or
// CSS, gradients in user space only) and is really drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"

namespace {
namespace fs = std::filesystem;

// Checks the shipped content straight from its files: the theme's values, the UI SVGs and the
// button layouts in the screen templates. The tests share readText and kContent, and the sprite
// test also points the application's data path at the content folder while its backend draws. A
// file that cannot be opened comes back from readText as an empty string, so for JSON the failure
// appears as a parse exception in the caller.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path kContent = PENNANTIA_CONTENT_DIR;

TEST(Theme, HoldsThePaletteTheTypeScaleTheRadiusAndTheGrid) {
    const auto theme = nlohmann::json::parse(readText(kContent / "theme.json"));
    const std::pair<const char*, const char*> palette[] = {
        {"navy", "#1B2A4A"},  {"chalk", "#FAFAF7"}, {"grass", "#2E7D32"},
        {"dirt", "#C8965A"},  {"gold", "#F2B233"},  {"right", "#2E9E5B"},
        {"wrong", "#C62828"}, {"ink", "#1B1F24"},   {"muted", "#6B7280"}};
    // value() with an empty default turns a missing colour into a failed comparison that names it,
    // where at() would throw and end the test at the first gap.
    for (const auto& [name, value] : palette)
        EXPECT_EQ(theme.at("colors").value(name, ""), value) << name;
    // Upper-case digits only, and regex_match needs the whole string, so "#1b2a4a" or an
    // eight-digit colour fails. The loop below covers colours added to the theme beyond the table
    // above.
    const std::regex hex("#[0-9A-F]{6}");
    for (const auto& [name, value] : theme.at("colors").items())
        EXPECT_TRUE(std::regex_match(value.get<std::string>(), hex)) << name;
    const std::pair<const char*, int> type[] = {{"title", 96},  {"heading", 64}, {"question", 48},
                                                {"button", 40}, {"body", 36},    {"caption", 30}};
    for (const auto& [name, size] : type)
        EXPECT_EQ(theme.at("type").value(name, 0), size) << name;
    EXPECT_EQ(theme.at("radius"), 24);
    EXPECT_EQ(theme.at("grid"), 8);
}

TEST(UiSprites, EveryOneIsThereFollowsTheRulesAndDrawsSomething) {
    // The count at the end is compared with this list, so a new SVG in the folder needs an entry
    // here too.
    const char* expected[] = {"button_primary", "button_secondary", "button_gold",
                              "answer_normal",  "answer_right",     "answer_wrong",
                              "panel",          "panel_navy",       "badge",
                              "switch_on",      "switch_off",       "icon_check",
                              "icon_cross",     "icon_settings",    "icon_leaderboard",
                              "icon_home",      "icon_replay",      "icon_quit",
                              "icon_clock",     "icon_trophy",      "loading_back",
                              "loading_fill",   "confetti_0",       "confetti_1",
                              "confetti_2",     "confetti_3",       "logo",
                              "app_icon"};
    const fs::path dir = kContent / "sprites" / "ui";
    for (const char* name : expected)
        EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".svg"))) << name;

    const std::string previous = engine::Application::dataPath();
    // The backend is given paths relative to the content folder, while readText gets full ones, so
    // the data path has to be set before the first sprite is looked up.
    engine::Application::setDataPath(kContent.string());
    engine::OffscreenBackend backend({96, 96});
    const std::regex forbidden(R"(<text|<filter|<style|<image|style=|filter=|class=)");
    // [^>]* also crosses line breaks, so a gradient tag spread over several lines is matched
    // whole.
    const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
    int sprites = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg")
            continue;
        ++sprites;
        const std::string file = entry.path().filename().string();
        const std::string svg = readText(entry.path());
        EXPECT_FALSE(std::regex_search(svg, forbidden)) << file;
        // SVG's default for gradientUnits is objectBoundingBox, so a gradient that leaves the
        // attribute out fails as well.
        for (std::sregex_iterator g(svg.begin(), svg.end(), gradient), end; g != end; ++g)
            EXPECT_NE(g->str().find(R"(gradientUnits="userSpaceOnUse")"), std::string::npos)
                << file << ": " << g->str();

        const std::string path = "sprites/ui/" + file;
        const auto size = backend.spriteSize(path);
        ASSERT_TRUE(size) << file;
        EXPECT_GT(size->x, 0) << file;
        // Drawn over magenta, the middle row shows the picture somewhere.
        engine::DrawList list;
        list.sprite(path, {0, 0, 96, 96});
        backend.beginFrame({1, 0, 1, 1});
        backend.draw(list);
        int changed = 0;
        // Row 48 is the middle of the 96-pixel target. At least 5 of its 96 pixels must differ
        // from the magenta background, and they are read before present() ends the frame.
        for (int x = 0; x < 96; ++x)
            changed += !(backend.pixel(x, 48) == engine::Rgba8{255, 0, 255, 255});
        backend.present();
        EXPECT_GT(changed, 4) << file;
    }
    EXPECT_EQ(sprites, static_cast<int>(std::size(expected)));
    engine::Application::setDataPath(previous);
}

// A label beside an icon at a button's left is centred on what the icon leaves: its rect runs
// from the icon's right edge to the button's right edge.
TEST(ButtonLabels, BesideAnIconAreCentredOnTheSpaceTheIconLeaves) {
    int checked = 0;
    for (const auto& file : fs::directory_iterator(kContent / "templates" / "screens")) {
        const auto root = nlohmann::json::parse(readText(file.path()));
        // An explicit stack walks the object tree to any depth. It holds pointers into root, which
        // stays unchanged until the walk is over.
        std::vector<const nlohmann::json*> todo;
        for (const auto& o : root.at("objects"))
            todo.push_back(&o);
        while (!todo.empty()) {
            const nlohmann::json& o = *todo.back();
            todo.pop_back();
            const nlohmann::json* icon = nullptr;
            const nlohmann::json* label = nullptr;
            // A named constant keeps the conditional below a reference. With a temporary array
            // there, the children would be copied, and the pointers pushed onto the stack would
            // dangle after the loop.
            static const nlohmann::json none = nlohmann::json::array();
            for (const auto& child : o.contains("children") ? o.at("children") : none) {
                todo.push_back(&child);
                if (child.at("name") == "Icon")
                    icon = &child.at("components").at(0);
                if (child.at("name") == "Label")
                    label = &child.at("components").at(0);
            }
            // Only objects with both children, and an icon anchored to the left edge, have the
            // layout this test is about.
            if (!icon || !label || icon->at("anchorMin").at(0) != 0)
                continue;
            const std::string where =
                file.path().filename().string() + ": " + o.at("name").get<std::string>();
            // The icon's x is taken as its left edge, so x 24 and width 48 put its right edge at
            // 72.
            const float iconRight = icon->at("anchoredPosition").at(0).get<float>() +
                                    icon->at("sizeDelta").at(0).get<float>();
            const float x = label->at("anchoredPosition").at(0).get<float>();
            const float width = label->at("sizeDelta").at(0).get<float>();
            const float pivot = label->at("pivot").at(0).get<float>();
            // With anchors at 0 and 1, sizeDelta is the label's width minus the button's, and the
            // two sums below are offsets from the button's left and right edges. For an icon
            // ending at 72, a label with pivot 0.5, width -72 and x 36 gives 36 + 36 = 72 on the
            // left and 36 - 36 = 0 on the right.
            ASSERT_EQ(label->at("anchorMin").at(0), 0) << where << ": the label spans the button";
            ASSERT_EQ(label->at("anchorMax").at(0), 1) << where << ": the label spans the button";
            EXPECT_FLOAT_EQ(x - width * pivot, iconRight) << where << ": the label's left edge";
            EXPECT_FLOAT_EQ(x + width * (1 - pivot), 0) << where << ": the label's right edge";
            ++checked;
        }
    }
    // Without a minimum, the test would pass even if renamed children meant that no button was
    // checked.
    EXPECT_GE(checked, 4) << "the home buttons and the leaderboard button";
}

} // namespace
