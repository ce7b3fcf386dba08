#pragma once
// Enumeration reflection: the names and values of an enumeration, declared once next to it.
//
//   enum class QuizCategoryType : std::int32_t { FirstBase, SecondBase };
//   PENNANTIA_ENUM(QuizCategoryType, FirstBase, SecondBase)
//
// The macro must stand in the enumeration's own namespace. It gives enumInfo(E{}), found by
// argument-dependent lookup, listing the members in declaration order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

struct EnumMember {
    std::string_view name;
    std::int64_t value;
};

/// Members of one enumeration, in declaration order.
struct EnumTable {
    std::string_view typeName;
    std::vector<EnumMember> members;

    /// The member's name, or empty when value names no member.
    std::string_view nameOf(std::int64_t value) const {
        for (const auto& m : members)
            if (m.value == value)
                return m.name;
        return {};
    }
    /// The value of the member with this exact name.
    std::optional<std::int64_t> valueOf(std::string_view name) const {
        for (const auto& m : members)
            if (m.name == name)
                return m.value;
        return std::nullopt;
    }
};

namespace detail {
/// Splits "A, B = 3, C" into member names (values come from the enumerators themselves).
std::vector<std::string_view> splitEnumNames(std::string_view list);
} // namespace detail

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
    { enumInfo(e) } -> std::same_as<const EnumTable&>;
};

template <ReflectedEnum E> const EnumTable& enumTable() {
    return enumInfo(E{});
}

} // namespace engine

#define PENNANTIA_ENUM(Type, ...)                                                                  \
    inline const ::engine::EnumTable& enumInfo(Type) {                                             \
        static const ::engine::EnumTable table = [] {                                              \
            using enum Type;                                                                       \
            const Type values[] = {__VA_ARGS__};                                                   \
            const auto names = ::engine::detail::splitEnumNames(#__VA_ARGS__);                     \
            ::engine::EnumTable t{#Type, {}};                                                      \
            for (std::size_t i = 0; i < names.size() && i < std::size(values); ++i)                \
                t.members.push_back({names[i], static_cast<std::int64_t>(values[i])});             \
            return t;                                                                              \
        }();                                                                                       \
        return table;                                                                              \
    }
