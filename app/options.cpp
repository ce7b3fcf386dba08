/*
 * Reads the command line into an Options value and supplies the help and version texts.
 * parseOptions walks the arguments once, splits off a value written after an equals sign, and
 * stops at the first mistake with a message in error. Numbers go through parseNumber, which checks
 * form and range together, so the later casts to narrower types lose nothing.
 */
#include "app/options.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "engine/core/application.hpp"

namespace app {
namespace {
// A whole decimal number in [low, high], nothing else.
std::optional<long long> parseNumber(const std::string& text, long long low, long long high) {
    // The loop lets through digits and one leading minus, which refuses the blanks and plus sign
    // that strtoll would accept. Nineteen characters are enough for the largest long long.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] >= '0' && text[i] <= '9') && !(i == 0 && text[i] == '-'))
            return std::nullopt;
    // errno is zeroed because strtoll sets it on overflow without clearing it: 9999999999999999999
    // has 19 digits but is too large. A lone "-" converts nothing, so end stays on the minus and
    // the text is refused.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return std::nullopt;
    return value;
}
} // namespace

std::string versionLine() {
    return "pennantia " + engine::Application::version() + "\n";
}

std::string usage() {
    return "Usage: pennantia [options]\n"
           "Pennantia: a baseball quiz.\n"
           "\n"
           "Options:\n"
           "  --headless            play without a window (offscreen drawing, 0.02 s frames)\n"
           "  --frames N            run N frames, then exit (default: until quit)\n"
           "  --data-dir DIR        folder for the save file, settings and log\n"
           "                        (default: the per-user preference folder)\n"
           "  --content-dir DIR     play the content in DIR (default: the content/ found\n"
           "                        beside the program or above it)\n"
           "  --seed N              seed the random draw (0 to 4294967295)\n"
           "  --autoplay SCRIPT     play the steps of SCRIPT by tapping, print a line per\n"
           "                        finished quiz, exit 0 at its end (see README.md)\n"
           "  --screenshot-dir DIR  save a screenshot in DIR at every screen, popup and\n"
           "                        verdict (and the last frame at exit)\n"
           "  --size WxH            window or offscreen size in pixels (default 540x960,\n"
           "                        headless 1080x1920)\n"
           "  --version             print the version and exit\n"
           "  --help                show this text\n";
}

// When error is set, options holds what was read before the mistake. A flag given twice keeps its
// last value, and --help does not end the reading, so a bad option after it is still reported.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, so "--data-dir=a=b" gives the value "a=b". Arguments
        // that do not start with two dashes are left whole.
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Taking the value from the next argument moves i past it, so a branch must call this once
        // at most. The next argument is taken whatever it looks like: in "--frames --seed",
        // "--seed" is the value and fails as a number.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue)
                return inlineValue;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // Returns true when the flag stands alone; for "--headless=1" it sets the error and the
        // caller returns.
        const auto noValue = [&] {
            if (inlineValue)
                out.error = "option '" + flag + "' takes no value";
            return !inlineValue;
        };

        if (flag == "--help" || flag == "-h") {
            if (!noValue())
                return out;
            o.help = true;
        } else if (flag == "--version") {
            if (!noValue())
                return out;
            o.version = true;
        } else if (flag == "--headless") {
            if (!noValue())
                return out;
            o.headless = true;
        } else if (flag == "--frames") {
            const auto text = value();
            const auto n =
                text ? parseNumber(*text, 1, std::numeric_limits<int>::max()) : std::nullopt;
            if (!n) {
                out.error = "--frames needs a whole number of frames, 1 or more";
                return out;
            }
            o.frames = static_cast<int>(*n);
        } else if (flag == "--seed") {
            const auto text = value();
            const auto n = text ? parseNumber(*text, 0, std::numeric_limits<std::uint32_t>::max())
                                : std::nullopt;
            if (!n) {
                out.error = "--seed needs a whole number from 0 to 4294967295";
                return out;
            }
            o.seed = static_cast<std::uint32_t>(*n);
        } else if (flag == "--data-dir" || flag == "--screenshot-dir" || flag == "--content-dir") {
            const auto text = value();
            // An empty text can come from "--data-dir=" or from an empty argument, so it is
            // checked as well as a missing one.
            if (!text || text->empty()) {
                out.error = flag + " needs a folder";
                return out;
            }
            (flag == "--data-dir"         ? o.dataDir
             : flag == "--screenshot-dir" ? o.screenshotDir
                                          : o.contentDir) = *text;
        } else if (flag == "--size") {
            const auto text = value();
            // Splits at the first small x: "540x960" gives 540 and 960, while in "540x960x2" the
            // second part is "960x2" and is refused. Without an x both numbers stay empty, and
            // neither size is stored unless both are valid.
            const auto x = text ? text->find('x') : std::string::npos;
            const auto w =
                x != std::string::npos ? parseNumber(text->substr(0, x), 64, 8192) : std::nullopt;
            const auto h =
                x != std::string::npos ? parseNumber(text->substr(x + 1), 64, 8192) : std::nullopt;
            if (!w || !h) {
                out.error = "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192";
                return out;
            }
            o.width = static_cast<int>(*w);
            o.height = static_cast<int>(*h);
        } else if (flag == "--autoplay") {
            const auto text = value();
            if (!text || text->empty()) {
                out.error = "--autoplay needs a script file";
                return out;
            }
            o.autoplay = *text;
        } else {
            // Quotes the argument as it was typed, with any "=value" part that was split off from
            // flag.
            out.error = "unknown option '" + args[i] + "'";
            return out;
        }
    }
    return out;
}

} // namespace app
