/*
 * Turns the text of a script into a flat list of steps, or into one error message and no steps.
 * parseScript strips the comment from each line, splits the rest into words and passes them to
 * readLine with a base step that already holds the line number and text. readLine picks the branch
 * by the first word, checks the arguments and appends the finished steps. What depends on the
 * running game, such as whether an option exists, is left to whoever plays the steps.
 */
#include "app/autoplay/autoplay_script.hpp"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "engine/core/enum_info.hpp"
#include "engine/core/file_io.hpp"
#include "game/quiz/quiz_category_type.hpp"
#include "game/ui/view_names.hpp"

namespace app::autoplay {
namespace {

// Splits at any white space, including the carriage return that Windows line ends leave behind; a
// blank line gives no words.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool wholeNumber(const std::string& s, int& out) {
    // At most three digits, so the value is 0 to 999 and atoi cannot overflow. Signs are refused,
    // and "007" reads as 7.
    if (s.empty() || s.size() > 3)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    out = std::atoi(s.c_str());
    return true;
}

bool seconds(const std::string& s, double& out) {
    // strtod sets errno on a range error but does not clear it, so it is zeroed first. The end
    // pointer must reach the end of the text, which refuses "1.5s", and !(v >= 0) refuses NaN
    // along with negative numbers.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end == s.c_str() || *end != '\0' || !(v >= 0) || v > 86400)
        return false;
    out = v;
    return true;
}

bool onOff(const std::string& s, bool& out) {
    if (s == "on" || s == "off") {
        out = s == "on";
        return true;
    }
    return false;
}

// Reads one line's words into steps; returns what is wrong, or empty.
std::string readLine(const std::vector<std::string>& w, Step base, std::vector<Step>& out) {
    using K = Step::Kind;
    // Needs at least one word; parseScript skips blank lines before calling. base is a copy, so
    // each branch can fill it in freely before appending it.
    const std::string& verb = w[0];
    const auto wantArgs = [&](std::size_t n) { return w.size() == n + 1; };
    const auto noArgs = [&](K kind) -> std::string {
        if (!wantArgs(0))
            return "'" + verb + "' takes nothing after it";
        base.kind = kind;
        out.push_back(base);
        return {};
    };

    if (verb == "start") {
        if (!wantArgs(1) || !engine::enumTable<Games::Pennantia::QuizCategoryType>().valueOf(w[1]))
            return "expected 'start FirstBase|SecondBase|ThirdBase|ShortStop|Miscellaneous'";
        base.kind = K::Start;
        base.name = w[1];
        out.push_back(base);
        return {};
    }
    if (verb == "answer") {
        if (!wantArgs(1))
            return "expected 'answer right|wrong|N'";
        base.kind = K::Answer;
        if (w[1] == "right") {
            base.choice = Step::Choice::Right;
        } else if (w[1] == "wrong") {
            base.choice = Step::Choice::Wrong;
        } else if (wholeNumber(w[1], base.optionIndex)) {
            base.choice = Step::Choice::Index;
        } else {
            return "expected 'answer right|wrong|N' with N a whole number from 0";
        }
        out.push_back(base);
        return {};
    }
    if (verb == "answers") {
        if (!wantArgs(1))
            return "expected 'answers PATTERN' of R and W letters";
        // The whole pattern is checked before the first step is added. "RRW" then gives three
        // Answer steps that share one line number and text, so messages about any of them name the
        // same line.
        for (char c : w[1])
            if (c != 'R' && c != 'W')
                return "a pattern holds only R (right) and W (wrong)";
        for (char c : w[1]) {
            Step s = base;
            s.kind = K::Answer;
            s.choice = c == 'R' ? Step::Choice::Right : Step::Choice::Wrong;
            out.push_back(s);
        }
        return {};
    }
    if (verb == "quit") {
        base.kind = K::Quit;
        if (wantArgs(1) && w[1] == "yes")
            base.reply = Step::QuitReply::Yes;
        else if (wantArgs(1) && w[1] == "no")
            base.reply = Step::QuitReply::No;
        else if (wantArgs(1) && w[1] == "escape")
            base.reply = Step::QuitReply::Escape;
        else
            return "expected 'quit yes|no|escape'";
        out.push_back(base);
        return {};
    }
    if (verb == "music" || verb == "effects" || verb == "pause") {
        if (!wantArgs(1) || !onOff(w[1], base.on))
            return "expected '" + verb + " on|off'";
        base.kind = verb == "music" ? K::Music : verb == "effects" ? K::Effects : K::Pause;
        out.push_back(base);
        return {};
    }
    if (verb == "wait") {
        if (!wantArgs(1) || !seconds(w[1], base.seconds))
            return "expected 'wait SECONDS' (a number of game seconds, 0 or more)";
        base.kind = K::Wait;
        out.push_back(base);
        return {};
    }
    if (verb == "expect") {
        // The name None is in the enum and would pass the lookup, so it is refused separately.
        const auto screen =
            wantArgs(1) ? engine::enumTable<Games::UI::ScreenName>().valueOf(w[1]) : std::nullopt;
        if (!screen || *screen == static_cast<std::int64_t>(Games::UI::ScreenName::None))
            return "expected 'expect SCREEN' with a screen name (MainMenuScreen, QuizScreen, "
                   "QuizWonResultScreen, QuizLoseResultScreen, LeaderboardScreen, ...)";
        base.kind = K::Expect;
        base.name = w[1];
        out.push_back(base);
        return {};
    }
    if (verb == "replay")
        return noArgs(K::Replay);
    if (verb == "home")
        return noArgs(K::Home);
    if (verb == "leaderboard")
        return noArgs(K::Leaderboard);
    if (verb == "settings")
        return noArgs(K::Settings);
    return "unknown step '" + verb + "'";
}

} // namespace

Script parseScript(const std::string& text) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // file.
    for (int number = 1; std::getline(in, raw); ++number) {
        std::string line = raw.substr(0, raw.find('#'));
        const auto words = wordsOf(line);
        if (words.empty())
            continue;
        Step base;
        base.line = number;
        // The line holds at least one word here, so both searches find a character. "  answer
        // right  # easy" becomes "answer right".
        const auto first = line.find_first_not_of(" \t");
        const auto last = line.find_last_not_of(" \t\r");
        base.text = line.substr(first, last - first + 1);
        // The first bad line ends the parsing, and the steps read so far are dropped so that a
        // caller cannot play half a script.
        if (std::string wrong = readLine(words, base, script.steps); !wrong.empty()) {
            script.steps.clear();
            script.error = "line " + std::to_string(number) + ": " + base.text + ": " + wrong;
            return script;
        }
    }
    return script;
}

Script loadScript(const std::string& path) {
    try {
        return parseScript(engine::readWholeFile(path));
    } catch (const engine::FileError& e) {
        Script s;
        s.error = std::string("cannot read the script: ") + e.what();
        return s;
    }
}

std::string describe(const Step& step) {
    return "line " + std::to_string(step.line) + " (" + step.text + ")";
}

} // namespace app::autoplay
