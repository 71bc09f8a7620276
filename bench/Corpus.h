#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foldwright::bench {

// The kinds of text the benchmarks convert. All are made from a seed, so that every run and
// every machine sees the same bytes.
enum class CorpusKind {
    ProseLf,     // English-like words; short lines, paragraph-long lines, single and double blanks
    ProseCrLf,   // the same lines ended by CR LF
    OneLine,     // words on one single line, no terminator
    Utf8,        // Cyrillic, Greek and CJK words, LF ends
    LongWords,   // lines that hold words longer than 70 characters
    ShortLines,  // only lines shorter than 70 characters
    LongLines,   // only paragraph-long lines
    FitsCrLf,    // short and blank lines ended by CR LF, all within 70 characters
    Code,        // indented short lines like source code, about 30 bytes on average, LF ends
    EmptyLines,  // nothing but LF
    Cjk,         // Chinese and Japanese prose, LF ends: half the lines with blanks between words
    Combining,   // Latin words whose letters carry combining accents (U+0300 to U+036F), LF ends
};

std::optional<CorpusKind> CorpusKindNamed(std::string_view name);
// The names that CorpusKindNamed accepts, separated by blanks.
std::string_view CorpusKindNames();

// Makes a corpus piece by piece, so that a file of several GiB never needs to be held whole.
class CorpusGenerator {
public:
    // The corpus stops at the end of the first line (or word, for OneLine) that reaches `size`
    // bytes.
    CorpusGenerator(CorpusKind kind, std::uint64_t size, std::uint64_t seed = 1);

    // Appends at least `chunk` bytes of the corpus to `out`, fewer only at its end. Returns false
    // once the corpus is complete and nothing was appended.
    bool next(std::string& out, std::size_t chunk);

private:
    enum class LineShape { Blank, Short, Paragraph, WithLongWords, Code };

    std::uint64_t random();
    std::uint64_t below(std::uint64_t bound) { return random() % bound; }
    LineShape pickShape();
    void appendLine(std::string& out);
    void appendWords(std::string& out, std::uint64_t characters, bool mayOverrun);
    // Appends one word and returns how many characters it has.
    std::uint64_t appendWord(std::string& out);
    void appendLongWord(std::string& out, std::uint64_t characters);
    std::uint64_t appendAccentedWord(std::string& out);

    CorpusKind kind_;
    std::uint64_t size_;
    std::uint64_t written_ = 0;
    std::uint64_t state_;
    bool started_ = false;
    bool blankless_ = false;  // the CJK line being made has no blanks between its words
};

// A whole corpus in memory, for benchmarks that leave out the file system.
std::string MakeCorpus(CorpusKind kind, std::uint64_t size, std::uint64_t seed = 1);

}  // namespace foldwright::bench
