// Preloaded into a program (LD_PRELOAD), ends it the moment its first frame is on screen, so
// that timing the whole process times its start up to the first presented frame and nothing
// after (bench/window_start/run.sh does so for the game and for minimal_window alike).
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_RenderPresent(void* renderer) {
    using Present = void (*)(void*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real)
        real(renderer);
    _exit(0);
}
