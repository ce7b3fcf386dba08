#pragma once
// The score the result screens show: right answers over questions, each with at least two
// digits ("07/10", "10/10", "120/150").
#include <cstdint>
#include <string>

namespace Games::UI {

/// value with at least two digits, leading zeros added; a negative value keeps its sign in
/// front of the digits ("-07").
std::string TwoDigitNumber(std::int32_t value);

/// TwoDigitNumber(correct) + "/" + TwoDigitNumber(total).
std::string ScoreText(std::int32_t correct, std::int32_t total);

} // namespace Games::UI
