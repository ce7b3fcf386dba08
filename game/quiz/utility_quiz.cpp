/*
 * Waits for a timeline to end by polling its state once a frame, and turns a number of seconds
 * into clock text. The two jobs are independent and keep no state between calls. For the text, the
 * time is split into hours, minutes and seconds, each part passes through a clamping conversion,
 * and each is then padded to two digits.
 */
#include "game/quiz/utility_quiz.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

engine::Routine
UtilityQuiz::CheckForTimelineCompletion(engine::Ref<engine::PlayableDirector> director,
                                        std::function<void()> Callback) {
    co_await engine::NextFrame{};
    // Any state other than Playing ends the wait, whatever brought the director there.
    while (director->state() == engine::PlayState::Playing)
        co_await engine::NextFrame{};
    Callback();
}

namespace {

/// Truncates toward zero into the 32-bit range (NaN: 0).
std::int32_t truncate(float value) {
    if (std::isnan(value))
        return 0;
    // As a float this limit rounds up to 2147483648, so whatever passes both range tests fits the
    // cast below.
    if (value >= 2147483647.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

/// The "00" format: at least two digits, a minus sign in front of them when negative.
std::string twoDigits(std::int32_t n) {
    const bool negative = n < 0;
    // Widened to 64 bits before the negation, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    std::string digits =
        std::to_string(negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n));
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace

std::string UtilityQuiz::GetFormattedTimeString(float time) {
    // For 3725 seconds: 3725 / 3600 gives 1 hour, the remainder 125 / 60 gives 2 minutes, and 3725
    // modulo 60 gives 5 seconds, so the text is "01:02:05".
    const std::int32_t hours = truncate(time / 3600.0f);
    const std::int32_t minutes = truncate(std::fmod(time, 3600.0f) / 60.0f);
    const std::int32_t seconds = truncate(std::fmod(time, 60.0f));
    if (hours < 1)
        return twoDigits(minutes) + ":" + twoDigits(seconds);
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}
