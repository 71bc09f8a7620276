/*
 * Wraps a whole source in memory under a chosen text measure, as a plain model of the rules. A
 * line is decoded into code points, these are grouped into units (single characters, or grapheme
 * clusters when columns are counted), and the units are cut into pieces that fit the width. A
 * prefix found at the start of the line is repeated, with a bullet blanked out, before each
 * continuation piece. Everything past decoding works on unit indexes, with the bytes kept in each
 * unit so that the output copies the input exactly.
 */
#include "tests/support/ReferenceMeasuredWrap.h"

#include "tests/support/ReferenceLineBreaks.h"

#include <algorithm>
#include <cstdint>
#include <regex>

#include "conversion/unicode/CharacterProperties.h"
#include "conversion/unicode/EmojiPresentationBase.h"

namespace foldwright::testing {

namespace {

using unicode::GraphemeBreak;

// A byte outside any valid sequence has the value U+FFFD and `stray` set. The flag is needed
// because a genuine U+FFFD, which comes as three bytes, has the same value but is measured by its
// own properties.
struct CodePoint {
    std::string bytes;
    char32_t value;
    bool stray;
};

// There are two kinds of places to break: a `blank` is dropped when the line is cut at it, while
// `breakBefore` allows a cut that drops nothing.
struct Unit {
    std::string bytes;
    std::int64_t columns;  // unless a tab
    bool blank;
    bool tab;
    bool breakBefore;
    bool inPrefix;
};

// Expects one whole character, as ReferenceCharacters cuts them. The mask strips the length bits
// of the lead byte: for E4 B8 AD it is 0x0F, leaving 4, and the two following bytes bring the
// value to 0x138 and then 0x4E2D.
char32_t ValueOf(const std::string& bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() == 1) {
        return byte(0);
    }
    char32_t c = byte(0) & (0xFF >> (bytes.size() + 1));
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        c = c << 6 | (byte(i) & 0x3F);
    }
    return c;
}

std::vector<CodePoint> CodePointsOf(std::string_view line) {
    std::vector<CodePoint> points;
    for (const std::string& bytes : ReferenceCharacters(line)) {
        const bool stray = bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80;
        points.push_back({bytes, stray ? U'\uFFFD' : ValueOf(bytes), stray});
    }
    return points;
}

GraphemeBreak BreakOf(char32_t c) {
    return unicode::PropertiesOf(c).graphemeBreak();
}
bool Pictographic(char32_t c) {
    return unicode::PropertiesOf(c).extendedPictographic();
}

// Whether UAX #29 puts a boundary between text[i - 1] and text[i], its rules in their order.
bool BoundaryBefore(const std::u32string& text, const std::vector<bool>& stray, std::size_t i) {
    // A stray byte acts as a control, so it has a boundary on both sides and makes a cluster
    // alone.
    const auto property = [&](std::size_t k) {
        return stray[k] ? GraphemeBreak::Control : BreakOf(text[k]);
    };
    const GraphemeBreak a = property(i - 1);
    const GraphemeBreak b = property(i);
    using enum GraphemeBreak;
    const auto control = [](GraphemeBreak p) { return p == CR || p == LF || p == Control; };
    if (a == CR && b == LF)
        return false;
    if (control(a) || control(b))
        return true;
    if (a == L && (b == L || b == V || b == LV || b == LVT))
        return false;
    if ((a == LV || a == V) && (b == V || b == T))
        return false;
    if ((a == LVT || a == T) && b == T)
        return false;
    if (b == Extend || b == ZWJ)
        return false;
    if (b == SpacingMark)
        return false;
    if (a == Prepend)
        return false;
    // An emoji joined by U+200D holds together only if a pictograph stands before the joiner,
    // perhaps with Extend characters between, so the search steps back over those first.
    if (a == ZWJ && !stray[i] && Pictographic(text[i])) {
        std::size_t k = i - 1;
        while (k > 0 && property(k - 1) == Extend)
            --k;
        if (k > 0 && !stray[k - 1] && Pictographic(text[k - 1]))
            return false;
    }
    // The run is counted back from text[i - 1]. An odd count means that the indicator before is
    // still waiting for its partner; an even one means that the pairs are complete and a new
    // cluster starts.
    if (a == RegionalIndicator && b == RegionalIndicator) {
        std::size_t run = 0;
        for (std::size_t k = i; k > 0 && property(k - 1) == RegionalIndicator; --k)
            ++run;
        if (run % 2 == 1)
            return false;
    }
    return true;
}

std::int64_t CodePointColumns(const CodePoint& c, const TextMeasure& measure) {
    if (c.stray)
        return 1;
    switch (unicode::PropertiesOf(c.value).width()) {
        case unicode::WidthClass::Zero:
            return 0;
        case unicode::WidthClass::Two:
            return 2;
        case unicode::WidthClass::Ambiguous:
            return measure.ambiguousWide ? 2 : 1;
        default:
            return 1;
    }
}

// The columns of the cluster of code points [from, to).
std::int64_t ClusterColumns(const std::vector<CodePoint>& points, std::size_t from, std::size_t to,
                            const TextMeasure& measure) {
    // A cluster shown as one picture takes two columns whatever its parts add up to: a joined
    // sequence, a pictograph with a skin tone, a flag, or a base that U+FE0F turns into an emoji.
    // Any other cluster takes the sum of its code points.
    const auto properties = [&](std::size_t k) { return unicode::PropertiesOf(points[k].value); };
    bool picture = false;
    for (std::size_t k = from + 1; k < to; ++k) {
        if (points[k - 1].value == 0x200D && properties(k).extendedPictographic())
            picture = true;
        if (properties(from).extendedPictographic() && properties(k).emojiModifier())
            picture = true;
    }
    if (to - from >= 2) {
        const bool flag = properties(from).graphemeBreak() == GraphemeBreak::RegionalIndicator &&
                          properties(from + 1).graphemeBreak() == GraphemeBreak::RegionalIndicator;
        const bool emojiStyle = points[from + 1].value == 0xFE0F &&
                                unicode::HasEmojiPresentationSequence(points[from].value);
        picture = picture || flag || emojiStyle;
    }
    if (picture)
        return 2;
    std::int64_t sum = 0;
    for (std::size_t k = from; k < to; ++k)
        sum += CodePointColumns(points[k], measure);
    return sum;
}

// The prefix that `measure` finds at the start of a line, in bytes, and the end of its part
// that is carried as it stands (a bullet after it is carried as blanks).
struct Prefix {
    std::size_t length = 0;
    // For "> - text" under Auto, `kept` is 2 and `length` is 4: continuation lines repeat "> " and
    // put two blanks for the bullet.
    std::size_t kept = 0;
};

Prefix CharacterPrefixOf(std::string_view line, const TextMeasure& measure) {
    if (measure.prefix == foldwright::Prefix::None)
        return {};
    static const std::regex indent("^[ \\t]*");
    static const std::regex kept("^[ \\t]*(> ?)*((///|//|#+|--|;+|%) +)?");
    static const std::regex bullet("^(-|\\*|\\+|\xE2\x80\xA2|[0-9]+[.)]) ");
    const std::string text(line);
    std::smatch match;
    std::regex_search(text, match, measure.prefix == foldwright::Prefix::Indent ? indent : kept);
    // Both patterns can match nothing, so the search succeeds on any line and a line without a
    // prefix gets length 0.
    Prefix prefix{static_cast<std::size_t>(match.length(0)),
                  static_cast<std::size_t>(match.length(0))};
    const std::string rest = text.substr(prefix.kept);
    if (measure.prefix == foldwright::Prefix::Auto && std::regex_search(rest, match, bullet)) {
        prefix.length += static_cast<std::size_t>(match.length(0));
    }
    return prefix;
}

// In columns a prefix ends where a cluster does: a blank that a mark follows is text.
Prefix PrefixOf(std::string_view line, const TextMeasure& measure) {
    Prefix prefix = CharacterPrefixOf(line, measure);
    const auto joined = [&](std::size_t at) {
        // Counted in characters, a mark is a unit of its own, so a prefix can end before it.
        if (measure.count != Count::Columns || at == 0 || at >= line.size())
            return false;
        const CodePoint next = CodePointsOf(line.substr(at)).front();
        const GraphemeBreak property = BreakOf(next.value);
        return !next.stray &&
               (property == GraphemeBreak::Extend || property == GraphemeBreak::ZWJ ||
                property == GraphemeBreak::SpacingMark);
    };
    // Each retry sees at least one byte less than the prefix just found, so the loop ends, at the
    // latest with an empty prefix. For "> " followed by U+0301 the retry on ">" gives a prefix of
    // one byte, and the blank with its mark becomes text.
    while (joined(prefix.length))
        prefix = CharacterPrefixOf(line.substr(0, prefix.length - 1), measure);
    return prefix;
}

std::vector<Unit> UnitsOf(std::string_view line, const TextMeasure& measure,
                          const ReferenceBreaks& breaks, std::size_t prefixLength) {
    const std::vector<CodePoint> points = CodePointsOf(line);
    std::u32string text;
    std::vector<bool> stray;
    for (const CodePoint& c : points) {
        text += c.value;
        stray.push_back(c.stray);
    }
    // An empty function means no breaks besides blanks. A finder must return a flag for each code
    // point, as the flags are read by code point index.
    const std::vector<bool> breakBefore = breaks ? breaks(text) : std::vector<bool>(text.size());
    const bool columns = measure.count == Count::Columns;
    std::vector<Unit> units;
    std::size_t offset = 0;
    for (std::size_t from = 0; from < points.size();) {
        std::size_t to = from + 1;
        // Without columns the loop does not run, so each code point is a unit that counts 1, tabs
        // included.
        while (columns && to < points.size() && !BoundaryBefore(text, stray, to))
            ++to;
        Unit unit{{},
                  columns ? ClusterColumns(points, from, to, measure) : 1,
                  false,
                  false,
                  breakBefore[from],
                  offset < prefixLength};
        for (std::size_t k = from; k < to; ++k)
            unit.bytes += points[k].bytes;
        // The whole unit must be the blank: one that carries a mark is text, and the line is not
        // cut there.
        unit.blank = unit.bytes == " ";
        unit.tab = columns && unit.bytes == "\t";
        offset += unit.bytes.size();
        units.push_back(unit);
        from = to;
    }
    return units;
}

// Every output line goes through here, so each one ends with the chosen line ending, the last
// included.
struct Writer {
    ReferenceResult result;
    std::string_view lineEnd;
    void line(const std::string& bytes) {
        result.output += bytes;
        result.output += lineEnd;
    }
};

// The columns that units [from, to) take when the first starts at `column`, and the column
// after them.
std::int64_t ColumnAfter(const std::vector<Unit>& units, std::size_t from, std::size_t to,
                         std::int64_t column, const TextMeasure& measure) {
    // A tab runs to the next multiple of the tab width, so its size depends on the column where it
    // starts: with width 4, a tab at column 5 takes 3 and ends at 8. The lower bound of 1 keeps
    // the remainder from dividing by zero.
    const std::int64_t tab = std::max(measure.tabWidth, 1);
    for (std::size_t k = from; k < to; ++k) {
        column += units[k].tab ? tab - column % tab : units[k].columns;
    }
    return column;
}

std::string Join(const std::vector<Unit>& units, std::size_t from, std::size_t to) {
    std::string bytes;
    for (std::size_t k = from; k < to; ++k)
        bytes += units[k].bytes;
    return bytes;
}

// Writes at least one output line for each input line, an empty one included. Each round writes
// one piece, measured afresh from its own start with the carried prefix before it.
void WrapOneLine(std::string_view line, std::int64_t width, const TextMeasure& measure,
                 const ReferenceBreaks& breaks, Writer& out) {
    // A prefix is looked for in the line's first bytes alone, as many as a prefix narrow enough
    // to carry can have (each of its characters takes a column and has four bytes at most).
    const std::size_t look = 4 * static_cast<std::size_t>(std::max<std::int64_t>(width, 0) / 2 + 2);
    // At width 80 the look covers 4 * 42 = 168 bytes, while a prefix that is carried takes 40
    // columns at most.
    Prefix prefix = PrefixOf(line.substr(0, std::min(look, line.size())), measure);
    // What continuation lines start with: the prefix, a bullet as blanks of its columns.
    const std::vector<Unit> prefixUnits = UnitsOf(line.substr(0, prefix.length), measure, {}, 0);
    std::string carried(line.substr(0, prefix.kept));
    std::size_t keptUnits = 0;
    // Turns the kept length from bytes into a count of units, so that the bullet after it can be
    // measured by itself.
    for (std::size_t bytes = 0; bytes < prefix.kept; ++keptUnits)
        bytes += prefixUnits[keptUnits].bytes.size();
    // The bullet "10. " becomes four blanks, which lines the continuation text up with the text of
    // the first line.
    carried += std::string(static_cast<std::size_t>(
                               ColumnAfter(prefixUnits, keptUnits, prefixUnits.size(), 0, measure)),
                           ' ');
    std::int64_t carriedColumns = ColumnAfter(prefixUnits, 0, prefixUnits.size(), 0, measure);
    // A prefix may take up to half the width: at width 10, five columns are carried and six are
    // not. Clearing `prefix` before the units are cut also turns its characters into plain text,
    // so its blanks become places to break.
    if (carriedColumns * 2 > width) {
        prefix = {};
        carried.clear();
        carriedColumns = 0;
    }
    const std::vector<Unit> units = UnitsOf(line, measure, breaks, prefix.length);
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::string lead = first ? std::string() : carried;
        const std::int64_t base = first ? 0 : carriedColumns;
        // The first unit of the piece's text, past the prefix.
        std::size_t textStart = start;
        while (textStart < units.size() && units[textStart].inPrefix)
            ++textStart;
        // Blanks in the prefix are no places to break. A break that drops nothing must also have
        // some text before it in the piece, or it would leave a line with a prefix alone.
        const auto placeToBreak = [&](std::size_t k) {
            return !units[k].inPrefix &&
                   (units[k].blank || (units[k].breakBefore && k > textStart));
        };
        if (ColumnAfter(units, start, units.size(), base, measure) <= width) {
            out.line(lead + Join(units, start, units.size()));
            return;
        }
        // The size of the list stands for "no place found", as a real place is always a smaller
        // index.
        std::size_t cut = units.size();
        // The last place that fits wins. The blank itself is not measured, so at width 5 "hello
        // world" is cut at the blank after exactly five columns.
        for (std::size_t k = start; k < units.size(); ++k) {
            if (placeToBreak(k) && ColumnAfter(units, start, k, base, measure) <= width)
                cut = k;
        }
        if (cut == units.size()) {
            // Nowhere to break within the width: the piece runs whole to the next place.
            ++out.result.overlongLines;
            // For "abcdefgh ij" at width 5 this runs on to the blank, writes "abcdefgh" as one
            // overlong line and leaves "ij" for the next round.
            cut = start;
            while (cut < units.size() && !(placeToBreak(cut) && cut > start))
                ++cut;
        }
        out.line(lead + Join(units, start, cut));
        if (cut == units.size())
            return;
        // Just one blank is dropped, so the second of two blanks opens the next piece. Each round
        // moves `start` forward, past the blank or to a later unit, which is what ends the loop.
        start = units[cut].blank ? cut + 1 : cut;
        first = false;
    }
}

}  // namespace

std::vector<std::size_t> ReferenceClusterStarts(const std::u32string& text) {
    std::vector<std::size_t> starts;
    // The input is already code points, so none counts as stray, not even U+FFFD.
    const std::vector<bool> stray(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || BoundaryBefore(text, stray, i))
            starts.push_back(i);
    }
    return starts;
}

ReferenceResult ReferenceMeasuredWrap(std::string_view source, int width,
                                      const TextMeasure& measure, LineEnding ending,
                                      const ReferenceBreaks& breaks) {
    Writer out{{}, ending == LineEnding::Lf ? "\n" : "\r\n"};
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark is copied before any line is wrapped, so it takes no room in the first line and
    // does not hide a prefix there.
    if (source.starts_with(ByteOrderMark)) {
        out.result.output += ByteOrderMark;
        source.remove_prefix(ByteOrderMark.size());
    }
    // Breaks between Chinese and Japanese characters, unless the caller has a finder of its own.
    const ReferenceBreaks chosen =
        breaks || !measure.cjkBreaks ? breaks : ReferenceBreaks(ReferenceCjkBreaks);
    for (const std::string_view line : ReferenceLines(source)) {
        // A negative width is treated as 0, where each piece with any width runs on to the next
        // place to break and counts as overlong.
        WrapOneLine(line, std::max(width, 0), measure, chosen, out);
    }
    return out.result;
}

}  // namespace foldwright::testing
