#pragma once
// The quiz categories, shared by the quiz core, the main menu, the result screens and the
// best-times record. Miscellaneous mixes questions of every category entry of the bank.
#include <cstdint>
#include <string>

#include "engine/core/enum_info.hpp"

namespace Games::Pennantia {

enum class QuizCategoryType : std::int32_t {
    FirstBase = 0,
    SecondBase = 1,
    ThirdBase = 2,
    ShortStop = 3,
    Miscellaneous = 4,
};
PENNANTIA_ENUM(QuizCategoryType, FirstBase, SecondBase, ThirdBase, ShortStop, Miscellaneous)

/// The member's name ("SecondBase"), or its number when it names no member.
std::string QuizCategoryName(QuizCategoryType type);

} // namespace Games::Pennantia
