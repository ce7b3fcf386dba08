#pragma once
// The bank's rules that read only what is written in it: explanations of one or two sentences,
// question texts short enough to read once on a phone and naming the fielder the play is
// asked of, every option the right answer of a fair share of its category's questions, and
// no situation twice in the whole bank (a Miscellaneous quiz mixes the positions).
#include <string>
#include <vector>

namespace Games::Pennantia::Data {
struct QuestionsData;
}

namespace contentcheck {

/// One breach of a bank rule: where in the bank ("ShortStop question 4 (position 3)",
/// "FirstBase options") and what is wrong.
struct BankProblem {
    std::string place;
    std::string message;
};

/// The longest question text a player is asked to read.
constexpr std::size_t kMaxQuestionTextLength = 320;
/// Every option is the right answer of at least this many questions of its category ...
constexpr std::size_t kMinTimesRight = 2;
/// ... and of no more than this share of them.
constexpr double kMaxShareRight = 0.25;

/// Every breach of the rules above, in bank order.
std::vector<BankProblem> CheckBankRules(const Games::Pennantia::Data::QuestionsData& bank);

/// The fielders a question text names as "you" ("As the shortstop, what do you do?", "you,
/// the first baseman", "you are the third baseman"), as play words (`Shortstop`, `FirstBaseman`),
/// in the order they first appear.
std::vector<std::string> FieldersNamedAsYou(const std::string& questionText);

} // namespace contentcheck
