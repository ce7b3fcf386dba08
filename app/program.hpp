#pragma once
// The desktop program around the game: its folders (the data-folder lock, the log file, the
// content found beside the program), then the one start-up (app/startup.hpp) and the desktop
// main loop, Host::run.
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

/// Runs the program; returns its exit code. Writes problems to stderr, and what --autoplay
/// prints to out.
int runProgram(const Options& options, std::ostream& out = std::cout);

} // namespace app
