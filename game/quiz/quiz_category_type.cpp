/*
 * Looks the value up in the enum table; a number outside it, such as 9, comes back as "9".
 */
#include "game/quiz/quiz_category_type.hpp"

namespace Games::Pennantia {

std::string QuizCategoryName(QuizCategoryType type) {
    const auto value = static_cast<std::int64_t>(type);
    const std::string_view name = engine::enumTable<QuizCategoryType>().nameOf(value);
    return name.empty() ? std::to_string(value) : std::string(name);
}

} // namespace Games::Pennantia
