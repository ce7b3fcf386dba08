#pragma once
// The program around the game: folders, log, settings, the random seed, the engine host (a
// window or offscreen), the build list and first scene, the frame loop, and what happens at
// quit.
//
//   window    SDL window back-end, real clock; frames paced to at most about 60 a second
//   headless  offscreen back-end (1080 x 1920), manual clock stepped 0.02 s a frame; the draw
//             list is built every frame but drawn only for screenshots
// At quit (the window closed, Escape-to-quit from the game, SIGINT/SIGTERM, or --frames
// reached): every component's onApplicationQuit, the settings written, and with
// --screenshot-dir the last frame saved there as last_frame.png.
#include <iostream>

#include "app/options.hpp"

namespace app {

/// The build list: the boot scene opens first and loads the game scene (build index 1).
inline constexpr const char* kBootScene = "scenes/boot.json";
inline constexpr const char* kGameScene = "scenes/game.json";

/// Runs the program; returns its exit code. Writes problems to stderr, and what --autoplay
/// prints to out.
int runProgram(const Options& options, std::ostream& out = std::cout);

} // namespace app
