// Checks the authored question bank (content/data/questions.json) and the best-times record
// (content/data/player_stats.json) as they are shipped: read through the engine's JSON reader
// into records shaped like the bank, then held to the rules the quiz relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/json.hpp"
#include "game/quiz/play_description.hpp"
#include "game/quiz/quiz_category_type.hpp"

namespace {

using Games::Pennantia::Data::PlayDescription;

using BankCategory = Games::Pennantia::QuizCategoryType;

// The defaults are values the checks reject, so a field missing from the file shows up as a
// failure: numbering starts at 1, not 0, and a right answer of -1 is below the first option.
struct BankQuestion {
    std::int32_t questionIndex = 0;
    std::string questionText;
    std::int32_t correctAnswerIndex = -1;
    std::string visualPlayerPrefab;
    std::string movementType;
    std::vector<std::string> options;
    std::string explanation;
    PlayDescription play;

    // The names passed here are the JSON keys, so they have to match the spelling in
    // questions.json.
    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "questionIndex", questionIndex);
        engine::field(v, "questionText", questionText);
        engine::field(v, "correctAnswerIndex", correctAnswerIndex);
        engine::field(v, "visualPlayerPrefab", visualPlayerPrefab);
        engine::field(v, "movementType", movementType);
        engine::field(v, "options", options);
        engine::field(v, "explanation", explanation);
        engine::field(v, "play", play);
    }
};

struct BankCategoryEntry {
    // An entry without a type keeps this default, which the position test refuses, so a forgotten
    // categoryType can't pass unnoticed.
    BankCategory categoryType = BankCategory::Miscellaneous;
    std::vector<std::string> options;
    std::vector<BankQuestion> questions;

    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "categoryType", categoryType);
        engine::field(v, "options", options);
        engine::field(v, "questions", questions);
    }
};

struct Bank {
    std::int32_t maxQuestionsPerCategory = 0;
    std::vector<BankCategoryEntry> categoriesQuestionData;
    // Runs parallel to categoriesQuestionData: the count at index i is how many questions a
    // Miscellaneous quiz takes from the category at index i.
    std::vector<std::int32_t> categoryQuestionsCount;
    std::vector<std::string> MiscellaneousOptions;

    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "maxQuestionsPerCategory", maxQuestionsPerCategory);
        engine::field(v, "categoriesQuestionData", categoriesQuestionData);
        engine::field(v, "categoryQuestionsCount", categoryQuestionsCount);
        engine::field(v, "MiscellaneousOptions", MiscellaneousOptions);
    }
};

struct StatsEntry {
    BankCategory categoryType = BankCategory::Miscellaneous;
    std::string categoryName;
    // Differs from the 0 that the shipped file must hold, so an entry that leaves the time out
    // fails the test instead of passing by default.
    float bestTiming = -1;

    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "categoryType", categoryType);
        engine::field(v, "categoryName", categoryName);
        engine::field(v, "bestTiming", bestTiming);
    }
};

struct Stats {
    std::vector<StatsEntry> categoryStats;
    void visitFields(engine::FieldVisitor& v) { engine::field(v, "categoryStats", categoryStats); }
};

constexpr std::size_t kMinQuestions = 20;
constexpr std::size_t kMinOptions = 4;
constexpr std::size_t kMaxOptions = 8;
// Compared with std::string::size, which counts bytes: a letter outside ASCII takes two or more of
// the 24 in UTF-8.
constexpr std::size_t kMaxOptionLength = 24;
// With 20 questions, one option may be right in 12 of them (0.6 * 20); a thirteenth fails.
constexpr double kMaxShareOfOneAnswer = 0.6;

/// A content file read leniently, as the game reads it, with the problems the reader logged.
template <class R> struct Loaded {
    R record;
    // One line per problem, empty when the file was read without any, so a test can compare it
    // with "" and print the whole list on failure.
    std::string problems;
};

// Turns both kinds of trouble, an exception and logged lines, into text. The caller gets a record
// either way; after an exception it may be partly filled or still at its defaults.
template <class R> Loaded<R> Load(const std::string& name) {
    Loaded<R> loaded;
    // Has to exist before the read starts, since it is the source of the logged lines collected
    // below.
    engine::Log::Capture capture;
    engine::Log::setEcho(false);
    try {
        engine::readJsonFile(std::string(PENNANTIA_CONTENT_DIR) + "/data/" + name, loaded.record);
    } catch (const std::exception& e) {
        loaded.problems += std::string(e.what()) + "\n";
    }
    // Reached after a failed read too, because the handler above swallows the exception; otherwise
    // echo would stay off for the tests that follow.
    engine::Log::setEcho(true);
    // Whatever is not plain information counts as a problem, so a warning about the content fails
    // ReadsWithoutProblems just as an error does.
    for (const auto& line : capture.lines())
        if (line.level != engine::LogLevel::Info)
            loaded.problems += line.text + "\n";
    return loaded;
}

// The file is read on the first call and the result shared by the bank tests, which get it as
// const and must copy what they want to change. If the read fails, loops over an empty category
// list check nothing; ReadsWithoutProblems is the test that tells why.
const Loaded<Bank>& TheBank() {
    static const Loaded<Bank> bank = Load<Bank>("questions.json");
    return bank;
}

std::string Name(BankCategory c) {
    return std::string(engine::enumTable<BankCategory>().nameOf(static_cast<std::int64_t>(c)));
}

/// Where a question is, for failure messages.
std::string Where(const BankCategoryEntry& category, const BankQuestion& q) {
    return Name(category.categoryType) + " question " + std::to_string(q.questionIndex);
}

// The names are the ones the play descriptions use, which differ from the enum's: ShortStop
// becomes "Shortstop". Miscellaneous has no fielder and gives an empty string. Without a default
// label, a compiler can warn when a new category is not handled.
const char* PlayerOf(BankCategory c) {
    switch (c) {
    case BankCategory::FirstBase:
        return "FirstBaseman";
    case BankCategory::SecondBase:
        return "SecondBaseman";
    case BankCategory::ThirdBase:
        return "ThirdBaseman";
    case BankCategory::ShortStop:
        return "Shortstop";
    case BankCategory::Miscellaneous:
        break;
    }
    return "";
}

// Uses non-fatal checks throughout, so one run reports all the faults of a list instead of
// stopping at the first.
void CheckOptionList(const std::vector<std::string>& options, const std::string& where) {
    EXPECT_GE(options.size(), kMinOptions) << where;
    EXPECT_LE(options.size(), kMaxOptions) << where;
    std::set<std::string> seen;
    for (const auto& option : options) {
        EXPECT_FALSE(option.empty()) << where << ": an empty option";
        EXPECT_LE(option.size(), kMaxOptionLength) << where << ": '" << option << "' is too long";
        // insert reports false in second when the text is already in the set, which is how a
        // repeated option is found.
        EXPECT_TRUE(seen.insert(option).second) << where << ": '" << option << "' twice";
    }
}

TEST(QuestionBankContent, ReadsWithoutProblems) {
    const auto& bank = TheBank();
    EXPECT_EQ(bank.problems, "");
    EXPECT_EQ(bank.record.maxQuestionsPerCategory, 10);
}

TEST(QuestionBankContent, HoldsEachPositionOnceWithEnoughQuestions) {
    const Bank& bank = TheBank().record;
    std::map<BankCategory, int> entries;
    for (const auto& category : bank.categoriesQuestionData) {
        // operator[] starts a new key at 0, so this counts the entries of each type.
        ++entries[category.categoryType];
        EXPECT_NE(category.categoryType, BankCategory::Miscellaneous)
            << "Miscellaneous draws from the other entries and holds no questions of its own";
        EXPECT_GE(category.questions.size(), kMinQuestions) << Name(category.categoryType);
        // The quiz length is clamped at 0 before the cast, because a negative number would become
        // a huge unsigned one. With a length of 10 the minimum of 20 is the stricter rule; this
        // check takes over once the length is raised above 20.
        EXPECT_GE(category.questions.size(),
                  static_cast<std::size_t>(std::max(bank.maxQuestionsPerCategory, 0)))
            << Name(category.categoryType);
    }
    // A position with no entry is created here with 0 and one listed twice holds 2, so both fail
    // against 1.
    for (auto c : {BankCategory::FirstBase, BankCategory::SecondBase, BankCategory::ThirdBase,
                   BankCategory::ShortStop})
        EXPECT_EQ(entries[c], 1) << Name(c);
}

TEST(QuestionBankContent, OptionsFitTheAnswerButtons) {
    const Bank& bank = TheBank().record;
    for (const auto& category : bank.categoriesQuestionData)
        CheckOptionList(category.options, Name(category.categoryType));
    // These options sit at the top level of the bank because Miscellaneous has no entry there, so
    // the loop above does not reach them.
    CheckOptionList(bank.MiscellaneousOptions, "MiscellaneousOptions");
}

TEST(QuestionBankContent, QuestionsAreNumberedAndAnswerable) {
    for (const auto& category : TheBank().record.categoriesQuestionData) {
        // Made signed to compare with correctAnswerIndex, which may be negative.
        const int optionCount = static_cast<int>(category.options.size());
        for (std::size_t i = 0; i < category.questions.size(); ++i) {
            const auto& q = category.questions[i];
            const std::string where = Where(category, q);
            // Question numbers count from 1 in file order: the question at position 0 must be
            // number 1. Removing or moving one means renumbering those after it.
            EXPECT_EQ(q.questionIndex, static_cast<std::int32_t>(i + 1))
                << Name(category.categoryType) << " question at position " << i;
            EXPECT_FALSE(q.questionText.empty()) << where;
            EXPECT_GE(q.correctAnswerIndex, 0) << where;
            // The index points into the category's option list: with four options, 0 to 3 are
            // accepted and 4 is refused.
            EXPECT_LT(q.correctAnswerIndex, optionCount) << where;
            EXPECT_FALSE(q.visualPlayerPrefab.empty()) << where;
            // The Miscellaneous draw fills a question's own options from its category.
            EXPECT_TRUE(q.options.empty() || q.options == category.options) << where;
        }
    }
}

// The scan takes any '.', '!' or '?' before the last character as the end of a sentence, so an
// abbreviation or a decimal such as "1.5" in an explanation fails as well.
TEST(QuestionBankContent, ExplanationsAreOneSentence) {
    for (const auto& category : TheBank().record.categoriesQuestionData)
        for (const auto& q : category.questions) {
            const std::string& e = q.explanation;
            // Fatal, unlike the checks around it, because calling back() on an empty string is
            // undefined.
            ASSERT_FALSE(e.empty()) << Where(category, q);
            EXPECT_EQ(e.back(), '.') << Where(category, q) << ": " << e;
            // No sentence ends before the last character.
            for (std::size_t i = 0; i + 1 < e.size(); ++i)
                if (e[i] == '.' || e[i] == '!' || e[i] == '?')
                    ADD_FAILURE() << Where(category, q) << ": more than one sentence: " << e;
        }
}

TEST(QuestionBankContent, QuestionTextsAreUnique) {
    // Miscellaneous quizzes mix the categories, so texts must differ across the whole bank.
    std::map<std::string, std::string> seen;
    for (const auto& category : TheBank().record.categoriesQuestionData)
        for (const auto& q : category.questions) {
            // emplace leaves an existing entry alone, so on a repeat the iterator points to the
            // question that had the text first and the message can name both places. Texts are
            // compared exactly, including case and spaces.
            auto [it, fresh] = seen.emplace(q.questionText, Where(category, q));
            EXPECT_TRUE(fresh) << Where(category, q) << " repeats " << it->second;
        }
}

TEST(QuestionBankContent, NoSituationIsAskedTwice) {
    // A Miscellaneous quiz mixes the categories, so the same play must not come back seen by
    // another fielder: runners, outs, batter, batted ball, infield and game facts together.
    std::map<std::string, std::string> seen;
    for (const auto& category : TheBank().record.categoriesQuestionData)
        for (const auto& q : category.questions) {
            // A copy, because the bank is shared by the other tests and two fields are about to be
            // cleared.
            PlayDescription situation = q.play;
            // The fielder asked and the outcomes of the options belong to the question, not to the
            // situation. With them cleared, the same play put to first base and to third base
            // gives the same JSON text and is caught as a repeat.
            situation.player.clear();
            situation.outcomes.clear();
            auto [it, fresh] = seen.emplace(engine::writeJson(situation), Where(category, q));
            EXPECT_TRUE(fresh) << Where(category, q) << " repeats the situation of " << it->second;
        }
}

TEST(QuestionBankContent, EveryPlayIsValidForItsQuestion) {
    for (const auto& category : TheBank().record.categoriesQuestionData)
        for (const auto& q : category.questions) {
            // Validate needs the option count and the right answer because neither is stored in
            // the play. It returns a list of messages, and each becomes a failure of its own, so a
            // bad play shows all its problems at once.
            const auto problems =
                q.play.Validate(static_cast<int>(category.options.size()), q.correctAnswerIndex);
            for (const auto& p : problems)
                ADD_FAILURE() << Where(category, q) << ": " << p;
            // For an entry of type Miscellaneous this would compare with an empty name; such
            // entries are already refused by the position test.
            EXPECT_EQ(q.play.player, PlayerOf(category.categoryType))
                << Where(category, q) << " is asked of another fielder";
        }
}

TEST(QuestionBankContent, AnOptionMeansTheSameInEveryQuestion) {
    // An option's button text is shared by the category, so its action and base must be too.
    for (const auto& category : TheBank().record.categoriesQuestionData) {
        // front() on an empty vector is undefined, so an empty category is skipped here; its size
        // is judged by another test.
        if (category.questions.empty())
            continue;
        // The first question sets the meaning of each option for its category, and the others are
        // held to it. If the first one is wrong, the failures point at the rest.
        const auto& first = category.questions.front();
        // The inner loop stops at the shorter of the two outcome lists, so neither is read past
        // its end.
        for (const auto& q : category.questions)
            for (std::size_t i = 0; i < q.play.outcomes.size() && i < first.play.outcomes.size();
                 ++i) {
                const auto& a = first.play.outcomes[i];
                const auto& b = q.play.outcomes[i];
                EXPECT_EQ(b.action, a.action) << Where(category, q) << " option " << i;
                // A tag may name where it happens and a relay names where it goes; both depend
                // on the play. Every other action's base is the option's own.
                if (b.action != "Relay" && b.action != "Tag") {
                    EXPECT_EQ(b.base, a.base) << Where(category, q) << " option " << i;
                }
            }
    }
}

TEST(QuestionBankContent, RightAnswersAreSpreadOverTheOptions) {
    for (const auto& category : TheBank().record.categoriesQuestionData) {
        // Holds the options that are right at least once. An option that is never right has no
        // key, so the map's size is the number of different right answers.
        std::map<int, std::size_t> rightCount;
        for (const auto& q : category.questions)
            ++rightCount[q.correctAnswerIndex];
        const std::size_t total = category.questions.size();
        for (const auto& [option, count] : rightCount)
            EXPECT_LE(static_cast<double>(count), kMaxShareOfOneAnswer * static_cast<double>(total))
                << Name(category.categoryType) << ": option " << option << " is right in " << count
                << " of " << total;
        // The share limit alone would accept two options splitting the answers 10 to 10, so at
        // least three different options must be right somewhere.
        EXPECT_GE(rightCount.size(), 3u) << Name(category.categoryType);
    }
}

TEST(QuestionBankContent, MiscellaneousCountsMixEveryCategory) {
    const Bank& bank = TheBank().record;
    // Fatal, because the loop below uses one index for both lists and would read past the shorter
    // one.
    ASSERT_EQ(bank.categoryQuestionsCount.size(), bank.categoriesQuestionData.size());
    int sum = 0;
    for (std::size_t i = 0; i < bank.categoryQuestionsCount.size(); ++i) {
        const int count = bank.categoryQuestionsCount[i];
        const auto& category = bank.categoriesQuestionData[i];
        EXPECT_GE(count, 1) << Name(category.categoryType) << " is left out of Miscellaneous";
        EXPECT_LE(count, static_cast<int>(category.questions.size()))
            << Name(category.categoryType);
        sum += count;
    }
    // The mixed draw has to fill a whole quiz: counts of 2, 2, 2 and 2 give 8, too few for a quiz
    // of 10, while 3, 3, 2 and 2 are just enough.
    EXPECT_GE(sum, bank.maxQuestionsPerCategory);
}

TEST(BestTimesContent, ListsEveryCategoryInOrderWithNoTime) {
    const auto stats = Load<Stats>("player_stats.json");
    EXPECT_EQ(stats.problems, "");
    struct Expected {
        BankCategory type;
        const char* name;
    };
    // The save file stores times by position in this list, so its order never changes.
    const Expected expected[] = {{BankCategory::FirstBase, "First Base"},
                                 {BankCategory::SecondBase, "Second Base"},
                                 {BankCategory::ThirdBase, "Third Base"},
                                 {BankCategory::ShortStop, "Short Stop"},
                                 {BankCategory::Miscellaneous, "Miscellaneous"}};
    // Fatal, so the loop does not index past the end of a list that is too short.
    ASSERT_EQ(stats.record.categoryStats.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& entry = stats.record.categoryStats[i];
        EXPECT_EQ(entry.categoryType, expected[i].type) << "entry " << i;
        EXPECT_EQ(entry.categoryName, expected[i].name) << "entry " << i;
        // Zero is exact in a float, so plain equality is enough here.
        EXPECT_EQ(entry.bestTiming, 0.0f) << "entry " << i;
    }
}

} // namespace
