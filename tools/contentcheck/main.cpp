// contentcheck: checks the game's content (see content_checker.hpp) and lists every breach,
// one a line, as "file: place: what is wrong". Exits 0 when there is none, 1 otherwise, 2 on
// a bad command line.
//
//   contentcheck [--content DIR] [--bank FILE] [--stats FILE] [--bank-only]
#include <cstdio>
#include <string>

#include "engine/core/log.hpp"
#include "game/register_game_types.hpp"
#include "tools/contentcheck/content_checker.hpp"

int main(int argc, char** argv) {
    contentcheck::Options options;
    options.contentDir = PENNANTIA_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--content" && hasValue)
            options.contentDir = argv[++i];
        else if (a == "--bank" && hasValue)
            options.bankFile = argv[++i];
        else if (a == "--stats" && hasValue)
            options.statsFile = argv[++i];
        else if (a == "--bank-only")
            options.checkContentFiles = false;
        else {
            std::fprintf(stderr, "usage: contentcheck [--content DIR] [--bank FILE] [--stats "
                                 "FILE] [--bank-only]\n");
            return 2;
        }
    }
    engine::Log::setEcho(false);
    Games::RegisterGameTypes();
    contentcheck::Summary summary;
    const auto breaches = contentcheck::Check(options, &summary);
    for (const auto& b : breaches)
        std::printf("%s\n", b.text().c_str());
    if (!breaches.empty()) {
        std::printf("contentcheck: %zu %s\n", breaches.size(),
                    breaches.size() == 1 ? "breach" : "breaches");
        return 1;
    }
    std::printf("contentcheck: no breach in %d questions, %d scenes and %d content files\n",
                summary.questions, summary.scenes, summary.files);
    return 0;
}
