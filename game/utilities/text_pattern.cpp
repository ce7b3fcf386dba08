/*
 * Compiles a pattern once with PCRE2 and turns the result of a search into one of four outcomes.
 * The constructor rewrites \w, compiles the rewritten text as UTF-8, then prepares the match data
 * and the context that carries the work limits. Search reuses both on each call and also updates
 * the flag for the one-time log line, all without a lock, so one object must not be searched from
 * two threads at once.
 */
#include "game/utilities/text_pattern.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"

// Must come before the include: it makes the plain pcre2_ names stand for the 8-bit functions,
// whose code units are the bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace {

// Letters with their combining marks, decimal digits and connector punctuation.
constexpr std::string_view kWordClassBody = "\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";

// Depth of nested backtracking and heap for one match: far above what a line of text needs.
constexpr std::uint32_t kDepthLimit = 10000;
// PCRE2 takes this limit in kibibytes, so 8192 means 8 MiB.
constexpr PCRE2_SIZE kHeapLimitKiB = 8192;

/// The pattern with \w spelled out as Unicode properties, so it means the same whichever
/// PCRE2 version is linked (older ones leave connectors other than the underscore out).
std::string SpellOutWordClass(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A lone backslash at the end of the pattern fails this test and is copied as it is, which
        // leaves the refusal to the compiler.
        if (c == '\\' && i + 1 < pattern.size()) {
            // The escaped character is consumed with its backslash, so \[ and \] never change
            // inClass, and in \\w the w stays a plain letter.
            const char next = pattern[++i];
            if (next == 'w') {
                // Inside brackets only the properties are added, since a second pair would end the
                // class early: [\w.] becomes [\p{L}\p{Mn}\p{Nd}\p{Pc}.], while a bare \w gets
                // brackets of its own so that a following + applies to the whole set.
                if (inClass)
                    out += kWordClassBody;
                else
                    out.append("[").append(kWordClassBody).append("]");
            } else if (next == 'W' || next == 'b' || next == 'B') {
                throw std::invalid_argument(std::string("text pattern: \\") + next +
                                            " is not supported");
            } else {
                out += c;
                out += next;
            }
            continue;
        }
        if (!inClass && c == '[') {
            inClass = true;
            out += c;
            // A ']' straight after '[' or '[^' is a literal member, not the end.
            if (i + 1 < pattern.size() && pattern[i + 1] == '^')
                out += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == ']')
                out += pattern[++i];
            continue;
        }
        if (inClass && c == ']')
            inClass = false;
        out += c;
    }
    return out;
}

// The call gives a negative result for an unknown code or a buffer that is too small; the bare
// number is used then. Otherwise the text ends in a zero and can be read as a C string.
std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

} // namespace

// Owns the three PCRE2 objects. The free functions accept null, so when the constructor throws
// halfway, destroying compiled_ releases just what had been created.
struct TextPattern::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* matchData = nullptr;
    pcre2_match_context* matchContext = nullptr;

    ~Compiled() {
        pcre2_match_context_free(matchContext);
        pcre2_match_data_free(matchData);
        pcre2_code_free(code);
    }
};

// The offset in the error message counts bytes of the rewritten pattern: a \w outside brackets
// grows from 2 bytes to 25, so a mistake after it is reported 23 further on.
TextPattern::TextPattern(std::string_view pattern, std::string name, std::uint32_t matchLimit)
    : compiled_(std::make_unique<Compiled>()), name_(std::move(name)) {
    const std::string source = SpellOutWordClass(pattern);

    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    if (!compileContext)
        throw std::bad_alloc();
    // Fixes the line ending whatever default the library was built with; $ and \Z depend on it for
    // the final line feed they tolerate.
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_LF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // PCRE2_UCP makes classes such as \d follow Unicode, and PCRE2_NEVER_BACKSLASH_C refuses \C,
    // which could stop in the middle of a character.
    compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                    PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C, &errorCode,
                                    &errorOffset, compileContext);
    // Freed before the result is tested, so the throw below cannot leak it.
    pcre2_compile_context_free(compileContext);
    if (!compiled_->code)
        throw std::invalid_argument("text pattern '" + name_ + "' does not compile at offset " +
                                    std::to_string(errorOffset) + ": " + ErrorText(errorCode));

    // Sized from the compiled pattern, so it has room for its groups and must be created after the
    // compile.
    compiled_->matchData = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
    compiled_->matchContext = pcre2_match_context_create(nullptr);
    if (!compiled_->matchData || !compiled_->matchContext)
        throw std::bad_alloc();
    pcre2_set_match_limit(compiled_->matchContext, matchLimit);
    pcre2_set_depth_limit(compiled_->matchContext, kDepthLimit);
    pcre2_set_heap_limit(compiled_->matchContext, kHeapLimitKiB);
}

TextPattern::~TextPattern() = default;

TextPattern::Outcome TextPattern::Search(std::string_view text) {
    // An empty view may have no storage; PCRE2 wants a real pointer even for no characters.
    static const char kEmpty[1] = "";
    const char* subject = text.empty() ? kEmpty : text.data();
    // The options are 0, so PCRE2 checks the text for valid UTF-8 before matching; the InvalidText
    // outcome depends on that check.
    const int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject), text.size(),
                               0, 0, compiled_->matchData, compiled_->matchContext);
    if (rc >= 0)
        return Outcome::Match;
    switch (rc) {
    case PCRE2_ERROR_NOMATCH:
        return Outcome::NoMatch;
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
        if (!limitReported_) {
            limitReported_ = true;
            engine::Log::warning("text check '" + name_ +
                                 "' gave up on an input that takes too much work to match (" +
                                 ErrorText(rc) + "); such inputs count as not valid");
        }
        return Outcome::LimitReached;
    default:
        // The UTF-8 error codes are negative and count downwards, so ERR1 is the upper end of the
        // range and ERR21 the lower.
        if (rc <= PCRE2_ERROR_UTF8_ERR1 && rc >= PCRE2_ERROR_UTF8_ERR21)
            return Outcome::InvalidText;
        throw std::runtime_error("text check '" + name_ + "' failed: " + ErrorText(rc));
    }
}
