#include "conversion/wrapping/LinePrefix.h"

#include <algorithm>
#include <array>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/wrapping/CodePoint.h"
#include "conversion/wrapping/Utf8.h"

namespace foldwright {

namespace {

constexpr std::string_view BulletPoint = "\xE2\x80\xA2";  // U+2022

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipWhile(std::string_view line, std::size_t at, bool (*keep)(char)) {
    while (at < line.size() && keep(line[at])) {
        ++at;
    }
    return at;
}

// The length of what `at` starts with if it is followed by a blank, else 0.
std::size_t BeforeBlank(std::string_view line, std::size_t at, std::size_t length) {
    return at + length < line.size() && line[at + length] == ' ' ? length : 0;
}

// The length of a run of `c` at `at`.
std::size_t RunOf(std::string_view line, std::size_t at, char c) {
    std::size_t end = at;
    while (end < line.size() && line[end] == c) {
        ++end;
    }
    return end - at;
}

std::size_t QuoteMarkers(std::string_view line, std::size_t at) {
    while (at < line.size() && line[at] == '>') {
        ++at;
        if (at < line.size() && line[at] == ' ') {
            ++at;
        }
    }
    return at;
}

// A comment leader at `at` and its blank: its length, or 0.
std::size_t CommentLeader(std::string_view line, std::size_t at) {
    const std::string_view rest = line.substr(at);
    std::size_t length = 0;
    if (rest.starts_with("///")) {
        length = BeforeBlank(line, at, 3);
    }
    if (length == 0 && rest.starts_with("//")) {
        length = BeforeBlank(line, at, 2);
    }
    if (length == 0 && rest.starts_with("--")) {
        length = BeforeBlank(line, at, 2);
    }
    for (const char run : std::array{'#', ';', '%'}) {
        if (length == 0 && rest.starts_with(run)) {
            length = BeforeBlank(line, at, run == '%' ? 1 : RunOf(line, at, run));
        }
    }
    return length == 0 ? 0 : length + 1;
}

// A list bullet at `at` and its blank: its length, or 0.
std::size_t Bullet(std::string_view line, std::size_t at) {
    const std::string_view rest = line.substr(at);
    std::size_t length = 0;
    if (rest.starts_with(BulletPoint)) {
        length = BeforeBlank(line, at, BulletPoint.size());
    } else if (!rest.empty() && (rest[0] == '-' || rest[0] == '*' || rest[0] == '+')) {
        length = BeforeBlank(line, at, 1);
    } else {
        const std::size_t digits = SkipWhile(line, at, IsDigit) - at;
        if (digits > 0 && at + digits < line.size() &&
            (line[at + digits] == '.' || line[at + digits] == ')')) {
            length = BeforeBlank(line, at, digits + 1);
        }
    }
    return length == 0 ? 0 : length + 1;
}

// Whether the character at `at` belongs to the cluster of the one before it (a mark, a joiner).
bool JoinsTheOneBefore(std::string_view line, std::size_t at) {
    if (at == 0 || at >= line.size()) {
        return false;
    }
    const std::size_t length = CharLength(line.data() + at, line.data() + line.size());
    if (length == 1 && static_cast<unsigned char>(line[at]) >= 0x80) {
        return false;  // a stray byte is a unit of its own
    }
    using enum unicode::GraphemeBreak;
    const unicode::GraphemeBreak property =
        unicode::PropertiesOf(CodePoint(line.substr(at, length))).graphemeBreak();
    return property == Extend || property == ZWJ || property == SpacingMark;
}

LinePrefix FindCharacterPrefix(std::string_view line, Prefix kind) {
    LinePrefix prefix;
    if (kind == Prefix::None) {
        return prefix;
    }
    std::size_t at = SkipWhile(line, 0, [](char c) { return c == ' ' || c == '\t'; });
    if (kind == Prefix::Auto) {
        at = QuoteMarkers(line, at);
        if (const std::size_t leader = CommentLeader(line, at); leader != 0) {
            at = SkipWhile(line, at + leader, [](char c) { return c == ' '; });
        }
        prefix.bulletAt = at;
        prefix.bulletLength = Bullet(line, at);
    }
    prefix.length = at + prefix.bulletLength;
    prefix.carried = std::string(line.substr(0, std::min(at, line.size())));
    if (prefix.bulletLength == 0) {
        prefix.bulletAt = prefix.length;
    }
    return prefix;
}

}  // namespace

LinePrefix FindLinePrefix(std::string_view line, Prefix kind, bool clusters) {
    LinePrefix prefix = FindCharacterPrefix(line, kind);
    // Counting clusters, a blank (or `>`) that a mark joins is not a blank but the start of the
    // text: the prefix ends before it, and is looked for again in what is left.
    while (clusters && JoinsTheOneBefore(line, prefix.length)) {
        prefix = FindCharacterPrefix(line.substr(0, prefix.length - 1), kind);
    }
    return prefix;
}

}  // namespace foldwright
