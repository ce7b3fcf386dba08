#pragma once
// A regular expression for checking text, compiled once and matched case-sensitively with
// Unicode classes (PCRE2). Anchors: \A and ^ at the start of the text, \Z and $ at its end or
// just before a final line feed. \w is any letter (with its combining marks), decimal digit or
// connector character such as the underscore, in every script.
//
// Matching runs under a work limit instead of a time limit, so text from outside cannot hang
// the game with a pattern that backtracks badly: an input that reaches the limit counts as no
// match, and the first such input is reported in the log (one line per pattern).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TextPattern {
public:
    enum class Outcome {
        Match,
        NoMatch,
        /// The match gave up at the work limit.
        LimitReached,
        /// The text is not valid UTF-8.
        InvalidText,
    };

    /// Backtracking steps one match may take; a check of a typical e-mail address takes a few
    /// hundred.
    static constexpr std::uint32_t kDefaultMatchLimit = 200000;

    /// Compiles pattern; name identifies it in the log. Throws std::invalid_argument when the
    /// pattern does not compile or uses \W, \b or \B (which would not follow the \w above).
    TextPattern(std::string_view pattern, std::string name,
                std::uint32_t matchLimit = kDefaultMatchLimit);
    ~TextPattern();
    TextPattern(const TextPattern&) = delete;
    TextPattern& operator=(const TextPattern&) = delete;

    /// Looks for a match anywhere in text (the pattern's anchors pin it down).
    Outcome Search(std::string_view text);
    /// Search gave Match; every other outcome counts as no match.
    bool IsMatch(std::string_view text) { return Search(text) == Outcome::Match; }

    const std::string& Name() const { return name_; }

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
    std::string name_;
    bool limitReported_ = false;
};
