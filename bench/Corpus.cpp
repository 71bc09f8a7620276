/*
 * Generates reproducible text for timing line wrapping: plain words, overlong words, accented
 * letters, CJK text or bare line ends, drawn from a seeded pseudo-random sequence. The generator's
 * next drives the work, appending whole lines (single words for OneLine) until the requested piece
 * or the whole corpus is long enough. A line gets a shape first, then a target length, then words
 * picked from tables that are built on first use. Line lengths are counted in characters, but the
 * corpus size in bytes. All draws advance one shared state, so adding, dropping or reordering a
 * draw changes the text that follows.
 */
#include "bench/Corpus.h"

#include <algorithm>
#include <array>
#include <vector>

namespace foldwright::bench {

namespace {

// The view owns nothing, so it must point at storage that outlives the tables, as string literals
// do. The character count is kept beside it so that picking a word needs no recount.
struct Word {
    std::string_view bytes;
    std::uint64_t characters;
};

std::uint64_t CountCharacters(std::string_view bytes) {
    std::uint64_t count = 0;
    for (const char c : bytes) {
        // UTF-8 continuation bytes have the top bits 10, and every other byte starts a character.
        // The comparison adds 1 or 0: "город" has 10 bytes, 5 of them continuation bytes, and
        // counts as 5.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

std::vector<Word> MakeWords(std::initializer_list<std::string_view> list) {
    std::vector<Word> words;
    for (const std::string_view bytes : list) {
        words.push_back({bytes, CountCharacters(bytes)});
    }
    return words;
}

const std::vector<Word>& EnglishWords() {
    // Built once, on the first call, and shared by all generators after that. The position and
    // number of the words matter: a pick is a random number modulo the table's size, so editing
    // the list changes the corpora made from the same seed.
    static const std::vector<Word> words = MakeWords({
        "the",     "of",       "and",      "to",        "in",       "a",        "is",
        "that",    "for",      "it",       "as",        "was",      "with",     "be",
        "by",      "on",       "not",      "he",        "I",        "this",     "are",
        "or",      "his",      "from",     "at",        "which",    "but",      "have",
        "an",      "had",      "they",     "you",       "were",     "their",    "one",
        "all",     "we",       "can",      "her",       "has",      "there",    "been",
        "if",      "more",     "when",     "will",      "would",    "who",      "so",
        "no",      "river",    "morning",  "window",    "letter",   "garden",   "question",
        "people",  "country",  "evening",  "language",  "machine",  "paper",    "answer",
        "slowly",  "quickly",  "together", "although",  "because",  "however",  "perhaps",
        "said,",   "again.",   "time.",    "there,",    "world.",   "day,",     "house.",
        "Then",    "She",      "When",     "It",        "The",      "After",    "In",
        "water",   "light",    "small",    "great",     "through",  "between",  "under",
        "another", "without",  "nothing",  "something", "always",   "never",    "often",
        "read",    "write",    "carry",    "follow",    "remember", "consider", "believe",
        "office",  "station",  "mountain", "kitchen",   "village",  "harbour",  "library",
        "clear",   "ordinary", "narrow",   "distant",   "careful",  "heavy",    "bright",
        "half",    "twelve",   "first",    "last",      "every",    "each",     "few",
        "yes",     "here",
    });
    return words;
}

const std::vector<Word>& Utf8Words() {
    static const std::vector<Word> words = MakeWords({
        "и",          "в",        "не",      "на",      "что",      "город",      "река",
        "утро",       "письмо",   "окно",    "человек", "вопрос",   "библиотека", "расстояние",
        "медленно",   "всегда",   "никогда", "сегодня", "και",      "το",         "να",
        "είναι",      "θάλασσα",  "πρωί",    "γράμμα",  "παράθυρο", "άνθρωπος",   "ερώτηση",
        "βιβλιοθήκη", "απόσταση", "σήμερα",  "πάντα",   "中文",     "日本語",     "東京",
        "漢字",       "世界",     "今日",    "図書館",  "新しい",   "電車",       "山川",
        "朝ごはん",   "手紙",     "窓",      "質問",    "距離",     "人々",       "한국어",
        "서울",       "도서관",   "아침",    "편지",    "창문",
    });
    return words;
}

// Pieces of Chinese and Japanese sentences, punctuation with them, as prose has it.
const std::vector<Word>& CjkWords() {
    // Picks are uniform over the entries, so the ones listed twice ("。", "、" and "を") come up
    // twice as often as the others.
    static const std::vector<Word> words = MakeWords({
        "今天",       "天气",     "很好",     "我们",         "一起",       "去",
        "公园",       "散步",     "。",       "，",           "他说",       "这本书",
        "非常",       "有意思",   "图书馆",   "里",           "的",         "人",
        "很多",       "、",       "中文",     "文字",         "处理",       "问题",
        "标准",       "日本語",   "の",       "文章",         "です",       "今日は",
        "晴れ",       "。",       "、",       "東京",         "から",       "電車",
        "で",         "行きます", "「",       "こんにちは",   "」",         "新しい",
        "図書館",     "に",       "本",       "を",           "読みました", "ありがとう",
        "ございます", "カタカナ", "テキスト", "ソフトウェア", "ファイル",   "を",
        "開く",       "！",
    });
    return words;
}

// Letters with one or two combining accents after them, and some without.
constexpr std::array<std::string_view, 8> Accents = {
    "\xCC\x81", "\xCC\x80", "\xCC\x88", "\xCC\x83", "\xCC\x82", "\xCC\xA7", "\xCC\x8A", "\xCC\xA3"};

// Lower case must stay in the first 26 places: appendAccentedWord draws below 26 to get lower-case
// letters only, while appendLongWord draws from all 52.
constexpr std::array<char, 52> Letters = {
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
    'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

}  // namespace

// The match is exact and case-sensitive, and an unknown or empty name gives nullopt. A new kind
// needs its name both here and in CorpusKindNames, since nothing ties the two lists together.
std::optional<CorpusKind> CorpusKindNamed(std::string_view name) {
    if (name == "prose-lf")
        return CorpusKind::ProseLf;
    if (name == "prose-crlf")
        return CorpusKind::ProseCrLf;
    if (name == "one-line")
        return CorpusKind::OneLine;
    if (name == "utf8")
        return CorpusKind::Utf8;
    if (name == "long-words")
        return CorpusKind::LongWords;
    if (name == "short-lines")
        return CorpusKind::ShortLines;
    if (name == "long-lines")
        return CorpusKind::LongLines;
    if (name == "fits-crlf")
        return CorpusKind::FitsCrLf;
    if (name == "code")
        return CorpusKind::Code;
    if (name == "empty-lines")
        return CorpusKind::EmptyLines;
    if (name == "cjk")
        return CorpusKind::Cjk;
    if (name == "combining")
        return CorpusKind::Combining;
    return std::nullopt;
}

std::string_view CorpusKindNames() {
    // The two literals join into one, so the blank after "code" is what separates it from
    // "empty-lines".
    return "prose-lf prose-crlf one-line utf8 long-words short-lines long-lines fits-crlf code "
           "empty-lines cjk combining";
}

// The seed is the starting state itself. The same kind, size and seed give the same bytes whatever
// positive chunk next is called with, because the chunk only decides where a piece ends, not what
// is drawn.
CorpusGenerator::CorpusGenerator(CorpusKind kind, std::uint64_t size, std::uint64_t seed)
    : kind_(kind), size_(size), state_(seed) {}

// splitmix64: fast, and the same numbers on every platform.
std::uint64_t CorpusGenerator::random() {
    // Only this addition changes the state; the steps below mix a copy. The increment is odd and
    // unsigned arithmetic wraps, so the state runs through all 2^64 values before it repeats, and
    // a seed of 0 works like any other.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

bool CorpusGenerator::next(std::string& out, std::size_t chunk) {
    const std::size_t before = out.size();
    // Both limits are tested before a line or word is added, so the last one is finished even when
    // it passes them. Growth is measured from the length at entry, so `out` may already hold text.
    // A chunk of 0 adds nothing and returns false, which a caller would take for the end.
    while (written_ < size_ && out.size() - before < chunk) {
        const std::size_t lineStart = out.size();
        if (kind_ == CorpusKind::OneLine) {
            // The blank goes before every word but the very first. The flag lives in the
            // generator, not in this call, so words are also separated where two pieces meet.
            if (started_) {
                out += ' ';
            }
            appendWord(out);
        } else if (kind_ == CorpusKind::EmptyLines) {
            // This is the kind that hits the size exactly: with 2.5 MiB wanted and a chunk of 1
            // MiB, the pieces are 1, 1 and 0.5 MiB. The minimum never exceeds the chunk, so the
            // cast loses nothing.
            out.append(static_cast<std::size_t>(std::min<std::uint64_t>(size_ - written_, chunk)),
                       '\n');
        } else {
            appendLine(out);
        }
        started_ = true;
        // Taken from the growth of the string, because the append methods count characters and
        // `size_` is in bytes.
        written_ += out.size() - lineStart;
    }
    return out.size() > before;
}

void CorpusGenerator::appendLine(std::string& out) {
    const bool crLf = kind_ == CorpusKind::ProseCrLf || kind_ == CorpusKind::FitsCrLf;
    const std::string_view terminator = crLf ? "\r\n" : "\n";
    // Decided once per line, before its words are made. The kind is tested first, so other kinds
    // spend no random number here.
    blankless_ = kind_ == CorpusKind::Cjk && below(2) == 0;
    switch (pickShape()) {
        case LineShape::Blank:
            if (below(5) == 0) {
                out += terminator;  // a double blank: one more empty line
            }
            break;
        case LineShape::Short:
            // The target is 5 to 69 characters and must not be passed, so the line stays under 70.
            // Only a first word can exceed a small target, and the longest possible one has 27
            // characters.
            appendWords(out, 5 + below(65), false);
            break;
        case LineShape::Paragraph:
            // A target of 200 to 2000 characters, which the last word may pass.
            appendWords(out, 200 + below(1801), true);
            break;
        case LineShape::WithLongWords:
            appendWords(out, 100 + below(500), true);
            break;
        case LineShape::Code:
            // Indents by 0, 4, 8 or 12 blanks, which are not part of the target below. With at
            // most 53 characters of words, the line has at most 65.
            out.append(static_cast<std::size_t>(4 * below(4)), ' ');
            appendWords(out, 8 + below(46), false);
            break;
    }
    out += terminator;
}

// Prose has about 12 % blank lines, 45 % short ones and 43 % paragraphs; the corpus that fits has
// a fifth blank lines and the rest short ones (under 70 characters); code 12 % blank lines and the
// rest indented by 0 to 12 blanks.
CorpusGenerator::LineShape CorpusGenerator::pickShape() {
    switch (kind_) {
        case CorpusKind::ShortLines:
            return LineShape::Short;
        case CorpusKind::LongLines:
            return LineShape::Paragraph;
        case CorpusKind::LongWords:
            return LineShape::WithLongWords;
        case CorpusKind::FitsCrLf:
            return below(100) < 20 ? LineShape::Blank : LineShape::Short;
        case CorpusKind::Code:
            return below(100) < 12 ? LineShape::Blank : LineShape::Code;
        default: {
            // One draw decides among all three: 0 to 11 is blank, 12 to 56 short, 57 to 99 a
            // paragraph. Drawing again for the second test would skew the shares.
            const std::uint64_t pick = below(100);
            return pick < 12 ? LineShape::Blank
                             : (pick < 57 ? LineShape::Short : LineShape::Paragraph);
        }
    }
}

// Adds words, one blank between each two, until the line has `characters` characters; without
// `mayOverrun` it stops before the word that would pass that count.
void CorpusGenerator::appendWords(std::string& out, std::uint64_t characters, bool mayOverrun) {
    // The first word is added without a check, so the line is not empty even if that word is
    // longer than the target.
    std::uint64_t count = appendWord(out);
    while (count < characters) {
        // Marks the end before the blank, so that dropping a word drops its blank too. With a
        // target of 10, "morning" makes 7; a blank and "the" would make 11, so the line goes back
        // to "morning" with no trailing blank.
        const std::size_t undo = out.size();
        if (!blankless_) {
            out += ' ';
            ++count;
        }
        count += appendWord(out);
        if (!mayOverrun && count > characters) {
            out.resize(undo);
            return;
        }
    }
}

std::uint64_t CorpusGenerator::appendWord(std::string& out) {
    // About one word in six is 71 to 300 letters long, too long for a line of 70; the rest are
    // English words. The letters are ASCII, so the count is the same in bytes and characters.
    if (kind_ == CorpusKind::LongWords && below(6) == 0) {
        const std::uint64_t characters = 71 + below(230);
        appendLongWord(out, characters);
        return characters;
    }
    if (kind_ == CorpusKind::Combining) {
        return appendAccentedWord(out);
    }
    const auto& words = kind_ == CorpusKind::Utf8  ? Utf8Words()
                        : kind_ == CorpusKind::Cjk ? CjkWords()
                                                   : EnglishWords();
    const Word& word = words[static_cast<std::size_t>(below(words.size()))];
    out += word.bytes;
    return word.characters;
}

// A run of letters without a blank, like a long address or a hash.
void CorpusGenerator::appendLongWord(std::string& out, std::uint64_t characters) {
    for (std::uint64_t i = 0; i < characters; ++i) {
        out += Letters[static_cast<std::size_t>(below(Letters.size()))];
    }
}

// A word of 2 to 9 letters, most with an accent or two combined with them; its characters are
// code points, the accents included.
std::uint64_t CorpusGenerator::appendAccentedWord(std::string& out) {
    std::uint64_t characters = 0;
    for (std::uint64_t letters = 2 + below(8); letters > 0; --letters) {
        out += Letters[static_cast<std::size_t>(below(26))];
        ++characters;
        // A quarter of the letters stay bare; the others get one or two accents, equally likely.
        // The accents follow their letter, as Unicode orders combining marks, and each adds two
        // bytes but one character. Nine letters with two accents each make 27 characters in 45
        // bytes.
        for (std::uint64_t accents = below(4) == 0 ? 0 : 1 + below(2); accents > 0; --accents) {
            out += Accents[static_cast<std::size_t>(below(Accents.size()))];
            ++characters;
        }
    }
    return characters;
}

std::string MakeCorpus(CorpusKind kind, std::uint64_t size, std::uint64_t seed) {
    std::string corpus;
    CorpusGenerator generator(kind, size, seed);
    // Each call appends about 1 MiB to the same string, and the body is empty because next does
    // all the work. A size of 0 ends at once with an empty string.
    while (generator.next(corpus, std::size_t{1} << 20)) {
    }
    return corpus;
}

}  // namespace foldwright::bench
