#pragma once
// Reading a play and holding it to the rules of its structure.
//
// The words themselves are checked by the reader (play.hpp): an unknown key, a word outside its
// list or a value of the wrong type never becomes a Play. What is checked here is what the
// typed values cannot say on their own: the outs and the runners fit a half-inning, each runner
// heads for a base ahead of him, the batted ball is taken where its kind can be taken, every
// option has an outcome with the targets its action takes, and exactly one is right. Whether
// the outcomes are true to baseball (the outs and runs an option makes) is for the simulation.
#include <string>
#include <vector>

#include "game/plays/play.hpp"

namespace Games::Pennantia::Plays {

/// One problem of a play: the field it is in, from the top of the play ("runners[1].runsTo",
/// "outcomes[2].base", "outcomes" for the list as a whole), and what is wrong there.
struct PlayProblem {
    std::string field;
    std::string message;
    bool operator==(const PlayProblem&) const = default;
};

/// Every breach of the play's structure, in field order; empty for a sound play. Judged
/// against a category of optionCount options whose right answer is correctAnswerIndex.
std::vector<PlayProblem> CheckPlay(const Play& play, int optionCount, int correctAnswerIndex);
/// The same, leaving out the problems of the fields in `refused`: fields the reader has already
/// refused, which hold their defaults and should not be called missing as well.
std::vector<PlayProblem> CheckPlay(const Play& play, int optionCount, int correctAnswerIndex,
                                   const std::vector<std::string>& refused);

/// A play read from the JSON of a question's "play" record.
struct PlayReading {
    Play play;
    /// The reader's problems (unknown keys, words, types) first, then CheckPlay's.
    std::vector<PlayProblem> problems;
    bool ok() const { return problems.empty(); }
};

/// Reads a play from JSON text, strictly, and checks it against a category of optionCount
/// options whose right answer is correctAnswerIndex. Text that is not JSON, or not an object,
/// is one problem at the field "" (the play is then the default one).
PlayReading ReadPlay(const std::string& json, int optionCount, int correctAnswerIndex);
/// The same, judged against its own outcomes: one option each, the right answer the first
/// outcome marked right (a play with none marked is reported so).
PlayReading ReadPlay(const std::string& json);

} // namespace Games::Pennantia::Plays
