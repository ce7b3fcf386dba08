// pennantia: the baseball quiz, in a window or headless. See app/program.hpp.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/program.hpp"

// Parses the command line, then exits with 2 and the usage text on stderr for a bad option, with 0
// after printing help or version text, or else with whatever status the program run returns.
int main(int argc, char** argv) {
    const app::ParsedOptions parsed =
        app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pennantia: %s\n%s", parsed.error.c_str(), app::usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(app::versionLine().c_str(), stdout);
        return 0;
    }
    return app::runProgram(parsed.options);
}
