/*
 * Splits a number of seconds into hours, minutes and seconds, truncates each on its own and joins
 * them with colons. For 3725.9 the parts are 1.03, 125.9 / 60 = 2.09 and 5.9, which gives
 * "01:02:05".
 */
#include "game/utilities/utility_time.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/utilities/truncate.hpp"

namespace {

/// Decimal with at least two digits ("00"), a minus sign in front of a negative number.
std::string TwoDigits(std::int32_t value) {
    const bool negative = value < 0;
    // Widened first because the absolute value of INT32_MIN does not fit in 32 bits. The zero is
    // added before the sign, so -5 gives "-05".
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace

std::string UtilityTime::GetFormattedTimeString(float time) {
    const std::int32_t hours = HelperDetail::TruncateToInt32(time / 3600.0f);
    const std::int32_t minutes = HelperDetail::TruncateToInt32(std::fmod(time, 3600.0f) / 60.0f);
    const std::int32_t seconds = HelperDetail::TruncateToInt32(std::fmod(time, 60.0f));
    if (hours < 1)
        return TwoDigits(minutes) + ":" + TwoDigits(seconds);
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}
