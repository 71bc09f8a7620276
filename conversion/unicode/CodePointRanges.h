#pragma once

#include <algorithm>
#include <iterator>
#include <span>

namespace foldwright::unicode {

// The code points from `first` to `last`, both included: one row of a generated table.
struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Whether `c` stands in one of `ranges`, which are sorted and apart, as the generated tables
// are (scripts/generate-unicode-tables).
inline bool InRanges(std::span<const CodePointRange> ranges, char32_t c) {
    const auto after =
        std::upper_bound(ranges.begin(), ranges.end(), c,
                         [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return after != ranges.begin() && c <= std::prev(after)->last;
}

}  // namespace foldwright::unicode
