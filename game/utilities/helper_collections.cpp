/*
 * Holds the non-template pieces behind the collection helpers: the generator Shuffle draws from,
 * the name comparison ToEnum uses and the two number sorts, which share one template.
 */
#include "game/utilities/helper_collections.hpp"

namespace {

template <class Number> void ExchangeSort(std::vector<Number>& list, bool ascending) {
    const std::size_t count = list.size();
    // Writing i + 1 < count keeps an empty list out of the loop, where count - 1 would wrap
    // around. Ascending, {3, 1, 2} becomes {1, 3, 2}, then {1, 2, 3}.
    for (std::size_t i = 0; i + 1 < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (ascending ? list[i] > list[j] : list[i] < list[j])
                std::swap(list[i], list[j]);
}

char LowerAscii(char c) {
    // Only A to Z change; other bytes pass through and must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

HelperRng& HelperCollections::Rng() {
    static HelperRng rng;
    return rng;
}

bool HelperCollections::EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

void HelperCollections::SortNumberList(std::vector<std::int32_t>& list, bool ascending) {
    ExchangeSort(list, ascending);
}

void HelperCollections::SortNumberList(std::vector<float>& list, bool ascending) {
    ExchangeSort(list, ascending);
}
