// Screenshots of the menu side of the shipped game scene, drawn by the offscreen back-end at
// the phone reference size and at a 3:4 tablet size: the main menu, the settings panel open
// over the dimming layer, the leaderboard with its five rows and the quit popup. Each picture
// is checked at a few points that only the expected screen paints this way. With
// PENNANTIA_SCREENSHOT_DIR set the pictures are also kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "engine/core/application.hpp"
#include "engine/core/object.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "engine/widgets/canvas.hpp"
#include "game/register_game_types.hpp"
#include "game/ui/view_controller.hpp"
#include "support/case_name.hpp"
#include "support/host/test_host.hpp"

namespace {

using Games::UI::ViewController;

struct Expect {
    const char* where;
    // Canvas units at the 1080 x 1920 reference, y from the top. On a canvas grown wider
    // (a tablet) the screens keep their middle column where it was relative to the centre,
    // and their stretched parts reach the edges, so x is read from the centre.
    float x, yFromTop;
    engine::Rgba8 colour;
};

constexpr engine::Rgba8 kNavy{27, 42, 74, 255};
constexpr engine::Rgba8 kChalk{250, 250, 247, 255};
constexpr engine::Rgba8 kGrass{46, 125, 50, 255};
constexpr engine::Rgba8 kDimGrass{23, 62, 25, 255}; // grass under half-black
constexpr engine::Rgba8 kPaper{232, 236, 242, 255}; // the page under the leaderboard
constexpr engine::Rgba8 kDimPaper{93, 94, 97, 255}; // paper under the popup's 60 % black

struct Shot {
    testing_support::TestHost run;
    std::string previousData = engine::Application::dataPath();
    std::vector<std::string> previousBuild = engine::SceneManager::buildList();
    engine::PixelSize size;

    static engine::HostOptions options(engine::PixelSize size) {
        engine::HostOptions o;
        o.display = engine::Display::Offscreen;
        o.size = size;
        o.drawEveryFrame = false;
        return o;
    }
    explicit Shot(engine::PixelSize s) : run(options(s)), size(s) {
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear();
        Games::RegisterGameTypes();
        engine::SceneManager::setBuildList({"scenes/boot.json", "scenes/game.json"});
        engine::SceneManager::loadScene(1);
        run.step(120); // past the splash
    }
    ~Shot() {
        engine::Settings::deleteAll();
        engine::SceneManager::setBuildList(previousBuild);
        engine::AssetStore::clear();
        engine::Application::setDataPath(previousData);
    }

    engine::TapResult tap(const std::string& path) {
        return run.host.events().tap(
            *run.scene().find(path)->getComponent<engine::RectTransform>());
    }

    /// Draws the frame, keeps it when asked, and checks the points.
    void check(const std::string& name, const std::vector<Expect>& points) {
        const std::string folder = run.persistent.path();
        ASSERT_TRUE(run.host.render().saveScreenshot(folder + "/" + name + ".png"));
        if (const char* keep = std::getenv("PENNANTIA_SCREENSHOT_DIR")) {
            std::filesystem::create_directories(keep);
            const std::string kept = std::string(keep) + "/" + name + "_" +
                                     std::to_string(size.width) + "x" +
                                     std::to_string(size.height) + ".png";
            EXPECT_TRUE(run.host.render().saveScreenshot(kept)) << "cannot keep " << kept;
        }
        const auto fit = engine::CanvasFit::compute(
            {static_cast<float>(size.width), static_cast<float>(size.height)}, {1080, 1920});
        auto& back = *run.host.offscreen();
        for (const Expect& e : points) {
            const engine::Vec2 p =
                fit.toWindow({fit.reference.x * 0.5f + (e.x - 540), fit.reference.y - e.yFromTop});
            const engine::Rgba8 got = back.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
            const auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
            EXPECT_TRUE(near(got.r, e.colour.r) && near(got.g, e.colour.g) &&
                        near(got.b, e.colour.b))
                << name << ": " << e.where << " is (" << int(got.r) << ", " << int(got.g) << ", "
                << int(got.b) << ")";
        }
    }
};

/// A window size to draw the menu side at.
struct Screen {
    const char* what;
    engine::PixelSize size;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Screen& c, std::ostream* os) {
    *os << c.what << " " << c.size.width << " x " << c.size.height;
}

class MenuLooks : public ::testing::TestWithParam<Screen> {};

TEST_P(MenuLooks, EachScreenPaintsWhatItShouldWhereItShould) {
    Shot s(GetParam().size);
    ASSERT_EQ(ViewController::Instance->CurrentView()->object().name(), "MainMenuScreen");
    s.check("menu", {{"the top bar", 540, 20, kNavy},
                     {"the page", 40, 700, kChalk},
                     {"the first category's button", 150, 455, kNavy},
                     {"the field", 40, 1700, kGrass}});

    ASSERT_EQ(s.tap("MainMenuScreen/Content/SettingsButton"), engine::TapResult::Clicked);
    s.run.step(40);
    s.check("menu_settings", {{"the settings panel", 130, 700, kChalk},
                              {"the field under the dimming layer", 40, 1700, kDimGrass}});
    ASSERT_EQ(s.tap("MainMenuScreen/Content/SettingsButton"), engine::TapResult::Clicked);
    s.run.step(40);

    ASSERT_EQ(s.tap("MainMenuScreen/Content/LeaderboardButton"), engine::TapResult::Clicked);
    s.run.step(2);
    s.check("leaderboard", {{"the first row", 150, 450, kNavy},
                            {"the fifth row", 150, 1100, kNavy},
                            {"the board under the rows", 150, 1240, kChalk},
                            {"the page beside the board", 20, 700, kPaper}});

    ViewController::Instance->ShowPopup(Games::UI::PopupName::QuitPopUp);
    s.run.step(12); // the panel pops in
    s.check("quit_popup", {{"the popup's panel", 120, 960, kChalk},
                           {"the page under the overlay", 40, 1215, kDimPaper}});
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLooks,
                         ::testing::Values(Screen{"phone", {1080, 1920}},
                                           Screen{"tablet", {1440, 1920}}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return testing_support::caseName(info.param.what);
                         });

} // namespace
