// WrapLines on sources held in memory, to see the core without the file system: bytes of source
// wrapped per second, each next to memcpy of the same bytes in the same run, the least that any
// pass over them costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>

#include "bench/Corpus.h"
#include "conversion/files/MemoryStreams.h"
#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"

namespace {

using foldwright::bench::CorpusKind;

// A lower bound of 33,554,432 bytes: most corpora run past it to finish their last line or word,
// so the rates below use the real size of the string.
constexpr std::uint64_t CorpusSize = std::uint64_t{32} << 20;

// Makes each corpus on first request and keeps it until the program ends, since the library may
// call a benchmark function several times while it settles on an iteration count. References stay
// valid because a map does not move its elements when others are added. There is no lock, so this
// relies on the benchmarks below running without threads.
const std::string& Corpus(CorpusKind kind) {
    static std::map<CorpusKind, std::string> corpora;
    auto found = corpora.find(kind);
    if (found == corpora.end()) {
        // The default seed applies, so the copying and wrapping benchmarks of a kind work on
        // identical bytes.
        found = corpora.emplace(kind, foldwright::bench::MakeCorpus(kind, CorpusSize)).first;
    }
    return found->second;
}

// Takes the bytes and forgets them, so that only the wrapping is measured.
class DiscardingSink final : public foldwright::ByteSink {
public:
    void write(const char* data, std::size_t size) override {
        // Makes the pointer count as used, so that the compiler cannot treat the output as
        // unneeded.
        benchmark::DoNotOptimize(data);
        written += size;
    }
    std::size_t written = 0;
};

// The same bytes copied once, into memory that has been written before, as the wrapping's output
// buffer has.
void CopyCorpus(benchmark::State& state, CorpusKind kind) {
    const std::string& corpus = Corpus(kind);
    // Filling the string here touches its pages before the timing starts, which keeps first-use
    // page faults out of the loop.
    std::string copy(corpus.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), corpus.data(), corpus.size());
        // Together these two make the copied bytes count as read by someone. Without them the
        // compiler could drop the memcpy, as nothing else looks at the copy.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
}

void WrapCorpus(benchmark::State& state, CorpusKind kind, foldwright::LineWidth width,
                foldwright::ClassifierPath path = foldwright::FastestClassifierPath(),
                foldwright::LineEnding ending = foldwright::LineEnding::CrLf) {
    // Fetched before the loop, because only the loop is timed and the first request for a kind
    // generates the whole text.
    const std::string& corpus = Corpus(kind);
    std::size_t written = 0;
    for (auto _ : state) {
        // A pass reads its source to the end, so each one starts with a new source, sink, reader
        // and writer. Setting them up is therefore part of the time measured.
        foldwright::MemorySource source(corpus);
        DiscardingSink sink;
        foldwright::TextReader reader(source);
        foldwright::TextWriter writer(sink, foldwright::TextWriter::DefaultBlockSize, ending);
        benchmark::DoNotOptimize(foldwright::WrapLines(reader, writer, width, {path}));
        // Has to come before the count is read, so that output still held by the writer is
        // included.
        writer.flush();
        // Carried out of the loop because the sink ends with the pass. Every pass wraps the same
        // text in the same way, so the last count stands for all.
        written = sink.written;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
    // Shows how much the output grew or shrank: 32 MiB in and 48 MiB out would give 1.5. The rate
    // above counts source bytes only, so this helps to explain a slower row that writes more.
    state.counters["out/in"] = static_cast<double>(written) / static_cast<double>(corpus.size());
}

// The slower path that measures every character, on the corpora that it is for and on prose.
void WrapMeasuredCorpus(benchmark::State& state, CorpusKind kind,
                        const foldwright::TextMeasure& measure) {
    const std::string& corpus = Corpus(kind);
    for (auto _ : state) {
        foldwright::MemorySource source(corpus);
        DiscardingSink sink;
        foldwright::TextReader reader(source);
        foldwright::TextWriter writer(sink, foldwright::TextWriter::DefaultBlockSize);
        // The width is fixed at 70 here, so these rows compare with the w70 rows of WrapCorpus on
        // the same corpus.
        benchmark::DoNotOptimize(foldwright::WrapLines(reader, writer, 70, measure));
        writer.flush();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(corpus.size()));
}

// Each of these names only the settings it changes, and the rest keep the defaults of TextMeasure.
constexpr foldwright::TextMeasure InColumns{.count = foldwright::Count::Columns};
constexpr foldwright::TextMeasure WithPrefix{.prefix = foldwright::Prefix::Auto};
constexpr foldwright::TextMeasure InColumnsWithCjkBreaks{.count = foldwright::Count::Columns,
                                                         .cjkBreaks = true};

// The second argument becomes part of the name that is reported and that --benchmark_filter
// matches. It is plain text, so the corpus and width in it must be kept in step with the arguments
// by hand. The unit affects only how times are shown.
BENCHMARK_CAPTURE(WrapMeasuredCorpus, prose_lf_w70_columns, CorpusKind::ProseLf, InColumns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapMeasuredCorpus, prose_lf_w70_prefix, CorpusKind::ProseLf, WithPrefix)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapMeasuredCorpus, utf8_heavy_w70_columns, CorpusKind::Utf8, InColumns)
    ->Unit(benchmark::kMillisecond);
// Differs from the row above in `cjkBreaks` alone, so the gap between the two is the cost of that
// setting.
BENCHMARK_CAPTURE(WrapMeasuredCorpus, utf8_heavy_w70_columns_cjk_breaks, CorpusKind::Utf8,
                  InColumnsWithCjkBreaks)
    ->Unit(benchmark::kMillisecond);
// The baseline for the three CJK rows that follow.
BENCHMARK_CAPTURE(CopyCorpus, memcpy_cjk, CorpusKind::Cjk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, cjk_w70, CorpusKind::Cjk, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapMeasuredCorpus, cjk_w70_columns, CorpusKind::Cjk, InColumns)
    ->Unit(benchmark::kMillisecond);
// About half the lines of this corpus have no blanks between their words, so this setting has far
// more to act on here than in the UTF-8 corpus.
BENCHMARK_CAPTURE(WrapMeasuredCorpus, cjk_w70_columns_cjk_breaks, CorpusKind::Cjk,
                  InColumnsWithCjkBreaks)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_combining, CorpusKind::Combining)
    ->Unit(benchmark::kMillisecond);
// Accents are code points of their own, two bytes each, so this text is dense in multi-byte
// characters even though its letters are ASCII.
BENCHMARK_CAPTURE(WrapCorpus, combining_w70, CorpusKind::Combining, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapMeasuredCorpus, combining_w70_columns, CorpusKind::Combining, InColumns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_short_lines, CorpusKind::ShortLines)
    ->Unit(benchmark::kMillisecond);
// No line reaches 70 characters, so this shows the cost per line where nothing needs breaking.
BENCHMARK_CAPTURE(WrapCorpus, short_lines_w70, CorpusKind::ShortLines, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_long_lines, CorpusKind::LongLines)
    ->Unit(benchmark::kMillisecond);
// The opposite case: lines start at 200 characters, and one of 2000 needs at least 29 output lines
// at width 70.
BENCHMARK_CAPTURE(WrapCorpus, long_lines_w70, CorpusKind::LongLines, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_prose_lf, CorpusKind::ProseLf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, prose_lf_w70, CorpusKind::ProseLf, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_prose_crlf, CorpusKind::ProseCrLf)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, prose_crlf_w70, CorpusKind::ProseCrLf, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_one_huge_line, CorpusKind::OneLine)
    ->Unit(benchmark::kMillisecond);
// The source has no line end at all, so nothing resets the line before the text is over.
BENCHMARK_CAPTURE(WrapCorpus, one_huge_line_w70, CorpusKind::OneLine, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_utf8_heavy, CorpusKind::Utf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, utf8_heavy_w70, CorpusKind::Utf8, 70)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_long_words, CorpusKind::LongWords)
    ->Unit(benchmark::kMillisecond);
// Holds words of 71 to 300 letters, which cannot fit on a line of 70 whatever comes before them.
BENCHMARK_CAPTURE(WrapCorpus, long_words_w70, CorpusKind::LongWords, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_fits_crlf, CorpusKind::FitsCrLf)
    ->Unit(benchmark::kMillisecond);
// Lines are under 70 characters and already end in CR LF, the ending asked for by default, so
// neither new breaks nor new endings are called for.
BENCHMARK_CAPTURE(WrapCorpus, fits_crlf_w70, CorpusKind::FitsCrLf, 70)
    ->Unit(benchmark::kMillisecond);
// The portable classifier, which the 32-bit build runs on processors without SSE2.
BENCHMARK_CAPTURE(WrapCorpus, prose_lf_w70_portable, CorpusKind::ProseLf, 70,
                  foldwright::ClassifierPath::Portable)
    ->Unit(benchmark::kMillisecond);
// Same corpus, width and ending as utf8_heavy_w70, so only the classifier differs.
BENCHMARK_CAPTURE(WrapCorpus, utf8_heavy_w70_portable, CorpusKind::Utf8, 70,
                  foldwright::ClassifierPath::Portable)
    ->Unit(benchmark::kMillisecond);
// The SSE2 classifier, which the 32-bit build runs where the processor has it.
BENCHMARK_CAPTURE(WrapCorpus, prose_lf_w70_sse2, CorpusKind::ProseLf, 70,
                  foldwright::ClassifierPath::Sse2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, utf8_heavy_w70_sse2, CorpusKind::Utf8, 70,
                  foldwright::ClassifierPath::Sse2)
    ->Unit(benchmark::kMillisecond);
// Short and empty lines, which each pay for their ending; and both endings, where LF sources
// pass through when LF is asked for and CR LF sources have their CRs dropped.
BENCHMARK_CAPTURE(CopyCorpus, memcpy_code, CorpusKind::Code)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, code_w70, CorpusKind::Code, 70)->Unit(benchmark::kMillisecond);
// The path is spelled out, though it equals the default, because the ending comes after it in the
// parameter list.
BENCHMARK_CAPTURE(WrapCorpus, code_w70_lf, CorpusKind::Code, 70,
                  foldwright::FastestClassifierPath(), foldwright::LineEnding::Lf)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyCorpus, memcpy_empty_lines, CorpusKind::EmptyLines)
    ->Unit(benchmark::kMillisecond);
// The extreme for cost per line: every byte of the source is a line, 33,554,432 of them.
BENCHMARK_CAPTURE(WrapCorpus, empty_lines_w70, CorpusKind::EmptyLines, 70)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, empty_lines_w70_lf, CorpusKind::EmptyLines, 70,
                  foldwright::FastestClassifierPath(), foldwright::LineEnding::Lf)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, prose_lf_w70_lf, CorpusKind::ProseLf, 70,
                  foldwright::FastestClassifierPath(), foldwright::LineEnding::Lf)
    ->Unit(benchmark::kMillisecond);
// The case where CRs are dropped, so its out/in falls below that of fits_crlf_w70.
BENCHMARK_CAPTURE(WrapCorpus, fits_crlf_w70_lf, CorpusKind::FitsCrLf, 70,
                  foldwright::FastestClassifierPath(), foldwright::LineEnding::Lf)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WrapCorpus, prose_lf_w0, CorpusKind::ProseLf, 0)->Unit(benchmark::kMillisecond);
// No prose line is longer than 2009 characters (a target of at most 2000, passed by at most one
// blank and a nine-letter word), so at this width none needs a break.
BENCHMARK_CAPTURE(WrapCorpus, prose_lf_w32767, CorpusKind::ProseLf, 32767)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
