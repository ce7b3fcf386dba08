#pragma once
// Readable names for parameterised cases: GoogleTest accepts only letters, digits and '_', and
// prints a byte dump of the parameter without a name.
#include <cctype>
#include <string>

namespace testing_support {

/// "a base that does not exist" -> "ABaseThatDoesNotExist"; "0.25" -> "0_25".
inline std::string caseName(const std::string& text) {
    std::string out;
    bool wordStart = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            out += wordStart ? static_cast<char>(std::toupper(c)) : ch;
            wordStart = false;
        } else {
            if (ch == '.' || ch == '-')
                out += '_';
            wordStart = true;
        }
    }
    return out.empty() ? "Case" : out;
}

} // namespace testing_support
