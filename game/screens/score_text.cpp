#include "game/screens/score_text.hpp"

namespace Games::UI {

std::string TwoDigitNumber(std::int32_t value) {
    // Through 64 bits, so the lowest 32-bit value has a magnitude too.
    const std::int64_t wide = value;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return wide < 0 ? "-" + digits : digits;
}

std::string ScoreText(std::int32_t correct, std::int32_t total) {
    return TwoDigitNumber(correct) + "/" + TwoDigitNumber(total);
}

} // namespace Games::UI
