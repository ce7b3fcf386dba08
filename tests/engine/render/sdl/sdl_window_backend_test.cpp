/*
 * Opens real SDL windows, draws into them and reads the pixels back, by screenshot or straight
 * from the renderer. Each test builds its own back-end after the fixture has switched framebuffer
 * acceleration off, so the software renderer is used. The last test does without the fixture and
 * checks that construction fails when SDL has no usable video driver.
 */
#include "engine/render/sdl/sdl_window_backend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "support/quiet_log.hpp"

namespace {
using namespace engine;

// CTest runs with SDL_VIDEODRIVER=dummy, whose windows have a software framebuffer.
struct WindowBackendTest : testing::Test {
    QuietLog log;
    // The hint has to be set before a test opens its window. It holds for the whole process, so
    // the destructor resets it.
    WindowBackendTest() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }
    ~WindowBackendTest() override { SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION); }
};

TEST_F(WindowBackendTest, OpensTheDefaultWindowAndDrawsIntoIt) {
    SdlWindowBackend backend;
    ASSERT_NE(backend.window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(backend.window()), "Pennantia");
    EXPECT_EQ(backend.size(), (PixelSize{540, 960}));
    EXPECT_NE(SDL_GetWindowFlags(backend.window()) & SDL_WINDOW_RESIZABLE, 0u);
    // Acceleration switched off: SDL's software renderer on the window's framebuffer.
    EXPECT_TRUE(backend.software());
    EXPECT_EQ(backend.rendererName(), "software");
    EXPECT_FALSE(backend.vsync());

    DrawList list;
    // Red covers the left 270 of 540 columns, so x = 100 is red and x = 400 shows the blue clear.
    list.rect({0, 0, 270, 960}, {1, 0, 0, 1});
    backend.beginFrame({0, 0, 1, 1});
    backend.draw(list);
    const auto path = std::filesystem::temp_directory_path() / "pennantia_window_test.png";
    // Taken before present(), because SDL does not promise that the back buffer keeps its contents
    // afterwards.
    ASSERT_TRUE(backend.saveScreenshot(path.string()));
    backend.present();

    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    const auto* p = static_cast<const Uint8*>(shot->pixels);
    EXPECT_EQ(p[480 * shot->pitch + 100 * 4 + 0], 255); // red on the left
    EXPECT_EQ(p[480 * shot->pitch + 400 * 4 + 2], 255); // blue on the right
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);
}

TEST_F(WindowBackendTest, ReadsItsPixelsBack) {
    WindowOptions options;
    options.width = 64;
    options.height = 32;
    options.title = "Small";
    SdlWindowBackend backend(options);
    EXPECT_EQ(backend.size(), (PixelSize{64, 32}));
    DrawList list;
    list.rect({0, 0, 32, 32}, {1, 0, 0, 1});
    backend.beginFrame({0, 0, 1, 1});
    backend.draw(list);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // Reads the renderer's current target without going through a file. It must also come before
    // present(), and zero means success.
    ASSERT_EQ(SDL_RenderReadPixels(backend.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                   pixels->pixels, pixels->pitch),
              0);
    const auto* p = static_cast<const Uint8*>(pixels->pixels);
    // Row 16, column 10, channel 0: the pitch is the length of a row in bytes and each pixel takes
    // four.
    EXPECT_EQ(p[16 * pixels->pitch + 10 * 4 + 0], 255); // red on the left
    EXPECT_EQ(p[16 * pixels->pitch + 50 * 4 + 2], 255); // the blue clear on the right
    SDL_FreeSurface(pixels);
    backend.present();
}

TEST_F(WindowBackendTest, FollowsAResizedWindow) {
    SdlWindowBackend backend;
    SDL_SetWindowSize(backend.window(), 300, 400);
    // No events are polled in this test, so the back-end is told the new size by hand.
    backend.resize(300, 400);
    // The dummy driver applies sizes at once.
    EXPECT_EQ(backend.size(), (PixelSize{300, 400}));
    DrawList list;
    list.rect({0, 0, 300, 400}, {0, 1, 0, 1});
    backend.beginFrame({0, 0, 0, 1});
    backend.draw(list);
    backend.present();
}

TEST(WindowBackendFailure, WithoutAVideoDriverTheConstructorThrows) {
    const char* old = SDL_getenv("SDL_VIDEODRIVER");
    // Copied because the pointer from SDL_getenv may no longer be valid once the variable is
    // changed.
    const std::string saved = old ? old : "";
    SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // Declaring the variable inside the macro runs the constructor there, where its exception can
    // be checked.
    EXPECT_THROW(SdlWindowBackend backend, std::runtime_error);
    // The environment belongs to the whole process, so later tests would otherwise look for the
    // made-up driver too.
    if (old)
        SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        SDL_setenv("SDL_VIDEODRIVER", "", 1);
}

} // namespace
