#include "cli/OperandPatterns.h"

#include <algorithm>
#include <optional>

#include <windows.h>

#include "cli/WildcardMatch.h"
#include "conversion/files/windows/WideText.h"

namespace foldwright::cli {

namespace {

// The folder part of a name, with its last separator (or the drive of "C:*.txt").
std::size_t NameStart(std::wstring_view operand) {
    const std::size_t separator = operand.find_last_of(L"\\/");
    if (separator != std::wstring_view::npos) {
        return separator + 1;
    }
    return operand.size() >= 2 && operand[1] == L':' ? 2 : 0;
}

// Names are matched as Windows compares them, without regard to letter case: in capitals by the
// invariant locale's table, the user's language aside, and by KERNEL32 alone, which a console
// program already loads.
std::wstring Folded(std::wstring text) {
    if (text.empty()) {
        return text;
    }
    std::wstring folded(text.size(), L'\0');
    const int length =
        LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                     folded.data(), static_cast<int>(folded.size()));
    return length > 0 ? folded : text;
}

struct Match {
    std::wstring folded;
    std::wstring name;
};

// The names in `folder` that `pattern` matches, in the order of their folded names.
std::vector<Match> MatchesIn(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<Match> matches;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return matches;
    }
    const std::wstring foldedPattern = Folded(pattern);
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        std::wstring folded = Folded(std::wstring(name));
        if (MatchesWildcard(foldedPattern, folded)) {
            matches.push_back({std::move(folded), std::wstring(name)});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.folded < b.folded; });
    return matches;
}

}  // namespace

ExpandedOperands ExpandOperandPatterns(const std::vector<FileName>& operands) {
    ExpandedOperands expanded;
    for (const FileName& operand : operands) {
        const std::optional<std::wstring> wide =
            operand.isStandardStream() ? std::nullopt : ExactWideFromUtf8(operand.path);
        const std::size_t start = wide ? NameStart(*wide) : 0;
        if (!wide || !HasWildcard(std::wstring_view(*wide).substr(start))) {
            expanded.files.push_back(operand);
            continue;
        }
        const std::wstring folder = wide->substr(0, start);
        const std::vector<Match> matches = MatchesIn(folder, wide->substr(start));
        if (matches.empty()) {
            expanded.unmatched.push_back(operand.path);
        }
        for (const Match& match : matches) {
            expanded.files.emplace_back(Utf8FromWide(folder + match.name));
        }
    }
    return expanded;
}

}  // namespace foldwright::cli
