/*
 * Checks a question bank against the rules that need its wording and its plays read, and returns
 * each breach as a place and a message. CheckBankRules goes through the categories in order: each
 * question is checked for its explanation, the length of its text, the fielder it speaks to and a
 * situation already seen, and then the category for how often each option is right. Situations are
 * compared as JSON text and remembered across categories, so a repeat is found wherever it stands.
 * Nothing stops at the first breach, and the bank is only read.
 */
#include "tools/contentcheck/bank_rules.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "engine/data/json.hpp"
#include "game/plays/play.hpp"
#include "game/quiz/questions_data.hpp"

namespace contentcheck {

using Games::Pennantia::QuizCategoryName;
using Games::Pennantia::Data::QuestionCategoryData;
using Games::Pennantia::Data::QuestionData;
using Games::Pennantia::Data::QuestionsData;
using Games::Pennantia::Plays::Play;

namespace {

// Gives both the number written in the bank and the position counted from 0, since nothing here
// makes the two agree: "ShortStop question 3 (position 2)".
std::string Where(const QuestionCategoryData& entry, const QuestionData& q, std::size_t position) {
    return QuizCategoryName(entry.categoryType) + " question " + std::to_string(q.questionIndex) +
           " (position " + std::to_string(position) + ")";
}

// tolower is undefined for negative values, which a plain char may hold, so each byte is passed as
// unsigned char. The length does not change.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// Sentences end in '.', '!' or '?'; the explanation's last one in '.'.
void CheckExplanation(std::vector<BankProblem>& out, const std::string& where,
                      const std::string& ex) {
    // The test for empty comes first because back() on an empty string is undefined.
    if (ex.empty() || ex.back() != '.') {
        out.push_back({where, "the explanation does not end in '.'"});
        // A bad ending is the only thing reported for this explanation; its sentences are not
        // counted.
        return;
    }
    // Every mark counts, so "Step on it. It is close. Go on." gives three and is reported, and an
    // ellipsis of three dots counts as three.
    const auto sentences = std::count_if(ex.begin(), ex.end(),
                                         [](char c) { return c == '.' || c == '!' || c == '?'; });
    if (sentences > 2)
        out.push_back({where, "the explanation is more than two sentences: " + ex});
}

/// The facts of a play's situation as one comparable text: runners, outs, batter, batted
/// ball, infield and game, whoever the question is asked of.
std::string SituationKey(const Play& p) {
    // Works on a copy, so blanking fields leaves the bank as it was.
    Play situation = p;
    situation.player = Games::Pennantia::Plays::Fielder::None;
    // The outcomes go too, so two questions offering different options in one situation still get
    // the same key.
    situation.outcomes.clear();
    return engine::writeJson(situation);
}

// Describes the first correct outcome by action, base, fielder and runner. Its outs and runs are
// left out, so they do not make two answers differ.
std::string AnswerKey(const Play& p) {
    using Games::Pennantia::Plays::NameOf;
    for (const auto& o : p.outcomes)
        if (o.correct)
            return std::string(NameOf(o.action)) + ":" + std::string(NameOf(o.base)) + ":" +
                   std::string(NameOf(o.fielder)) + ":" + std::string(NameOf(o.runner));
    return "";
}

void CheckRightAnswers(std::vector<BankProblem>& out, const QuestionCategoryData& entry) {
    const std::string name = QuizCategoryName(entry.categoryType);
    const std::size_t total = entry.questions.size();
    // An empty category has no shares to measure; without this, each of its options would be
    // reported as right in 0 of 0.
    if (total == 0)
        return;
    std::map<std::int32_t, std::size_t> right;
    for (const auto& q : entry.questions)
        ++right[q.correctAnswerIndex];
    // The cast rounds down: a quarter of 10 questions is 2.5, so an option may be right in 2.
    const auto most = static_cast<std::size_t>(kMaxShareRight * static_cast<double>(total));
    for (std::size_t i = 0; i < entry.options.size(); ++i) {
        // Looking up an option that is never right adds it with a count of 0, so it is reported as
        // well. An answer index outside the options is counted in the map but not looked at here.
        const std::size_t count = right[static_cast<std::int32_t>(i)];
        const std::string option = "option " + std::to_string(i) + " '" + entry.options[i] + "'";
        const std::string share =
            " is right in " + std::to_string(count) + " of " + std::to_string(total) + " questions";
        // The minimum is tested first, so an option gives one problem at most. With a minimum of
        // two and a share of a quarter, a category needs eight questions to pass: with four, the
        // most is 1, so a count of 2 is too many and 1 too few.
        if (count < kMinTimesRight)
            out.push_back({name, option + share + "; every option is the answer of at least " +
                                     std::to_string(kMinTimesRight)});
        else if (count > most)
            out.push_back(
                {name, option + share + ", more than a quarter (" + std::to_string(most) + ")"});
    }
}

} // namespace

// Looks for each lead joined to each fielder's name and returns the fielders in the order the text
// names them, each once.
std::vector<std::string> FieldersNamedAsYou(const std::string& questionText) {
    struct Name {
        const char* words;
        const char* fielder;
    };
    // The words are in lower case because the text is lowered before the search. The second column
    // must match what NameOf gives, as CheckBankRules compares the two.
    static const Name names[] = {{"pitcher", "Pitcher"},
                                 {"catcher", "Catcher"},
                                 {"first baseman", "FirstBaseman"},
                                 {"second baseman", "SecondBaseman"},
                                 {"third baseman", "ThirdBaseman"},
                                 {"shortstop", "Shortstop"},
                                 {"left fielder", "LeftFielder"},
                                 {"center fielder", "CenterFielder"},
                                 {"right fielder", "RightFielder"}};
    // "As the catcher throws" is no name: the lead "as the" names you only when the fielder
    // is followed by a comma ("As the shortstop, what do you do?").
    struct Lead {
        const char* before;
        const char* after;
    };
    static const Lead leads[] = {{"as the ", ","}, {"you, the ", ""}, {"you are the ", ""}};
    const std::string text = Lower(questionText);
    // The position comes first in the pair, so sorting puts the names in the order of the text and
    // not in that of the tables.
    std::vector<std::pair<std::size_t, std::string>> found;
    for (const Lead& lead : leads)
        for (const Name& name : names) {
            // The first lead makes "as the shortstop,", comma included; the second makes "you, the
            // shortstop" and accepts whatever follows.
            const std::string phrase = std::string(lead.before) + name.words + lead.after;
            for (auto at = text.find(phrase); at != std::string::npos;
                 at = text.find(phrase, at + 1))
                found.emplace_back(at, name.fielder);
        }
    std::sort(found.begin(), found.end());
    std::vector<std::string> fielders;
    // Keeps the first mention of a fielder, so a text that names the shortstop twice gives one
    // entry.
    for (const auto& [at, fielder] : found)
        if (std::find(fielders.begin(), fielders.end(), fielder) == fielders.end())
            fielders.push_back(fielder);
    return fielders;
}

std::vector<BankProblem> CheckBankRules(const QuestionsData& bank) {
    std::vector<BankProblem> out;
    // Remembers where a situation was first seen. The play is a pointer into the bank, which must
    // stay unchanged while the check runs.
    struct Seen {
        std::string where;
        const Play* play;
    };
    // Lives outside the loop over categories, so a situation repeated in another category is found
    // too.
    std::map<std::string, Seen> situations;
    for (const auto& entry : bank.categoriesQuestionData) {
        for (std::size_t p = 0; p < entry.questions.size(); ++p) {
            const QuestionData& q = entry.questions[p];
            const std::string where = Where(entry, q, p);
            CheckExplanation(out, where, q.explanation);
            // The limit itself is allowed. size() counts bytes, so a letter outside ASCII in UTF-8
            // counts more than once.
            if (q.questionText.size() > kMaxQuestionTextLength)
                out.push_back({where, "the text is " + std::to_string(q.questionText.size()) +
                                          " characters; a player reads at most " +
                                          std::to_string(kMaxQuestionTextLength)});
            const auto named = FieldersNamedAsYou(q.questionText);
            if (named.empty())
                out.push_back({where, "the text never says which fielder \"you\" are (\"As the "
                                      "shortstop, ...\", \"you, the first baseman\")"});
            // Each name that differs from the play's player is a problem of its own, so a text
            // naming the right fielder and another is still reported.
            for (const auto& fielder : named)
                if (fielder != Games::Pennantia::Plays::NameOf(q.play.player))
                    out.push_back(
                        {where, "the text makes you the " + fielder +
                                    ", but the play is asked of the " +
                                    std::string(Games::Pennantia::Plays::NameOf(q.play.player))});
            // A Miscellaneous quiz mixes the positions, so no situation may come back, not
            // even seen by another fielder.
            auto [s, unseen] = situations.emplace(SituationKey(q.play), Seen{where, &q.play});
            // emplace leaves an existing entry alone, so a third question with the same situation
            // is also reported against the first.
            if (!unseen)
                out.push_back(
                    {where,
                     std::string("has the same situation") +
                         (AnswerKey(q.play) == AnswerKey(*s->second.play) ? " and answer" : "") +
                         " as " + s->second.where +
                         ": a Miscellaneous quiz could show it "
                         "twice"});
        }
        // Runs after the category's questions, so its problems follow theirs in the list.
        CheckRightAnswers(out, entry);
    }
    return out;
}

} // namespace contentcheck
