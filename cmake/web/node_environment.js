// Test programs under node see node's environment (emscripten gives a program a made-up one),
// so ctest's SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy reach SDL as they do natively.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    for (var name in process.env)
        ENV[name] = process.env[name];
});
