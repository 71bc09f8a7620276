#pragma once

namespace foldwright {

// What the width counts: code points (a stray byte counting as one), or the columns that a
// terminal or an editor with a fixed-width font gives grapheme clusters.
enum class Count { Characters, Columns };

// What each continuation line of a source line starts with: nothing; the line's leading blanks
// and tabs; or those and the quote markers, comment leader and list bullet after them.
enum class Prefix { None, Indent, Auto };

// How text is measured and where it may break, beyond the width. The defaults measure as the
// wrapping always has, on its fast path; any other setting takes the slower one that looks at
// every character (WrapMeasured).
struct TextMeasure {
    Count count = Count::Characters;
    int tabWidth = 8;            // columns between tab stops, in columns
    bool ambiguousWide = false;  // East Asian Width A takes two columns, in columns
    // Breaks between Chinese or Japanese characters, as well as at blanks.
    bool cjkBreaks = false;
    Prefix prefix = Prefix::None;

    bool operator==(const TextMeasure&) const = default;
};

// Whether `measure` measures as the fast path does: tab width and ambiguous width mean nothing
// when characters are counted.
inline bool MeasuresCharactersAlone(const TextMeasure& measure) {
    return measure.count == Count::Characters && !measure.cjkBreaks &&
           measure.prefix == Prefix::None;
}

}  // namespace foldwright
