#pragma once
// The content check: loads the shipped content the way the game does (the question bank with
// its generated scenes, the best-times record, every template and scene file, every timeline)
// and lists every breach of the rules the game and the quiz rely on, each with its file and
// its place. The rules:
//   - the bank: the limits the draw relies on (entries, counts, right answers, a scene with
//     an answer director per option), the quiz length, each position's entry with enough
//     questions, option lists that fit the answer buttons, numbering, unique texts, an option
//     that means the same in every question, every play valid and asked of the category's
//     position, and the rules of bank_rules.hpp (explanations, text lengths, the fielder a
//     text names, right answers spread over the options, no situation twice);
//   - the plays: outcomes that contradict their situation (outs beyond three, a force out
//     where no force is on, a run scoring on an inning-ending force);
//   - the scenes (each question's, and the one drawn from its play when it names a hand-made
//     one): every timeline ends (no holding or looping director, a finite duration), its
//     tracks and events reach objects and operations that are there;
//   - assets: every sprite, sound, template and timeline a file names exists.
#include <string>
#include <vector>

namespace contentcheck {

struct Breach {
    std::string file;    ///< the content file (relative to the content folder where it lies there)
    std::string place;   ///< where in it ("FirstBase question 3", "object 'Play/Ball'")
    std::string message; ///< what is wrong
    std::string text() const;
};

struct Options {
    /// The content folder (templates, sprites, sounds).
    std::string contentDir;
    /// The bank and the best-times record: paths under contentDir or absolute.
    std::string bankFile = "data/questions.json";
    std::string statsFile = "data/player_stats.json";
    /// Also check every template, scene and timeline file under contentDir.
    bool checkContentFiles = true;
};

/// Figures of a run, for the summary line.
struct Summary {
    int questions = 0;
    int scenes = 0;
    int files = 0;
};

/// Every breach of the content options name, in file order. The engine's and game's types
/// must be registered (Games::RegisterGameTypes). Changes the engine's data path.
std::vector<Breach> Check(const Options& options, Summary* summary = nullptr);

} // namespace contentcheck
