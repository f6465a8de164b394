// Lookups in the generated tables, both sorted.
#include "canonical_composition.h"

#include <algorithm>

#include "canonical_composition_table.h"

namespace xolrc {

bool isCombiningMark(char32_t codePoint) {
    const auto& marks = composition_table::kCombiningMarks;
    const auto* range = std::upper_bound(
        marks.begin(), marks.end(), codePoint,
        [](char32_t value, const composition_table::MarkRange& r) { return value < r.first; });
    return range != marks.begin() && codePoint <= (range - 1)->last;
}

std::optional<char32_t> composedPair(char32_t base, char32_t mark) {
    if (base > 0xFFFF || mark > 0xFFFF) {
        return std::nullopt;
    }
    const auto& pairs = composition_table::kCompositions;
    const auto* found = std::lower_bound(
        pairs.begin(), pairs.end(), std::pair(base, mark),
        [](const composition_table::Composition& entry, const std::pair<char32_t, char32_t>& key) {
            return std::pair<char32_t, char32_t>(entry.base, entry.mark) < key;
        });
    if (found == pairs.end() || found->base != base || found->mark != mark) {
        return std::nullopt;
    }
    return found->composed;
}

}  // namespace xolrc
