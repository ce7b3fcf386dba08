// How validation patterns are matched: anchors, Unicode word characters, the work limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "game/utilities/text_pattern.hpp"
#include "support/quiet_log.hpp"

namespace {

using Outcome = TextPattern::Outcome;

struct PatternCase {
    const char* pattern;
    const char* text;
    Outcome expected;
};

TEST(TextPatternTest, AnchorsCaseAndWordCharacters) {
    const PatternCase cases[] = {
        // ^ and \A only at the start; $ and \Z at the end or before one final line feed.
        {"^a$", "a", Outcome::Match},
        {"^a$", "a\n", Outcome::Match},
        {"^a$", "a\n\n", Outcome::NoMatch},
        {"^a$", "a\r\n", Outcome::NoMatch},
        {"\\Aa\\Z", "a\n", Outcome::Match},
        {"^b", "a\nb", Outcome::NoMatch},
        {"b$", "b\na", Outcome::NoMatch},
        // Case-sensitive.
        {"^abc$", "ABC", Outcome::NoMatch},
        // Found anywhere unless anchored.
        {"[0-9]", "abc1", Outcome::Match},
        // \w: letters of any script with their marks, decimal digits, connectors.
        {"^\\w+$", "abc_19", Outcome::Match},
        {"^\\w+$", "\xD0\xB4\xC3\xA9\xE5\xAD\x97", Outcome::Match}, // Cyrillic, Latin, Han
        {"^\\w+$", "e\xCC\x81", Outcome::Match},                    // e + combining acute
        {"^\\w+$",
         "a\xE2\x80\xBF"
         "b",
         Outcome::Match},                           // U+203F undertie
        {"^\\w+$", "\xEF\xBC\xBF", Outcome::Match}, // fullwidth low line
        {"^\\w+$", "\xD9\xA3", Outcome::Match},     // Arabic-Indic digit
        {"^\\w+$", "a-b", Outcome::NoMatch},
        {"^\\w+$", "\xC2\xB2", Outcome::NoMatch},     // superscript two
        {"^\\w+$", "\xE2\x85\xAB", Outcome::NoMatch}, // Roman numeral twelve
        {"^[\\w-]+$", "a-b_c", Outcome::Match},
        {"^[^\\w]+$", "-+-", Outcome::Match},
        {"^[]\\w]+$", "]a]", Outcome::Match},
        {"^\\\\w$", "\\w", Outcome::Match}, // an escaped backslash and a letter w
        // Not UTF-8.
        {"^a", "a\xFF", Outcome::InvalidText},
    };
    for (const auto& c : cases) {
        TextPattern pattern(c.pattern, "case");
        EXPECT_EQ(pattern.Search(c.text), c.expected) << c.pattern << " on \"" << c.text << "\"";
    }
}

TEST(TextPatternTest, PatternsThatCannotWorkAreRefused) {
    for (const char* bad : {"(", "[a-", "a{2,1}", "\\bword", "\\W", "a\\B"})
        EXPECT_THROW(TextPattern(bad, "bad"), std::invalid_argument) << bad;
}

TEST(TextPatternTest, TheWorkLimitEndsAMatchAndIsReportedOncePerPattern) {
    std::string text(40, 'a');
    text.push_back('b');
    QuietLog log;
    TextPattern nested("^(a+)+$", "nested");
    EXPECT_EQ(nested.Search(text), Outcome::LimitReached);
    EXPECT_FALSE(nested.IsMatch(text));
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "'nested'"), 1);

    TextPattern other("^(a|a)+$", "other");
    EXPECT_EQ(other.Search(text), Outcome::LimitReached);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "'other'"), 1);

    // The same pattern still matches what it should.
    EXPECT_EQ(nested.Search(std::string(40, 'a')), Outcome::Match);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(TextPatternTest, ALowerLimitGivesUpSooner) {
    const std::string text = std::string(12, 'a') + "b";
    TextPattern generous("^(a+)+$", "generous");
    TextPattern strict("^(a+)+$", "strict", 100);
    QuietLog log;
    EXPECT_EQ(generous.Search(text), Outcome::NoMatch);
    EXPECT_EQ(strict.Search(text), Outcome::LimitReached);
}

} // namespace
