// The question bank: single-category and Miscellaneous draws, the option lookup, refused
// draws, and the limits check that runs when a bank file loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/data/json.hpp"
#include "game/quiz/questions_data.hpp"
#include "quiz_test_support.hpp"
#include "support/test_runtime.hpp"

using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::Data::QuestionCategoryData;
using Games::Pennantia::Data::QuestionData;
using Games::Pennantia::Data::QuestionsData;

namespace {

// Checks how a question bank draws quizzes, looks up options and refuses what it cannot serve. The
// first tests build banks in memory with MakeBank and use PositionsIn to turn the drawn pointers
// back into positions within an entry. The later ones load bank files, whose questions are read
// only when a draw or an explicit read takes them, so the order of loading, drawing and then
// counting log lines matters. The draws share one global random generator; tests that depend on
// its sequence seed it first. The last suite edits one value of a sound bank and checks that the
// fault ends in a log line, a left-out question or a refused category.
struct EntrySpec {
    QuizCategoryType type;
    int questions;
};

/// A bank of entries with three options each; question numbers are entry * 100 + position.
QuestionsData MakeBank(std::vector<EntrySpec> entries, int maxQuestions,
                       std::vector<std::int32_t> counts = {}) {
    QuestionsData bank;
    bank.maxQuestionsPerCategory = maxQuestions;
    // The counts run parallel to the entries and are used by the Miscellaneous draw. Left empty,
    // they still allow single-category draws, as the seeded test below relies on.
    bank.categoryQuestionsCount = std::move(counts);
    bank.MiscellaneousOptions = {"Misc 1", "Misc 2", "Misc 3"};
    for (std::size_t e = 0; e < entries.size(); ++e) {
        QuestionCategoryData entry;
        entry.categoryType = entries[e].type;
        // The text carries the entry number, as in "entry 1 option 2", so a list copied into a
        // question can be traced to the entry it came from.
        for (int o = 0; o < 3; ++o)
            entry.options.push_back("entry " + std::to_string(e) + " option " + std::to_string(o));
        for (int q = 0; q < entries[e].questions; ++q) {
            QuestionData data;
            // Position 3 of entry 2 gets number 203. Numbers stay unique as long as an entry holds
            // no more than 100 questions.
            data.questionIndex = static_cast<std::int32_t>(e * 100 + q);
            // This differs from the entry's own options, so a test can tell whether a draw has
            // overwritten a question's list.
            data.options = {"authored"};
            entry.questions.push_back(data);
        }
        bank.categoriesQuestionData.push_back(std::move(entry));
    }
    return bank;
}

/// The positions in entry `e` of the drawn questions, checking each points into that entry.
std::vector<int> PositionsIn(const QuestionsData& bank, std::size_t e,
                             const std::vector<QuestionData*>& drawn) {
    std::vector<int> out;
    // This is a reference to the bank's own list because the drawn pointers point into it. A copy
    // would have other addresses, and growing the list after a draw could leave those pointers
    // dangling.
    const auto& list = bank.categoriesQuestionData.at(e).questions;
    for (QuestionData* q : drawn) {
        EXPECT_GE(q, list.data());
        EXPECT_LT(q, list.data() + list.size()) << "not a record of entry " << e;
        // Subtracting the start of the list gives the index: a pointer to the third record yields
        // 2. The checks above are non-fatal, so a stray pointer is reported and the loop goes on.
        out.push_back(static_cast<int>(q - list.data()));
    }
    return out;
}

TEST(QuestionDraw, FollowsTheSharedGeneratorAndDrawsAgainOnARepeat) {
    QuestionsData bank = MakeBank({{QuizCategoryType::SecondBase, 18}}, 10);
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        // The expected draw: Random::range(0, 18), skipping positions already taken.
        engine::Random::seed(seed);
        std::vector<int> expected;
        // A repeated number is thrown away and another is taken, so rolls of 4, 9, 4, 2 give 4, 9,
        // 2. The bank must use up rolls in the same way, or its sequence drifts from this one at
        // the first repeat.
        while (expected.size() < 10) {
            const int r = engine::Random::range(0, 18);
            if (std::find(expected.begin(), expected.end(), r) == expected.end())
                expected.push_back(r);
        }
        // Seeding again rewinds the generator, so the bank sees the same rolls the loop above
        // consumed. The comparison that follows covers order as well as membership.
        engine::Random::seed(seed);
        const auto drawn = bank.GetRandomQuestionsFromCurrentCategory(QuizCategoryType::SecondBase);
        EXPECT_EQ(PositionsIn(bank, 0, drawn), expected) << "seed " << seed;
    }
}

TEST(QuestionDraw, NoQuestionTwiceAndEveryQuestionOnceWhenTheCategoryHoldsExactlyAQuiz) {
    // A fixed seed keeps the fifty rounds repeatable, so the checks on what turns up cannot pass
    // on one run and fail on the next.
    engine::Random::seed(99);
    struct Case {
        int held;
        // The pairs cover a category that holds exactly one quiz (10 of 10, 1 of 1) and one that
        // holds more than it needs (18 for 10, 5 for 3).
        int asked;
    } cases[] = {{10, 10}, {18, 10}, {1, 1}, {5, 3}};
    for (const Case& c : cases) {
        QuestionsData bank = MakeBank({{QuizCategoryType::FirstBase, c.held}}, c.asked);
        // Whole sequences are stored, not sets of members. With 10 of 10 the members are the same
        // in each round, and only the order can show that the draws differ.
        std::set<std::vector<int>> orders;
        std::set<int> seen;
        for (int round = 0; round < 50; ++round) {
            const auto positions = PositionsIn(
                bank, 0, bank.GetRandomQuestionsFromCurrentCategory(QuizCategoryType::FirstBase));
            ASSERT_EQ(positions.size(), static_cast<std::size_t>(c.asked));
            const std::set<int> distinct(positions.begin(), positions.end());
            EXPECT_EQ(distinct.size(), positions.size())
                << "a repeat in " << c.held << "/" << c.asked;
            if (c.held == c.asked) {
                EXPECT_EQ(distinct.size(), static_cast<std::size_t>(c.held)) << "all of them, once";
            }
            orders.insert(positions);
            seen.insert(positions.begin(), positions.end());
        }
        // With 18 held and 10 asked, a given question misses one round with chance 8/18, so
        // missing all fifty is practically impossible for an even draw.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.held)) << "every question comes up";
        // A single question has just one possible order, so the check for differing orders would
        // fail there without reason.
        if (c.held > 1) {
            EXPECT_GT(orders.size(), 1u) << "draws are independent";
        }
    }
}

TEST(QuestionDraw, TheFirstEntryOfATypeServesSingleQuizzesAndTheOptionLookup) {
    // Both entries have the same type. The counts 2 and 1 add up to the quiz length of 3, so the
    // Miscellaneous draw is allowed.
    QuestionsData bank =
        MakeBank({{QuizCategoryType::ThirdBase, 4}, {QuizCategoryType::ThirdBase, 4}}, 3, {2, 1});
    // The returned positions are not needed: PositionsIn itself reports a question from outside
    // entry 0. Twenty rounds make it unlikely that an occasional draw from entry 1 would go
    // unnoticed.
    for (int round = 0; round < 20; ++round)
        PositionsIn(bank, 0,
                    bank.GetRandomQuestionsFromCurrentCategory(QuizCategoryType::ThirdBase));
    EXPECT_EQ(bank.GetCurrentCategoryOptions(QuizCategoryType::ThirdBase),
              bank.categoriesQuestionData[0].options);
    // The Miscellaneous draw takes from both.
    const auto misc = bank.GetRandomQuestionsFromCategories();
    ASSERT_EQ(misc.size(), 3u);
    // The drawn list follows entry order and counts: two from entry 0, then one from entry 1. Two
    // entries of one type are therefore not merged here.
    PositionsIn(bank, 0, {misc[0], misc[1]});
    PositionsIn(bank, 1, {misc[2]});
}

TEST(QuestionDraw, OptionLookupsAreCopies) {
    QuestionsData bank = MakeBank({{QuizCategoryType::FirstBase, 3}}, 3, {3});
    // Miscellaneous has no entry in this bank; its options come from the bank-wide list instead of
    // a category lookup.
    auto misc = bank.GetCurrentCategoryOptions(QuizCategoryType::Miscellaneous);
    EXPECT_EQ(misc, bank.MiscellaneousOptions);
    misc.clear();
    EXPECT_EQ(bank.MiscellaneousOptions.size(), 3u);
    auto first = bank.GetCurrentCategoryOptions(QuizCategoryType::FirstBase);
    EXPECT_EQ(first, bank.categoriesQuestionData[0].options);
    first.clear();
    EXPECT_EQ(bank.categoriesQuestionData[0].options.size(), 3u);
}

TEST(QuestionDraw, MiscellaneousIsGroupedByEntryWithOptionCopiesOfItsOwn) {
    engine::Random::seed(5);
    // Five entries with a count of 2 each fill a quiz of 10. FirstBase appears twice, as entries 0
    // and 4, which shows that counts belong to entries and not to types.
    QuestionsData bank = MakeBank({{QuizCategoryType::FirstBase, 4},
                                   {QuizCategoryType::SecondBase, 4},
                                   {QuizCategoryType::ThirdBase, 4},
                                   {QuizCategoryType::ShortStop, 4},
                                   {QuizCategoryType::FirstBase, 4}},
                                  10, {2, 2, 2, 2, 2});
    const auto drawn = bank.GetRandomQuestionsFromCurrentCategory(QuizCategoryType::Miscellaneous);
    ASSERT_EQ(drawn.size(), 10u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const std::size_t entry = i / 2; // positions 0-1 from entry 0, 2-3 from entry 1, ...
        PositionsIn(bank, entry, {drawn[i]});
        // The draw replaces the "authored" list in the bank's own record with the options of the
        // entry it belongs to, so drawing Miscellaneous changes the bank.
        EXPECT_EQ(drawn[i]->options, bank.categoriesQuestionData[entry].options) << i;
    }
    EXPECT_NE(drawn[0], drawn[1]) << "no repeat within an entry";
    // The copies are lists of their own.
    drawn[0]->options.push_back("changed");
    // Index 3 lies in entry 1, since 3 / 2 is 1, so this and the change above test two different
    // entries. A shared list would show up as an entry with 4 or 0 options below.
    drawn[3]->options.clear();
    EXPECT_EQ(bank.categoriesQuestionData[0].options.size(), 3u);
    EXPECT_EQ(bank.categoriesQuestionData[1].options.size(), 3u);
    // Questions not drawn keep their authored options.
    int untouched = 0;
    for (const auto& q : bank.categoriesQuestionData[0].questions)
        untouched += q.options == std::vector<std::string>{"authored"};
    // Entry 0 holds 4 questions and gave up 2, so 2 must still have the list they were built with.
    EXPECT_EQ(untouched, 2);
}

TEST(QuestionDraw, CountsOfZeroOrLessTakeNothing) {
    // A negative count is not subtracted from the total. Plainly summed, 0 + 3 - 2 is 1, short of
    // the quiz length of 3, and the draw would be refused; instead the middle entry supplies all
    // three questions.
    QuestionsData bank = MakeBank({{QuizCategoryType::FirstBase, 3},
                                   {QuizCategoryType::SecondBase, 3},
                                   {QuizCategoryType::ThirdBase, 3}},
                                  3, {0, 3, -2});
    const auto drawn = bank.GetRandomQuestionsFromCategories();
    ASSERT_EQ(drawn.size(), 3u);
    PositionsIn(bank, 1, drawn);
}

// One bank that must not serve a draw. The entries, quiz length and counts are passed to MakeBank,
// then the asked category is drawn.
struct RefusedCase {
    const char* name;
    std::vector<EntrySpec> entries;
    int maxQuestions;
    std::vector<std::int32_t> counts;
    QuizCategoryType asked;
    // A fragment that must occur somewhere in the exception's text; the rest of the text may vary.
    const char* message;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedDraw : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDraw, ThrowsAClearErrorDrawingAndWritingNothing) {
    const RefusedCase& c = GetParam();
    QuestionsData bank = MakeBank(c.entries, c.maxQuestions, c.counts);
    engine::Random::seed(3);
    // This notes the first value that follows seed 3, and seeding again rewinds to just before it.
    // If the refused draw takes even one number, the comparison after it sees the second value
    // instead.
    const std::uint32_t firstDraw = engine::Random::next();
    engine::Random::seed(3);
    // Reaching FAIL means that no exception came. An exception of a type not derived from
    // std::runtime_error is not caught here, and GoogleTest reports it as a failure.
    try {
        bank.GetRandomQuestionsFromCurrentCategory(c.asked);
        FAIL() << "the draw was not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine::Random::next(), firstDraw) << "nothing was drawn";
    // The draw writes options into the questions it takes, so a refusal must come before the first
    // write. Otherwise a failed draw would leave the bank half changed.
    for (const auto& entry : bank.categoriesQuestionData)
        for (const auto& q : entry.questions)
            EXPECT_EQ(q.options, std::vector<std::string>{"authored"}) << "nothing was written";
}

// Each Miscellaneous case isolates one rule. A lone count of 10 already fills the quiz, so the
// refusal comes from the entry without a count. Counts 4 and 6 also reach 10, so it comes from the
// entry that holds only 3. Counts 4 and 5 fit their entries, but their sum of 9 is too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDraw,
    ::testing::Values(
        RefusedCase{"MissingCategory",
                    {{QuizCategoryType::FirstBase, 10}},
                    10,
                    {10},
                    QuizCategoryType::ShortStop,
                    "no category ShortStop"},
        RefusedCase{"TooFewQuestions",
                    {{QuizCategoryType::FirstBase, 9}},
                    10,
                    {9},
                    QuizCategoryType::FirstBase,
                    "category FirstBase (entry 0) holds 9 questions, fewer than the 10 of a quiz"},
        RefusedCase{"EmptyCategory",
                    {{QuizCategoryType::SecondBase, 0}},
                    10,
                    {0},
                    QuizCategoryType::SecondBase,
                    "holds 0 questions"},
        RefusedCase{"CountsShorterThanEntries",
                    {{QuizCategoryType::FirstBase, 10}, {QuizCategoryType::SecondBase, 10}},
                    10,
                    {10},
                    QuizCategoryType::Miscellaneous,
                    "category SecondBase (entry 1) has no count in categoryQuestionsCount"},
        RefusedCase{"CountBeyondItsEntry",
                    {{QuizCategoryType::FirstBase, 3}, {QuizCategoryType::SecondBase, 10}},
                    10,
                    {4, 6},
                    QuizCategoryType::Miscellaneous,
                    "holds 3 questions, fewer than its count 4"},
        RefusedCase{"CountsShortOfAQuiz",
                    {{QuizCategoryType::FirstBase, 10}, {QuizCategoryType::SecondBase, 10}},
                    10,
                    {4, 5},
                    QuizCategoryType::Miscellaneous,
                    "add up to 9, fewer than the 10 of a quiz"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The lookup reports a missing category by throwing, so a caller never receives an empty list that
// looks like a valid answer.
TEST(QuestionDraw, OptionLookupOfAMissingCategoryThrows) {
    QuestionsData bank = MakeBank({{QuizCategoryType::FirstBase, 3}}, 3, {3});
    EXPECT_THROW(bank.GetCurrentCategoryOptions(QuizCategoryType::ThirdBase), std::runtime_error);
}

TEST(QuestionRecords, FieldsAreListedInDeclarationOrder) {
    QuestionData q;
    q.questionIndex = 4;
    q.options = {"a"};
    const std::string json = engine::writeJson(q);
    // Holds where the previous key was found; each key must lie further on, so the loop checks the
    // order pair by pair.
    std::size_t at = 0;
    for (const char* key :
         {"questionIndex", "questionText", "correctAnswerIndex", "visualPlayerPrefab",
          "movementType", "options", "explanation", "play"}) {
        // The quotes and the colon are part of the search, so a key is not mistaken for the same
        // word inside a longer key or a text value.
        const std::size_t found = json.find(std::string("\"") + key + "\":");
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, at == 0 ? 0 : at) << key << " out of order in " << json;
        at = found;
    }
    // A default-built bank is enough here, because its keys are written even when the lists are
    // empty. It also shows the default quiz length of 10.
    QuestionsData bank;
    const std::string bankJson = engine::writeJson(bank);
    EXPECT_LT(bankJson.find("maxQuestionsPerCategory"), bankJson.find("categoriesQuestionData"));
    EXPECT_LT(bankJson.find("categoriesQuestionData"), bankJson.find("categoryQuestionsCount"));
    EXPECT_LT(bankJson.find("categoryQuestionsCount"), bankJson.find("MiscellaneousOptions"));
    EXPECT_EQ(bank.maxQuestionsPerCategory, 10);
}

// -- Loading and the limits

class BankFiles : public ::testing::Test {
protected:
    void SetUp() override { quiz_test::RegisterTypes(); }
    // Holds the log in which the tests count error lines. It is declared before the folder, so it
    // is constructed first and destroyed last.
    testing_support::TestRuntime rt;
    quiz_test::ContentFolder folder{quiz_test::TestDataDir()};
};

TEST_F(BankFiles, ASoundBankLoadsWithoutComplaint) {
    engine::AssetRef<QuestionsData> bank;
    bank.load("good_bank.json");
    // The questions wait in the file until a draw takes them.
    for (const auto& entry : bank->categoriesQuestionData)
        for (const auto& question : entry.questions)
            EXPECT_TRUE(question.unread && question.unread->length > 0);
    // Before it is read, the record holds only its default number 0. The same record shows 101
    // after the read below.
    EXPECT_EQ(bank->categoriesQuestionData[0].questions[1].questionIndex, 0);
    quiz_test::ReadEveryQuestion(*bank);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
    // CheckLimits returns the problems as a list, so an empty list means the bank met the limits
    // it checks.
    EXPECT_TRUE(bank->CheckLimits().empty());
    ASSERT_EQ(bank->categoriesQuestionData.size(), 4u);
    EXPECT_EQ(bank->categoriesQuestionData[1].categoryType, QuizCategoryType::SecondBase);
    const QuestionData& q = bank->categoriesQuestionData[0].questions[1];
    EXPECT_EQ(q.questionIndex, 101);
    EXPECT_EQ(q.correctAnswerIndex, 2);
    EXPECT_EQ(q.explanation, "Because.");
    EXPECT_EQ(q.play.player, Games::Pennantia::Plays::Fielder::FirstBaseman);
    // This one is fatal because the next check dereferences the template.
    ASSERT_TRUE(q.visualPlayerPrefab);
    // Addresses are compared, not contents: questions in entries 0 and 3 must refer to the very
    // same template object.
    EXPECT_EQ(&q.visualPlayerPrefab.get(),
              &bank->categoriesQuestionData[3].questions[0].visualPlayerPrefab.get())
        << "one shared template";
}

TEST_F(BankFiles, EveryBreachOfABadBankIsLoggedWithItsPlace) {
    engine::AssetRef<QuestionsData> bank;
    bank.load("bad_bank.json");
    // What a draw reads is checked then: a draw of every category, then the rest.
    for (auto type :
         {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase, QuizCategoryType::ThirdBase,
          QuizCategoryType::ShortStop, QuizCategoryType::Miscellaneous})
        EXPECT_THROW(bank->GetRandomQuestionsFromCurrentCategory(type), std::runtime_error);
    quiz_test::ReadEveryQuestion(*bank);
    // These are fragments, searched for within error lines once the draws and the full read have
    // run. Some concern the bank as a whole, some a question's scene and some its own fields. At
    // least one match is asked for, not exactly one.
    const char* expected[] = {
        "there is no entry for category ShortStop: its quiz cannot start",
        "category FirstBase (entry 0) holds 2 questions, fewer than the 4 of a quiz",
        "category FirstBase (entry 0) holds 2 questions, fewer than its Miscellaneous count 3",
        "category ThirdBase (entry 2) has no count in categoryQuestionsCount",
        "the counts of categoryQuestionsCount add up to 3, fewer than the 4",
        "category SecondBase (entry 1), question 200 (position 0): correctAnswerIndex 5 is not a "
        "position among the 3 options shown",
        "question 202 (position 2): scene template 'templates/no_player.json': its root 'Bare' has "
        "no QuestionVisualPlayer",
        "question 203 (position 3): scene template 'templates/short_play.json': the introduction "
        "director holds or loops",
        "question 203 (position 3): its scene 'templates/short_play.json' has 2 answer scenes for "
        "3 options",
        // A question's own problems, found as the bank is read, name it and the field.
        "bad_bank.json: ThirdBase question 300 (position 0): play.player: 'Goalkeeper' is not a "
        "Fielder",
        "bad_bank.json: SecondBase question 201 (position 1): play.outcomes: 0 outcomes for 3 "
        "options",
    };
    for (const char* fragment : expected)
        EXPECT_GE(rt.log.count(engine::LogLevel::Error, fragment), 1) << fragment << "\n"
                                                                      << rt.log.text();
    EXPECT_TRUE(rt.log.contains("Goalkeeper"));
    EXPECT_TRUE(rt.log.contains("bad_bank.json: ")) << "each line names the file";
    EXPECT_FALSE(rt.log.contains("its scene cannot be made")) << "the bank loads as data";
    // Each question's own problems from its reading stay with it and mark it broken.
    for (const auto& entry : bank->categoriesQuestionData)
        for (const auto& q : entry.questions)
            EXPECT_EQ(q.broken(), !q.problems.empty());
    // Question 300 is broken by its unknown fielder name. The FirstBase question is sound,
    // although its category is refused for holding too few.
    EXPECT_TRUE(bank->categoriesQuestionData[2].questions[0].broken());
    EXPECT_FALSE(bank->categoriesQuestionData[0].questions[0].broken());
    // The same list is there to ask for again.
    for (const std::string& problem : bank->CheckLimits())
        EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "bad_bank.json: " + problem), 1) << problem;
    // Each question failing its checks is left out of the draw, named by category and number;
    // then every category that cannot fill a quiz is refused, saying why.
    for (const char* question : {"SecondBase (entry 1), question 200 (position 0)",
                                 "SecondBase (entry 1), question 201 (position 1)",
                                 "SecondBase (entry 1), question 202 (position 2)",
                                 "SecondBase (entry 1), question 203 (position 3)",
                                 "ThirdBase (entry 2), question 300 (position 0)"})
        EXPECT_EQ(
            rt.log.count(engine::LogLevel::Error, std::string(question) + ": left out of the draw"),
            1)
            << question << "\n"
            << rt.log.text();
    // The total matches the five questions named above, so no other question was left out. The two
    // FirstBase questions stay fit; two are simply fewer than the quiz length of 4.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "left out of the draw"), 5);
    for (const char* category :
         {"FirstBase", "SecondBase", "ThirdBase", "ShortStop", "Miscellaneous"})
        EXPECT_EQ(rt.log.count(engine::LogLevel::Error,
                               std::string("category ") + category + " is refused: "),
                  1)
            << category;
    // The refusal lasts: asking again throws again, even though the questions have been read by
    // now.
    EXPECT_THROW(bank->GetRandomQuestionsFromCurrentCategory(QuizCategoryType::ThirdBase),
                 std::runtime_error);
    // Question 201 names no template, and its play has no outcomes to draw a scene from: its
    // play is refused when it is read (above), and it gets no scene, being left out.
    QuestionData& q201 = bank->categoriesQuestionData[1].questions[1];
    EXPECT_FALSE(bank->GenerateQuestionScene(q201));
    EXPECT_FALSE(q201.visualPlayerPrefab);
    // The count is still 1 after the attempt to make a scene, so that attempt did not log the
    // omission a second time.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "question 201 (position 1): left out"), 1)
        << rt.log.text();
}

} // namespace

namespace {

// Broken banks through the real load and draws: the shipped test bank with one fault each.
// Bank errors never reach play: the faulty question is left out of the draw that reads it, a
// category that then cannot fill a quiz is refused with the reason, and a bank-wide value out
// of range refuses the bank at load, naming the field.
struct BrokenBankCase {
    // Also becomes the last part of the test's name, so it must be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    const char* anchor; // the first `from` after it becomes `to`
    const char* from;
    const char* to;
    // Fragments that must each occur in at least one error line.
    std::vector<const char*> logged;
    // The complete list of categories expected to be refused. One that is missing here must still
    // be able to draw, so a fault that spreads further than expected fails the test.
    std::vector<QuizCategoryType> refused;
    // Must occur in the refusal text of each category in the refused list; it stays empty when
    // that list is empty.
    const char* reason;
    int leftOutQuestion; // never drawn; -1: none
};
void PrintTo(const BrokenBankCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenBank : public ::testing::TestWithParam<BrokenBankCase> {
protected:
    void SetUp() override { quiz_test::RegisterTypes(); }
    testing_support::TestRuntime rt;
    quiz_test::ContentFolder folder{quiz_test::TestDataDir()};
};

TEST_P(BrokenBank, NeverReachesPlay) {
    const BrokenBankCase& c = GetParam();
    std::string text = engine::readWholeFile(quiz_test::TestDataDir() + "/good_bank.json");
    // The anchor picks the right occurrence, since a fragment such as a bare 3 could match much
    // earlier. If the anchor is missing, the search starts at npos and also returns npos, so the
    // check below catches either miss.
    const std::size_t at = text.find(c.from, text.find(c.anchor));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    // Declared before the bank, so it is destroyed after it. The bank reads questions from this
    // file as draws take them, and the file must still be there then.
    testing_support::TempFolder temp;
    const std::string path = temp.path() + "/bank.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the bank is loaded.
    std::ofstream(path) << text;

    const auto bank = Games::Pennantia::Data::LoadQuestionsData(path);
    // Each category's first draw reads what it takes (a quiz here is all three of a category):
    // what it finds unfit is left out, and a category left too short is refused from then on.
    for (auto type :
         {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase, QuizCategoryType::ThirdBase,
          QuizCategoryType::ShortStop, QuizCategoryType::Miscellaneous}) {
        // A refusal is expected for some cases and is judged further down. This pass is there to
        // make the bank read its questions; other exception types still escape and fail the test.
        try {
            bank->GetRandomQuestionsFromCurrentCategory(type);
        } catch (const std::runtime_error&) {
        }
    }
    for (const char* line : c.logged)
        EXPECT_GE(rt.log.count(engine::LogLevel::Error, line), 1) << line << "\n" << rt.log.text();
    for (auto type :
         {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase, QuizCategoryType::ThirdBase,
          QuizCategoryType::ShortStop, QuizCategoryType::Miscellaneous}) {
        // The expected list and the bank's own answer must agree in both directions: an empty text
        // for a category that can be drawn, a reason for one that cannot.
        const bool refused = std::find(c.refused.begin(), c.refused.end(), type) != c.refused.end();
        const std::string why = bank->CategoryRefusal(type);
        EXPECT_EQ(why.empty(), !refused) << Games::Pennantia::QuizCategoryName(type) << ": " << why;
        if (refused) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            // The stated reason and the draw must agree, so a category with a refusal text also
            // has to throw.
            EXPECT_THROW(bank->GetRandomQuestionsFromCurrentCategory(type), std::runtime_error);
            continue;
        }
        // Questions are picked at random, so a single draw could miss a faulty one by chance.
        // Twenty draws make it likely that a question wrongly kept would turn up.
        for (int draw = 0; draw < 20; ++draw) {
            const auto drawn = bank->GetRandomQuestionsFromCurrentCategory(type);
            // A Miscellaneous draw takes every entry's count, a quiz or more.
            EXPECT_GE(drawn.size(), static_cast<std::size_t>(bank->maxQuestionsPerCategory));
            // A single-category quiz has exactly the configured length, while the Miscellaneous
            // size follows from the counts and may be larger.
            if (type != QuizCategoryType::Miscellaneous) {
                EXPECT_EQ(drawn.size(), static_cast<std::size_t>(bank->maxQuestionsPerCategory));
            }
            for (const QuestionData* q : drawn)
                EXPECT_NE(q->questionIndex, c.leftOutQuestion) << "a question left out is drawn";
        }
    }
}

// The effect depends on what remains. FirstBase can spare question 100, so nothing is refused, but
// SecondBase falls from 3 fit questions to 2, below a quiz of 3. Miscellaneous survives that, yet
// not a ShortStop with none left: nine added options make 12, too many for the answer scenes of
// all its questions. A bad quiz length belongs to no single category and refuses all five.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenBank,
    ::testing::Values(
        BrokenBankCase{"RightAnswerPastTheOptions",
                       "\"questionIndex\": 100",
                       "\"correctAnswerIndex\": 1",
                       "\"correctAnswerIndex\": 99",
                       {"question 100 (position 0): correctAnswerIndex 99 is not a position",
                        "question 100 (position 0): left out of the draw"},
                       {},
                       "",
                       100},
        BrokenBankCase{"NegativeRightAnswer",
                       "\"questionIndex\": 200",
                       "\"correctAnswerIndex\": 2",
                       "\"correctAnswerIndex\": -1",
                       {"question 200 (position 0): correctAnswerIndex -1 is not a position",
                        "category SecondBase is refused: category SecondBase (entry 1) holds 3 "
                        "questions, 2 of them fit to draw, fewer than the 3 of a quiz"},
                       {QuizCategoryType::SecondBase},
                       "2 of them fit to draw",
                       200},
        BrokenBankCase{"RightAnswerOfTheWrongType",
                       "\"questionIndex\": 301",
                       "\"correctAnswerIndex\": 1",
                       "\"correctAnswerIndex\": \"one\"",
                       {"correctAnswerIndex",
                        "question 301 (position 1): its correctAnswerIndex "
                        "could not be read",
                        "question 301 (position 1): left out of the draw"},
                       {QuizCategoryType::ThirdBase},
                       "2 of them fit to draw",
                       301},
        BrokenBankCase{"MoreOptionsThanAnswerScenes",
                       "\"categoryType\": \"ShortStop\"",
                       "\"ShortStop C\"",
                       "\"ShortStop C\", \"D\", \"E\", \"F\", \"G\", \"H\", \"I\", \"J\", \"K\", "
                       "\"L\"",
                       {"question 400 (position 0): its scene 'templates/test_play.json' has",
                        "for 12 options", "question 402 (position 2): left out of the draw"},
                       {QuizCategoryType::ShortStop, QuizCategoryType::Miscellaneous},
                       "0 of them fit to draw",
                       400},
        BrokenBankCase{"NoQuestionsInAQuiz",
                       "\"maxQuestionsPerCategory\"",
                       "3",
                       "0",
                       {"the question bank is refused: maxQuestionsPerCategory is 0"},
                       {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase,
                        QuizCategoryType::ThirdBase, QuizCategoryType::ShortStop,
                        QuizCategoryType::Miscellaneous},
                       "maxQuestionsPerCategory is 0: a quiz needs at least one question",
                       -1},
        BrokenBankCase{"ANegativeQuizLength",
                       "\"maxQuestionsPerCategory\"",
                       "3",
                       "-3",
                       {"the question bank is refused: maxQuestionsPerCategory is -3"},
                       {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase,
                        QuizCategoryType::ThirdBase, QuizCategoryType::ShortStop,
                        QuizCategoryType::Miscellaneous},
                       "maxQuestionsPerCategory is -3",
                       -1},
        BrokenBankCase{"AQuizLengthOfTheWrongType",
                       "\"maxQuestionsPerCategory\"",
                       "3",
                       "\"three\"",
                       {"the question bank is refused: maxQuestionsPerCategory is not a whole "
                        "number"},
                       {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase,
                        QuizCategoryType::ThirdBase, QuizCategoryType::ShortStop,
                        QuizCategoryType::Miscellaneous},
                       "maxQuestionsPerCategory is not a whole number",
                       -1}),
    [](const ::testing::TestParamInfo<BrokenBankCase>& info) {
        // Builds the readable test name from the case, in place of GoogleTest's default numbering.
        return std::string(info.param.name);
    });

} // namespace
