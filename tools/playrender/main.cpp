// playrender: contact sheets of the question scenes, to review plays by eye (see
// contact_sheet.hpp): one PNG per question, a strip of frames for the introduction and for
// each answer scene, labelled with the option.
//
//   playrender --samples DIR          the hand-made plays of sample_plays.hpp
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "game/plays/scene_emitter.hpp"
#include "game/register_game_types.hpp"
#include "tools/playrender/contact_sheet.hpp"
#include "tools/playrender/sample_plays.hpp"

namespace {

using namespace Games::Pennantia::Plays;

int usage() {
    std::fprintf(stderr, "usage: playrender --samples DIR\n");
    return 2;
}

int DrawSamples(const std::string& dir) {
    std::filesystem::create_directories(dir);
    ContactSheet sheet;
    int failed = 0;
    for (const Samples::SamplePlay& s : Samples::All()) {
        auto scene = SceneEmitter::Emit(s.play, s.simulated, "plays/samples/" + s.name);
        std::vector<std::string> labels{"Introduction: " + s.question};
        for (std::size_t i = 0; i < s.options.size(); ++i)
            labels.push_back(std::to_string(i + 1) + ". " + s.options[i]);
        if (!sheet.Write(s.name, *scene, s.simulated, labels, dir + "/" + s.name + ".png"))
            ++failed;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    Games::RegisterGameTypes();
    if (args.size() == 2 && args[0] == "--samples")
        return DrawSamples(args[1]);
    return usage();
}
