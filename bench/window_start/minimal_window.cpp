// The yardstick for the game's start-up: the least an SDL program does to show a frame. It
// opens a window of the game's size with the same renderer the game's window back-end asks for,
// clears it, presents one frame and exits. bench/window_start/run.sh times it against the game.
#include <SDL2/SDL.h>
#include <cstdio>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Pennantia", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    // The renderer the game's window back-end picks: SDL_FRAMEBUFFER_ACCELERATION=0 (as under
    // Xvfb) asks for SDL's software renderer, which SDL_CreateRenderer does not do by itself
    // (asked for an accelerated one, it takes OpenGL, on the CPU there); otherwise accelerated.
    const char* acceleration = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    const bool software = acceleration && (SDL_strcmp(acceleration, "0") == 0 ||
                                           SDL_strcasecmp(acceleration, "false") == 0);
    SDL_Renderer* renderer = nullptr;
    if (!software)
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 13, 56, 28, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_PumpEvents();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
