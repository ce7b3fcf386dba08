#pragma once
// The collections family of Helper: shuffles, random picks, random and parsed enumeration
// values, and in-place number sorts. Reached through Helper (helper.hpp).
//
// Two random sources, and which one an operation uses is part of its behaviour: Shuffle draws
// from Helper's own generator (HelperRng, seeded from the clock); FYShuffle, GetRandom and
// RandomEnumValue... draw from the engine's shared generator (engine::Random).
//
// Enumerations take part through the engine's reflection (PENNANTIA_ENUM); their values are
// taken in ascending order of their numeric values read as unsigned.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/enum_info.hpp"
#include "engine/core/random.hpp"
#include "game/utilities/helper_rng.hpp"

class HelperCollections {
public:
    HelperCollections() = delete;

    /// Fisher-Yates from the end with Helper's own generator: every ordering is possible,
    /// the original one included. Fewer than two elements: unchanged, nothing drawn.
    template <class List> static void Shuffle(List& list);
    /// Sattolo's variant with the engine's generator: the result is always one cycle through
    /// all positions, so with two or more elements none stays where it was.
    template <class List> static void FYShuffle(List& a);
    /// The element at engine range(0, size). Throws std::out_of_range when empty.
    template <class List> static decltype(auto) GetRandom(List& list);

    /// Any value of T, drawn with the engine's generator. Throws std::out_of_range for an
    /// enumeration without members.
    template <engine::ReflectedEnum T> static T RandomEnumValue();
    /// Never the first value (in ascending order). Throws std::out_of_range when T has a single
    /// member.
    template <engine::ReflectedEnum T> static T RandomEnumValueSkipFirst();
    /// Never the last value; a single-member enumeration gives that member.
    template <engine::ReflectedEnum T> static T RandomEnumValueSkipLast();

    /// The member of T whose name is value, letter case ignored (the first such member in
    /// declaration order). Throws std::invalid_argument when none is.
    template <engine::ReflectedEnum T> static T ToEnum(std::string_view value);
    /// The member of T with that numeric value. Throws std::invalid_argument when none has.
    template <engine::ReflectedEnum T> static T ToEnum(std::int32_t value);

    /// Exchange sort in place; equal values (and NaN, which compares false) are never swapped.
    static void SortNumberList(std::vector<std::int32_t>& list, bool ascending = true);
    static void SortNumberList(std::vector<float>& list, bool ascending = true);

private:
    friend struct HelperRngAccess; // lets tests reach the generator
    static HelperRng& Rng();

    template <class List> static int CheckedCount(const List& list, const char* operation);
    template <engine::ReflectedEnum T> static const std::vector<T>& EnumValues();
    static bool EqualIgnoringCase(std::string_view a, std::string_view b);
};

// -- Implementation

template <class List> int HelperCollections::CheckedCount(const List& list, const char* operation) {
    const auto size = std::size(list);
    if (size > static_cast<decltype(size)>(INT_MAX))
        throw std::length_error(std::string(operation) + ": the list is too long");
    return static_cast<int>(size);
}

template <class List> void HelperCollections::Shuffle(List& list) {
    using std::swap;
    std::size_t n = std::size(list);
    if (n < 2)
        return;
    HelperRng& rng = Rng();
    while (n >= 2) {
        const std::size_t k = static_cast<std::size_t>(rng.NextBelow(n));
        swap(list[k], list[n - 1]);
        --n;
    }
}

template <class List> void HelperCollections::FYShuffle(List& a) {
    using std::swap;
    for (int i = CheckedCount(a, "FYShuffle") - 1; i >= 1; --i) {
        const int r = engine::Random::range(0, i); // never i itself
        swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(r)]);
    }
}

template <class List> decltype(auto) HelperCollections::GetRandom(List& list) {
    const int count = CheckedCount(list, "GetRandom");
    const int index = engine::Random::range(0, count);
    if (index >= count)
        throw std::out_of_range("GetRandom: the list is empty");
    return list[static_cast<std::size_t>(index)];
}

template <engine::ReflectedEnum T> const std::vector<T>& HelperCollections::EnumValues() {
    static const std::vector<T> values = [] {
        using Unsigned = std::make_unsigned_t<std::underlying_type_t<T>>;
        std::vector<T> out;
        for (const engine::EnumMember& m : engine::enumTable<T>().members)
            out.push_back(static_cast<T>(m.value));
        std::stable_sort(out.begin(), out.end(), [](T x, T y) {
            return static_cast<Unsigned>(x) < static_cast<Unsigned>(y);
        });
        return out;
    }();
    return values;
}

template <engine::ReflectedEnum T> T HelperCollections::RandomEnumValue() {
    const std::vector<T>& values = EnumValues<T>();
    return values.at(
        static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(values.size()))));
}

template <engine::ReflectedEnum T> T HelperCollections::RandomEnumValueSkipFirst() {
    const std::vector<T>& values = EnumValues<T>();
    return values.at(
        static_cast<std::size_t>(engine::Random::range(1, static_cast<int>(values.size()))));
}

template <engine::ReflectedEnum T> T HelperCollections::RandomEnumValueSkipLast() {
    const std::vector<T>& values = EnumValues<T>();
    return values.at(
        static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(values.size()) - 1)));
}

template <engine::ReflectedEnum T> T HelperCollections::ToEnum(std::string_view value) {
    const engine::EnumTable& table = engine::enumTable<T>();
    for (const engine::EnumMember& m : table.members)
        if (EqualIgnoringCase(m.name, value))
            return static_cast<T>(m.value);
    throw std::invalid_argument("'" + std::string(value) + "' is not a member of " +
                                std::string(table.typeName));
}

template <engine::ReflectedEnum T> T HelperCollections::ToEnum(std::int32_t value) {
    const engine::EnumTable& table = engine::enumTable<T>();
    const std::string_view name = table.nameOf(value);
    if (name.empty())
        throw std::invalid_argument(std::to_string(value) + " is not the value of a member of " +
                                    std::string(table.typeName));
    return ToEnum<T>(name);
}
