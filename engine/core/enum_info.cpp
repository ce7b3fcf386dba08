/*
 * Cuts a comma-separated list into trimmed pieces, which are views into the caller's text, so that
 * text must outlive the result.
 */
#include "engine/core/enum_info.hpp"

namespace engine::detail {

std::vector<std::string_view> splitEnumNames(std::string_view list) {
    std::vector<std::string_view> out;
    while (!list.empty()) {
        const auto comma = list.find(',');
        std::string_view part = list.substr(0, comma);
        const auto first = part.find_first_not_of(" \t\n");
        const auto last = part.find_last_not_of(" \t\n");
        // A blank piece is dropped: "A, B," yields two names.
        if (first != std::string_view::npos)
            out.push_back(part.substr(first, last - first + 1));
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return out;
}

} // namespace engine::detail
