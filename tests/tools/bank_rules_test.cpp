// The bank rules that read what is written: a small sound bank passes, and each breach of a
// rule, made in a copy of it, is reported at its place.
#include "tools/contentcheck/bank_rules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/plays/play.hpp"
#include "game/quiz/questions_data.hpp"

namespace {

using Games::Pennantia::QuizCategoryType;
namespace Plays = Games::Pennantia::Plays;
using Games::Pennantia::Data::QuestionCategoryData;
using Games::Pennantia::Data::QuestionData;
using Games::Pennantia::Data::QuestionsData;
using Plays::PlayOutcome;
using Plays::PlayRunner;

// The place in this list is the option number that correctAnswerIndex holds. The breach cases
// below quote options 0 and 3 word for word, so a change of wording here has to be made there too.
const std::vector<std::string> kOptions = {"Throw to first", "Feed 2B at second", "Step on second",
                                           "Tag the runner"};

/// A shortstop's question: runner on first, `outs` out, a grounder to `spot` (named `place`).
QuestionData Question(int number, int answer, int outs, Plays::Spot spot,
                      const std::string& place) {
    QuestionData q;
    q.questionIndex = number;
    // "you, the shortstop" is one of the phrases FieldersNamedAsYou looks for, and it has to agree
    // with the player set on the play below. Otherwise the sound bank itself would be reported.
    q.questionText = "Runner on first, " + std::to_string(outs) +
                     " out. A grounder is hit to you, the shortstop, at " + place +
                     ". What do you do?";
    q.correctAnswerIndex = answer;
    // Two sentences, the last ending in '.', is the most the explanation rule lets through.
    q.explanation = "The runner from first is forced. Take the out you are sure of.";
    Plays::Play& p = q.play;
    p.player = Plays::Fielder::Shortstop;
    // Outs and the spot of the hit are the only parts of the situation that differ from one
    // question to the next, so each pair of them may be used once.
    p.outs = outs;
    PlayRunner runner;
    runner.base = Plays::Base::First;
    runner.runsTo = Plays::Base::Second;
    p.runners = {runner};
    p.batter.runsTo = Plays::Base::First;
    p.hit.kind = Plays::HitKind::GroundBall;
    p.hit.location = spot;
    p.hit.fielder = Plays::Fielder::Shortstop;
    // Outcome i belongs to option i. All four carry the same action, base and fielder, so
    // AnswerKey gives the same text whichever is correct, and two questions with one situation
    // also count as having the same answer.
    for (int i = 0; i < static_cast<int>(kOptions.size()); ++i) {
        PlayOutcome o;
        o.action = Plays::Action::Throw;
        o.base = Plays::Base::First;
        o.fielder = Plays::Fielder::FirstBaseman;
        o.correct = i == answer;
        o.outsMade = 1;
        p.outcomes.push_back(o);
    }
    return q;
}

/// Eight questions over four options, each option right twice (a quarter each), no situation
/// twice: every rule holds.
QuestionsData SoundBank() {
    QuestionsData bank;
    QuestionCategoryData entry;
    entry.categoryType = QuizCategoryType::ShortStop;
    entry.options = kOptions;
    const Plays::Spot spots[] = {Plays::Spot::ShortstopArea, Plays::Spot::HoleThirdShort,
                                 Plays::Spot::SecondBase, Plays::Spot::ShortstopGrass};
    const char* places[] = {"ShortstopArea", "HoleThirdShort", "SecondBase", "ShortstopGrass"};
    // i / 2 gives the answers 0,0,1,1,2,2,3,3 and i % 2 alternates none and one out. The question
    // at position 5 therefore has answer 2, one out and the third spot, and no pair of spot and
    // outs comes twice.
    for (int i = 0; i < 8; ++i)
        entry.questions.push_back(Question(i + 1, i / 2, i % 2, spots[i / 2], places[i / 2]));
    bank.categoriesQuestionData.push_back(entry);
    return bank;
}

// Returns a reference, so a case changes the bank itself. at() throws on a position outside the
// eight questions.
QuestionData& At(QuestionsData& b, std::size_t position) {
    return b.categoriesQuestionData.at(0).questions.at(position);
}

std::string Listed(const std::vector<contentcheck::BankProblem>& problems) {
    std::string s;
    for (const auto& p : problems)
        s += p.place + ": " + p.message + "\n";
    return s;
}

// The breach cases start from this same bank, so this shows that what they find comes from their
// own change.
TEST(BankRules, ASoundBankHasNoProblem) {
    const auto problems = contentcheck::CheckBankRules(SoundBank());
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// A case passes when the expected problem is among those found. One change may break several rules
// at once, and the others are left unchecked.
TEST(BankRules, EachBreachIsReportedAtItsPlace) {
    struct Case {
        const char* name;
        std::function<void(QuestionsData&)> breakIt;
        const char* place;
        const char* message;
    };
    // Question numbers start at 1 and positions at 0, so At(b, 2) is reported as question 3
    // (position 2). Problems of a whole category have the category's name alone as their place.
    const Case cases[] = {
        {"three sentences of explanation",
         [](QuestionsData& b) { At(b, 2).explanation = "Step on it. It is close. Go on."; },
         "ShortStop question 3 (position 2)", "more than two sentences"},
        {"an explanation that does not end in a full stop",
         [](QuestionsData& b) { At(b, 0).explanation = "Why not?"; },
         "ShortStop question 1 (position 0)", "does not end in '.'"},
        {"no explanation", [](QuestionsData& b) { At(b, 1).explanation.clear(); },
         "ShortStop question 2 (position 1)", "does not end in '.'"},
        {"a text too long to read once",
         [](QuestionsData& b) { At(b, 4).questionText += std::string(300, 'x'); },
         "ShortStop question 5 (position 4)", "a player reads at most 320"},
        {"a text that never says who you are",
         [](QuestionsData& b) {
             // "to short" is not one of the names looked for, so no fielder is found at all.
             At(b, 5).questionText = "Runner on first. A grounder to short. What do you do?";
         },
         "ShortStop question 6 (position 5)", "never says which fielder"},
        {"a text that makes you another fielder",
         [](QuestionsData& b) {
             // The comma after "baseman" is needed for "as the" to name the reader. The play still
             // belongs to the shortstop, so the two disagree.
             At(b, 6).questionText = "Runner on first, one out. As the second baseman, what "
                                     "do you do on a grounder to short?";
         },
         "ShortStop question 7 (position 6)",
         "makes you the SecondBaseman, but the play is asked of the Shortstop"},
        {"an option right only once",
         [](QuestionsData& b) {
             // Question 8 was one of two with answer 3. Moving it to 0 leaves option 3 with one
             // question and gives option 0 three, so option 0 is reported as well.
             At(b, 7).correctAnswerIndex = 0;
             // The outcome flags move along with the index, so the question still agrees with its
             // play.
             At(b, 7).play.outcomes[3].correct = false;
             At(b, 7).play.outcomes[0].correct = true;
         },
         "ShortStop", "option 3 'Tag the runner' is right in 1 of 8 questions"},
        {"an option right in more than a quarter",
         [](QuestionsData& b) {
             // Option 0 goes from two questions to three, one past what a bank of eight allows.
             At(b, 7).correctAnswerIndex = 0;
             // The change takes one from option 2 and gives it to option 1. The rule counts
             // correctAnswerIndex alone, so the outcome flags can stay as they are.
             At(b, 5).correctAnswerIndex = 1;
         },
         "ShortStop",
         "option 0 'Throw to first' is right in 3 of 8 questions, more than a quarter"},
        {"the same situation twice", [](QuestionsData& b) { At(b, 3).play = At(b, 1).play; },
         "ShortStop question 4 (position 3)", "same situation and answer as ShortStop question 2"},
        {"the same situation seen by another fielder, in another category",
         [](QuestionsData& b) {
             // This has to be a copy: push_back below may move the categories, which would leave a
             // reference dangling.
             QuestionCategoryData other = b.categoriesQuestionData[0];
             other.categoryType = QuizCategoryType::SecondBase;
             other.questions.resize(1);
             // SituationKey blanks the player, so the repeat is found although another fielder is
             // asked.
             other.questions[0].play.player = Plays::Fielder::SecondBaseman;
             // The text follows the new player, so the fielder rule has nothing to report here.
             other.questions[0].questionText = "Runner on first. As the second baseman, what "
                                               "do you do?";
             b.categoriesQuestionData.push_back(other);
         },
         "SecondBase question 1 (position 0)", "same situation and answer as ShortStop question 1"},
    };
    for (const auto& c : cases) {
        // A fresh bank for each case keeps one breach from showing up in the next.
        QuestionsData bank = SoundBank();
        c.breakIt(bank);
        const auto problems = contentcheck::CheckBankRules(bank);
        bool found = false;
        // Place and message must both be found in the same problem, so the right words at the
        // wrong place do not pass.
        for (const auto& p : problems)
            found = found || (p.place.find(c.place) != std::string::npos &&
                              p.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.name << ": not reported; got\n" << Listed(problems);
    }
}

// The expected names stand in the order the text gives them, and a text that names nobody gives an
// empty list.
TEST(BankRules, TheFielderATextNamesIsReadFromItsUsualPhrases) {
    struct Case {
        const char* text;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"As the shortstop, what do you do?", {"Shortstop"}},
        {"A grounder comes to you, the first baseman, on the grass.", {"FirstBaseman"}},
        {"You are the third baseman and the ball is bunted.", {"ThirdBaseman"}},
        // "as the catcher throws" names the catcher's act, not you.
        {"You, the second baseman, cover second as the catcher throws.", {"SecondBaseman"}},
        {"Runner on first. What do you do?", {}},
        {"As the center fielder, you back up; you, the shortstop, cut.",
         {"CenterFielder", "Shortstop"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contentcheck::FieldersNamedAsYou(c.text), c.named) << c.text;
}

} // namespace
