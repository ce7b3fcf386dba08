#pragma once
// The --autoplay script: what a scripted player does, one step a line.
//
//   start CATEGORY          on the main menu, tap the toggle of FirstBase|SecondBase|ThirdBase|
//                           ShortStop|Miscellaneous
//   answer right|wrong|N    when the answer buttons open, tap the right one, a wrong one, or
//                           option N (0-based)
//   answers PATTERN         one answer per letter: R right, W wrong (RRRRRRRRRW)
//   replay                  tap the replay button while the answer buttons are open
//   quit yes|no|escape      tap quit, then yes, no, or press Escape
//   home                    on a result screen or the leaderboard, tap home
//   leaderboard             on the main menu, tap the leaderboard button; prints the rows
//   settings                on the main menu, tap the settings button (opens or closes it)
//   music on|off            flip the music switch to that state (only if it differs)
//   effects on|off          the same for the effects switch
//   pause on|off            the same for "Pause after each answer" (while it is on, every held
//                           answer is tapped on, as a player does once they have read it)
//   wait SECONDS            let game time pass
//   expect SCREEN           fail unless SCREEN (a screen name) is the current screen
//
// '#' starts a comment; blank lines are skipped. Words are case-sensitive, as shown.
#include <string>
#include <vector>

namespace app::autoplay {

struct Step {
    enum class Kind {
        Start,
        Answer,
        Replay,
        Quit,
        Home,
        Leaderboard,
        Settings,
        Music,
        Effects,
        Pause,
        Wait,
        Expect
    };
    /// How an answer is chosen.
    enum class Choice { Right, Wrong, Index };
    /// What follows a tap on quit.
    enum class QuitReply { Yes, No, Escape };

    Kind kind = Kind::Wait;
    /// The script line it came from (1-based) and its text, for messages.
    int line = 0;
    std::string text;

    /// Start: the category's member name; Expect: the screen's member name.
    std::string name;
    Choice choice = Choice::Right;
    int optionIndex = 0;
    QuitReply reply = QuitReply::Yes;
    /// Music, Effects, Pause: the wanted state.
    bool on = true;
    /// Wait: game seconds.
    double seconds = 0;
};

struct Script {
    std::vector<Step> steps;
    /// Empty when every line was understood; otherwise "line N: <text>: <what is wrong>".
    std::string error;
};

/// Reads a script's text. An "answers" line becomes one Answer step per letter.
Script parseScript(const std::string& text);
/// Reads a script file; a file that cannot be read is an error naming it.
Script loadScript(const std::string& path);

/// "line 3 (answer right)": how messages name a step.
std::string describe(const Step& step);

} // namespace app::autoplay
