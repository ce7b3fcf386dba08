#pragma once
// The text and object family of Helper: character codes, guarded destroy and activation of
// objects, and text validation by regular expressions (see TextPattern for how the patterns
// are matched). Reached through Helper (helper.hpp).
//
// A null text is std::nullopt.
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/ref.hpp"

class HelperText {
public:
    HelperText() = delete;

    /// The pattern of IsEmail.
    static constexpr std::string_view MatchEmailPattern =
        R"re(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)re";

    // -- Characters
    /// The UTF-16 code unit at index of the UTF-8 text str (index counts UTF-16 code units).
    /// Throws std::out_of_range for an index outside the text, std::invalid_argument when str
    /// is not valid UTF-8.
    static std::int32_t LetterToASCII(std::string_view str, std::int32_t index = 0);

    // -- Objects ("exists": set and not destroyed); a missing object only writes a log line
    static void SafeDestroy(const engine::Ref<engine::Object>& go);
    static void Deactivate(const engine::Ref<engine::Object>& go);
    static void Activate(const engine::Ref<engine::Object>& go);

    // -- Validation
    /// Whether text matches MatchEmailPattern; false for a null text.
    static bool IsEmail(std::optional<std::string_view> text);
    /// Whether text is an address of lower-case letters, digits and the usual symbols. The
    /// four Validate operations throw std::invalid_argument for a null text.
    static bool ValidateEmail(std::optional<std::string_view> email);
    /// Latin letters a-z and A-Z, digits 0-9, spaces and # ! @ _ only, at least one.
    static bool ValidateUsername(std::optional<std::string_view> username);
    /// Latin letters a-z and A-Z and digits 0-9 only, at least one.
    static bool ValidatePassword(std::optional<std::string_view> password);
    /// True as soon as the text holds one digit 0-9.
    static bool ValidateAge(std::optional<std::string_view> age);
};
