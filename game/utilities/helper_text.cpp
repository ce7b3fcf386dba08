/*
 * Looks up UTF-16 code units in UTF-8 text, destroys or switches objects through references that
 * may be empty, and checks text against patterns. LetterToASCII walks the text with DecodeUtf8 and
 * counts units until it reaches the index. The object functions log an information line instead of
 * failing when the reference is empty. Each check fetches its own lazily built pattern; the
 * Validate functions first pass their argument through Required, which throws on null, whereas
 * IsEmail answers false.
 */
#include "game/utilities/helper_text.hpp"

#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/utilities/text_pattern.hpp"

namespace {

constexpr std::string_view kEmailPattern =
    R"re(\A(?:[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)\Z)re";
// The space inside the brackets is part of the allowed set, and the + demands at least one
// character.
constexpr std::string_view kUsernamePattern = "^[a-zA-Z0-9 #!@_]+$";
constexpr std::string_view kPasswordPattern = "^[a-zA-Z0-9]+$";
constexpr std::string_view kAgePattern = "[0-9]";

// Each pattern is compiled on first use and kept.
TextPattern& MatchEmail() {
    static TextPattern pattern(HelperText::MatchEmailPattern, "IsEmail");
    return pattern;
}
TextPattern& Email() {
    static TextPattern pattern(kEmailPattern, "ValidateEmail");
    return pattern;
}
TextPattern& Username() {
    static TextPattern pattern(kUsernamePattern, "ValidateUsername");
    return pattern;
}
TextPattern& Password() {
    static TextPattern pattern(kPasswordPattern, "ValidatePassword");
    return pattern;
}
TextPattern& Age() {
    static TextPattern pattern(kAgePattern, "ValidateAge");
    return pattern;
}

// Only null is refused; empty text passes on to the pattern. The operation name tells the reader
// of the exception which check was called.
std::string_view Required(std::optional<std::string_view> text, const char* operation) {
    if (!text)
        throw std::invalid_argument(std::string(operation) + ": the text is null");
    return *text;
}

/// Decodes one UTF-8 sequence at text[i], moving i past it. Throws std::invalid_argument for a
/// malformed, overlong or surrogate sequence.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        // The smallest code point that needs this length; the final check uses it to refuse longer
        // encodings of smaller values, such as C0 80 for 0.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        throw std::invalid_argument("LetterToASCII: the text is not valid UTF-8");
    }
    // Checked before the following bytes are read, so a sequence cut off at the end of the text
    // never reads past it.
    if (i + static_cast<std::size_t>(length) > text.size())
        throw std::invalid_argument("LetterToASCII: the text is not valid UTF-8");
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            throw std::invalid_argument("LetterToASCII: the text is not valid UTF-8");
        // Each following byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives 0xE9.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw std::invalid_argument("LetterToASCII: the text is not valid UTF-8");
    // The position moves only once the whole sequence has been accepted.
    i += static_cast<std::size_t>(length);
    return cp;
}

} // namespace

std::int32_t HelperText::LetterToASCII(std::string_view str, std::int32_t index) {
    if (index < 0)
        throw std::out_of_range("LetterToASCII: index " + std::to_string(index) +
                                " is outside the text");
    std::int32_t unit = 0; // UTF-16 code units passed so far
    // Decoding stops at the requested unit, so malformed bytes before it throw, while those after
    // it go unnoticed.
    for (std::size_t i = 0; i < str.size();) {
        const char32_t cp = DecodeUtf8(str, i);
        if (cp < 0x10000) {
            if (unit == index)
                return static_cast<std::int32_t>(cp);
            ++unit;
        } else {
            // Outside the basic plane a character takes two units: a high and a low surrogate.
            const char32_t offset = cp - 0x10000;
            // U+1F600 has the offset 0xF600: its upper ten bits, 0x3D, give the high surrogate
            // 0xD83D, and its lower ten, 0x200, give the low surrogate 0xDE00.
            if (unit == index)
                return static_cast<std::int32_t>(0xD800 + (offset >> 10));
            // An index may point at the second half of a pair, which has to be tested before the
            // count moves on by two.
            if (unit + 1 == index)
                return static_cast<std::int32_t>(0xDC00 + (offset & 0x3FF));
            unit += 2;
        }
    }
    // Reached when the index is not below the number of units, which includes every index into
    // empty text; unit now holds the full count.
    throw std::out_of_range("LetterToASCII: index " + std::to_string(index) +
                            " is outside the text of " + std::to_string(unit) + " characters");
}

void HelperText::SafeDestroy(const engine::Ref<engine::Object>& go) {
    if (go)
        go->destroy();
    else
        engine::Log::info("The object that you're trying to destroy doesn't exist!");
}

void HelperText::Deactivate(const engine::Ref<engine::Object>& go) {
    if (go)
        go->setActive(false);
    else
        engine::Log::info("The object that you're trying to deactivate doesn't exist!");
}

void HelperText::Activate(const engine::Ref<engine::Object>& go) {
    if (go)
        go->setActive(true);
    else
        engine::Log::info("The object that you're trying to activate doesn't exist!");
}

bool HelperText::IsEmail(std::optional<std::string_view> text) {
    // The null test comes first, so the pattern is neither built nor used for a missing text.
    return text && MatchEmail().IsMatch(*text);
}

bool HelperText::ValidateEmail(std::optional<std::string_view> email) {
    return Email().IsMatch(Required(email, "ValidateEmail"));
}

bool HelperText::ValidateUsername(std::optional<std::string_view> username) {
    return Username().IsMatch(Required(username, "ValidateUsername"));
}

bool HelperText::ValidatePassword(std::optional<std::string_view> password) {
    return Password().IsMatch(Required(password, "ValidatePassword"));
}

bool HelperText::ValidateAge(std::optional<std::string_view> age) {
    return Age().IsMatch(Required(age, "ValidateAge"));
}
