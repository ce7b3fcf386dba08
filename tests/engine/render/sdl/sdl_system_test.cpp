#include "engine/render/sdl/sdl_system.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {
using namespace engine;

TEST(BackgroundTask, DoesItsWorkBesideTheCallerAndReportsWhatItThrew) {
    // The work waits for the caller: it runs on a thread of its own, not inside the constructor.
    std::atomic<bool> go{false};
    std::atomic<bool> done{false};
    SDL_threadID worker = 0;
    BackgroundTask task(
        [&] {
            while (!go.load())
                SDL_Delay(1);
            worker = SDL_ThreadID();
            done = true;
        },
        "test work");
    EXPECT_FALSE(done.load());
    go = true;
    task.wait();
    EXPECT_TRUE(done.load());
    EXPECT_NE(worker, SDL_ThreadID());

    BackgroundTask failing([] { throw std::runtime_error("no such file"); }, "failing work");
    EXPECT_THROW(failing.wait(), std::runtime_error);
    EXPECT_NO_THROW(failing.wait()); // said once
}

} // namespace
