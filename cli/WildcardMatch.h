#pragma once

#include <string_view>

namespace foldwright::cli {

// Whether `name` matches `pattern`, in which `*` stands for any run of characters (none too)
// and `?` for exactly one, as Windows programs expand their operands. Characters are compared
// as they are: a caller that matches without regard to letter case folds both first.
bool MatchesWildcard(std::wstring_view pattern, std::wstring_view name);

// Whether a name holds `*` or `?` and is to be expanded.
bool HasWildcard(std::wstring_view name);

}  // namespace foldwright::cli
