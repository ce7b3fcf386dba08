// The outline of a bank file, and the bank loaded from it: each question found without being
// read, and read when drawn exactly as a reading of the whole file reads it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/file_io.hpp"
#include "engine/data/json.hpp"
#include "game/quiz/bank_outline.hpp"
#include "game/quiz/questions_data.hpp"
#include "quiz_test_support.hpp"
#include "support/test_runtime.hpp"

namespace {

using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::Data::BankOutline;
using Games::Pennantia::Data::OutlineBank;
using Games::Pennantia::Data::QuestionData;

// Reading from a string stream lets a test keep the very text that was outlined, so the spans that
// come back can be cut out of it and compared. An empty optional means the text could not be
// outlined.
std::optional<BankOutline> Outline(const std::string& text) {
    std::istringstream in(text);
    return OutlineBank(in);
}

// A span counts bytes from the start of the stream, blanks included. An offset past the end makes
// substr throw, while too great a length is clipped at the end of the text.
std::string Slice(const std::string& text, const Games::Pennantia::Data::QuestionSpan& span) {
    return text.substr(span.offset, span.length);
}

TEST(BankOutline, FindsEveryQuestionAndKeepsTheRest) {
    // Braces, brackets, quotes and backslashes inside a question's texts are text, not
    // structure; the keys the path follows may come in any order and among others.
    const std::string text = R"( {"maxQuestionsPerCategory": 10,
      "categoriesQuestionData": [
        {"options": ["A {", "B ]"], "questions": [
           {"questionText": "a \"{\" or a \\", "play": {"runners": [{"on": "First"}]}},
           {"questionText": "}]}]"}
         ], "categoryType": "FirstBase"},
        {"categoryType": "ShortStop", "questions": []},
        {"categoryType": "ThirdBase"}
      ],
      "MiscellaneousOptions": ["x"], "extra": {"questions": [1, 2]}} )";
    // The text opens with a blank, so a span counted from the first brace instead of the start of
    // the stream would be one byte off in each comparison below.
    const auto outline = Outline(text);
    ASSERT_TRUE(outline);
    // One list per entry, in file order. The third entry has no questions key but still gets an
    // empty list, so that list i belongs to entry i. The numbers under "extra" are not counted, as
    // that key lies outside categoriesQuestionData.
    ASSERT_EQ(outline->questions.size(), 3u);
    ASSERT_EQ(outline->questions[0].size(), 2u);
    // The slice is compared as raw text: it runs from the question's opening brace to its closing
    // one, with escapes as written and without the comma that follows.
    EXPECT_EQ(Slice(text, outline->questions[0][0]),
              R"({"questionText": "a \"{\" or a \\", "play": {"runners": [{"on": "First"}]}})");
    EXPECT_EQ(Slice(text, outline->questions[0][1]), R"({"questionText": "}]}]"})");
    EXPECT_TRUE(outline->questions[1].empty());
    EXPECT_TRUE(outline->questions[2].empty());
    // The skeleton is the rest, word for word, without the blanks.
    EXPECT_EQ(nlohmann::json::parse(outline->skeleton),
              nlohmann::json::parse(R"({"maxQuestionsPerCategory": 10,
                  "categoriesQuestionData": [
                    {"options": ["A {", "B ]"], "questions": [], "categoryType": "FirstBase"},
                    {"categoryType": "ShortStop", "questions": []}, {"categoryType": "ThirdBase"}],
                  "MiscellaneousOptions": ["x"], "extra": {"questions": [1, 2]}})"));
}

// The expected values come from the same JSON tree that is dumped to make the text, so a span that
// is off by one byte fails to parse or gives another value.
TEST(BankOutline, FindsTheQuestionsOfABankOfManyBlocks) {
    // Hundreds of questions, the file many times the scan's block, texts full of what looks
    // like structure, laid out compact and indented: each span is its question exactly.
    nlohmann::json bank;
    bank["maxQuestionsPerCategory"] = 10;
    for (int e = 0; e < 3; ++e) {
        nlohmann::json entry = {{"categoryType", "FirstBase"}, {"options", {"A", "B"}}};
        for (int q = 0; q < 400; ++q) {
            // The lengths vary so that quotes, escapes and brackets land at shifting offsets.
            // Question 41 gets 4 x's (41 % 37) and one extra backslash (41 % 5) after the fixed
            // one. As 37 and 5 share no factor, the pairs repeat after 185 questions, so 400 cover
            // them all.
            const std::string text =
                std::string(static_cast<std::size_t>(q % 37), 'x') + "\"}{][\\" +
                std::string(static_cast<std::size_t>(q % 5), '\\') + "{\"a\": [1, {}]}";
            // The key does not exist at first: nlohmann makes a null value for it, which the first
            // push_back turns into an array. The same happens to the bank's categoriesQuestionData
            // below.
            entry["questions"].push_back(
                {{"questionIndex", q},
                 {"questionText", text},
                 {"play", {{"runners", {{{"on", "First"}}, nlohmann::json::object()}}}}});
        }
        bank["categoriesQuestionData"].push_back(entry);
    }
    // An indent of -1 dumps everything on one line without blanks, and 2 spreads it over lines
    // indented by two.
    for (const int indent : {-1, 2}) {
        const std::string text = bank.dump(indent);
        // Guards the test itself: with a text of 131072 bytes or less, the scan might cross too
        // few block edges to prove anything.
        ASSERT_GT(text.size(), 2u * 64 * 1024);
        const auto outline = Outline(text);
        ASSERT_TRUE(outline) << indent;
        ASSERT_EQ(outline->questions.size(), 3u);
        for (std::size_t e = 0; e < 3; ++e) {
            ASSERT_EQ(outline->questions[e].size(), 400u);
            // Values are compared, not text, because a question dumped on its own would be
            // indented differently from one inside the bank. ASSERT ends the test at the first
            // mismatch, where EXPECT could report up to 2400.
            for (std::size_t q = 0; q < 400; ++q)
                ASSERT_EQ(nlohmann::json::parse(Slice(text, outline->questions[e][q])),
                          bank["categoriesQuestionData"][e]["questions"][q])
                    << "entry " << e << ", question " << q << ", indent " << indent;
        }
    }
}

TEST(BankOutline, LeavesToTheWholeReadWhatItCannotOutline) {
    // The brackets balance, so the depth of 300 is the only thing wrong with the text built from
    // them.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a question that is not an object",
         R"({"categoriesQuestionData": [{"questions": [{}, 7]}]})"},
        {"the entries twice", R"({"categoriesQuestionData": [], "categoriesQuestionData": []})"},
        {"a bank's key spelt with escapes",
         R"({"categories\u0051uestionData": [{"questions": [{}]}]})"},
        {"an entry's questions twice",
         R"({"categoriesQuestionData": [{"questions": [], "questions": []}]})"},
        {"a question closed by a bracket",
         R"({"categoriesQuestionData": [{"questions": [{"x": [1]]]}]})"},
        {"cut off in a question", R"({"categoriesQuestionData": [{"questions": [{"a": "b")"},
        {"cut off in a string", R"({"categoriesQuestionData": [{"options": ["A)"},
        {"a missing comma", R"({"categoriesQuestionData": [] "x": 1})"},
        {"text after the bank", R"({"categoriesQuestionData": []} {})"},
        {"nesting past the reader's limit",
         R"({"categoriesQuestionData": [{"questions": [{"a": )" + deep + "}]}]}"},
        {"not JSON at all", "questions"},
        {"an empty file", ""},
    };
    // EXPECT lets the remaining cases run after one fails, and the label tells which one it was.
    for (const auto& c : cases)
        EXPECT_FALSE(Outline(c.text)) << c.what;
}

// Tests write a bank into a temporary folder, load it, then let questions be read later. Those
// later reads go back to the file, so the folder has to last as long as the bank is in use.
class LazyBank : public ::testing::Test {
protected:
    void SetUp() override { quiz_test::RegisterTypes(); }

    /// The test bank with `change` made to its text, written where the load reads it.
    std::string Write(const std::string& from = "", const std::string& to = "") {
        // The source bank is read afresh on each call, so changes do not add up: a second Write
        // replaces what the first one did.
        std::string text = engine::readWholeFile(quiz_test::TestDataDir() + "/good_bank.json");
        // Only the first match is replaced. The searched text must occur in the bank: otherwise
        // find returns npos and replace throws std::out_of_range.
        if (!from.empty())
            text.replace(text.find(from), from.size(), to);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path_, std::ios::trunc) << text;
        return path_;
    }

    testing_support::TestRuntime rt;
    quiz_test::ContentFolder folder{quiz_test::TestDataDir()};
    testing_support::TempFolder temp;
    // Built from temp, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string path_ = temp.path() + "/bank.json";
};

TEST_F(LazyBank, ReadsEachQuestionAsTheWholeFileReadingDoes) {
    const std::string path = Write();
    // The reading of the whole file serves as the reference for each question that is read on its
    // own.
    const auto whole = Games::Pennantia::Data::ReadQuestionsData(path).bank;
    const auto lazy = Games::Pennantia::Data::LoadQuestionsData(path);
    ASSERT_EQ(lazy->categoriesQuestionData.size(), whole->categoriesQuestionData.size());
    for (std::size_t e = 0; e < whole->categoriesQuestionData.size(); ++e) {
        auto& wholeEntry = whole->categoriesQuestionData[e];
        auto& lazyEntry = lazy->categoriesQuestionData[e];
        EXPECT_EQ(lazyEntry.options, wholeEntry.options);
        ASSERT_EQ(lazyEntry.questions.size(), wholeEntry.questions.size());
        for (std::size_t p = 0; p < wholeEntry.questions.size(); ++p) {
            QuestionData& q = lazyEntry.questions[p];
            // The flag must be set before the read and cleared after it. Without the first check,
            // a load that read everything at once would pass too.
            EXPECT_TRUE(q.unread);
            EXPECT_TRUE(lazy->ReadQuestion(q));
            EXPECT_FALSE(q.unread);
            // Comparing the written JSON covers each field that is written out, without naming the
            // fields here.
            EXPECT_EQ(engine::writeJson(q), engine::writeJson(wholeEntry.questions[p]));
        }
    }
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(LazyBank, AQuestionIsCheckedWhenADrawTakesItAndNotBefore) {
    // Question 100, FirstBase's first, is told apart only by its play's misspelt key.
    const std::string path = Write(R"("outs": 0)", R"("ouds": 0)");
    const auto bank = Games::Pennantia::Data::LoadQuestionsData(path);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << "nothing read yet: " << rt.log.text();
    // A quiz is three of FirstBase's four: a draw taking question 100 reads it, leaves it out
    // and draws again; it is read once and never drawn.
    for (int draw = 0; draw < 20; ++draw)
        for (const QuestionData* q :
             bank->GetRandomQuestionsFromCurrentCategory(QuizCategoryType::FirstBase))
            EXPECT_NE(q->questionIndex, 100);
    // A count of one over twenty draws shows that the failed question is remembered and not read
    // again.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error,
                           "bank.json: FirstBase question 100 (position 0): play.ouds: no field"),
              1)
        << rt.log.text();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "question 100 (position 0): left out"), 1);
    EXPECT_TRUE(bank->CategoryRefusal(QuizCategoryType::FirstBase).empty()) << "three still fit";
}

TEST_F(LazyBank, ABankFileChangedSinceTheLoadGivesNoQuestionFromIt) {
    const std::string path = Write();
    const auto bank = Games::Pennantia::Data::LoadQuestionsData(path);
    // The same length, other words: a question read from it now could be any text.
    Write(R"("questionText")", R"("questionTexT")");
    // The rewrite may fall within the same tick of the file system's clock as the first write, and
    // the size is the same. Moving the time on by five seconds makes the change visible.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                               std::chrono::seconds(5));
    // A reference into the bank, not a copy, so the flags set by the failed read show up here.
    QuestionData& q = bank->categoriesQuestionData[0].questions[0];
    EXPECT_FALSE(bank->ReadQuestion(q));
    EXPECT_TRUE(q.broken());
    EXPECT_FALSE(q.drawable);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "the bank file has changed since the game"), 1)
        << rt.log.text();
}

TEST_F(LazyBank, AFileItCannotOutlineIsReadWholeAtLoad) {
    // A question of the wrong type before ThirdBase's first: the whole reading names it.
    std::string text = engine::readWholeFile(quiz_test::TestDataDir() + "/good_bank.json");
    // From the index key, rfind walks back to the brace that opens its question, and the 12 goes
    // in before it. The 12 is then at position 0 and question 300 moves to position 1.
    text.insert(text.rfind('{', text.find(R"("questionIndex": 300)")), "12, ");
    std::ofstream(path_, std::ios::trunc) << text;
    const std::string path = path_;
    const auto bank = Games::Pennantia::Data::LoadQuestionsData(path);
    // No question is left for later: the fallback has read them all by the time the load returns.
    for (const auto& entry : bank->categoriesQuestionData)
        for (const auto& q : entry.questions)
            EXPECT_FALSE(q.unread);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error,
                           "bank.json: ThirdBase question 0 (position 0): expected an object, "
                           "found 12"),
              1)
        << rt.log.text();
}

} // namespace
