// How fast each classifier path that this processor runs is, on sources held in memory, for
// builds that have no Google Benchmark (the 32-bit Windows build, run under Wine): megabytes
// (10^6 bytes) of source per second, the median of several rounds, for the classification
// alone and for the whole wrapping (WrapLines at width 70, written to a sink that drops the
// bytes). Every path's result is compared with the portable path's.
//   foldwright-classifier-timing [MIB [ROUNDS]]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Corpus.h"
#include "conversion/files/MemoryStreams.h"
#include "conversion/output/TextWriter.h"
#include "conversion/wrapping/BlockClassifier.h"
#include "conversion/wrapping/TextReader.h"
#include "conversion/wrapping/WrapLines.h"
#include "tests/support/ClassifierPaths.h"

namespace {

using foldwright::ClassifierPath;
using foldwright::bench::CorpusKind;

struct Corpus {
    const char* name;
    CorpusKind kind;
};

constexpr Corpus Corpora[] = {{"(a) prose-lf", CorpusKind::ProseLf},
                              {"(d) utf8", CorpusKind::Utf8}};

// Takes the bytes and forgets them, but for their count.
class CountingSink final : public foldwright::ByteSink {
public:
    void write(const char*, std::size_t size) override { written += size; }
    std::uint64_t written = 0;
};

// The classes of every word folded into one number: every path must give the same.
struct Classified {
    std::uint64_t digest = 0;
};

// Classifies `source` (followed by readable lookahead bytes) 256 words at a time, as the
// wrapping does, into one reused block of classes.
Classified Classify(ClassifierPath path, const std::string& source) {
    constexpr std::size_t BlockWords = 256;
    std::vector<foldwright::WordClasses> classes(BlockWords);
    foldwright::ClassifierCarry carry;
    Classified result;
    const std::size_t words = source.size() / foldwright::ClassWordBytes;
    for (std::size_t word = 0; word < words; word += BlockWords) {
        const std::size_t count = std::min(BlockWords, words - word);
        foldwright::ClassifyWords(path, source.data() + word * foldwright::ClassWordBytes, count,
                                  classes.data(), carry);
        for (std::size_t i = 0; i < count; ++i) {
            const foldwright::WordClasses& c = classes[i];
            result.digest = (result.digest ^ c.starts ^ c.blanks << 1 ^ c.ends << 2 ^ c.crs << 3) *
                            0x100000001B3u;
        }
    }
    return result;
}

std::uint64_t Wrap(ClassifierPath path, const std::string& source) {
    foldwright::MemorySource input(source);
    CountingSink sink;
    foldwright::TextReader reader(input);
    foldwright::TextWriter writer(sink);
    foldwright::WrapLines(reader, writer, 70, foldwright::WrapSettings{path});
    writer.flush();
    return sink.written;
}

// One timing of `run`, in MB/s of `bytes`.
template <typename Run>
double MegabytesPerSecond(std::size_t bytes, Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return static_cast<double>(bytes) / 1e6 / seconds.count();
}

double Median(std::vector<double> rates) {
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

// Times every path `rounds` times on `corpus`, the paths' runs interleaved so that a busy
// moment of the machine falls on all of them alike, and prints their medians. Returns whether
// every path gave the portable path's classes and output.
bool TimePaths(const Corpus& corpus, std::uint64_t size, int rounds) {
    std::string source = foldwright::bench::MakeCorpus(corpus.kind, size);
    const std::size_t bytes = source.size();
    source.append(foldwright::ClassifyLookahead, '\0');
    const std::uint64_t expectedDigest = Classify(ClassifierPath::Portable, source).digest;
    const std::uint64_t expectedWritten = Wrap(ClassifierPath::Portable, source);
    const std::vector<ClassifierPath> paths = foldwright::testing::ClassifierPaths();
    std::vector<std::vector<double>> classifying(paths.size());
    std::vector<std::vector<double>> wrapping(paths.size());
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < paths.size(); ++k) {
            classifying[k].push_back(MegabytesPerSecond(bytes, [&] {
                same = Classify(paths[k], source).digest == expectedDigest && same;
            }));
            wrapping[k].push_back(MegabytesPerSecond(
                bytes, [&] { same = Wrap(paths[k], source) == expectedWritten && same; }));
        }
    }
    for (std::size_t k = 0; k < paths.size(); ++k) {
        std::printf("%-14s %-9s %18.0f %16.0f\n", corpus.name,
                    foldwright::testing::NameOf(paths[k]), Median(classifying[k]),
                    Median(wrapping[k]));
    }
    if (!same) {
        std::printf("  a vector path's result differs from the portable path's\n");
    }
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned long mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
    if (mebibytes == 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: foldwright-classifier-timing [MIB [ROUNDS]]\n");
        return 2;
    }
    std::printf("%-14s %-9s %18s %16s\n", "corpus", "path", "classification MB/s",
                "WrapLines MB/s");
    bool same = true;
    for (const Corpus& corpus : Corpora) {
        same = TimePaths(corpus, std::uint64_t{mebibytes} << 20, rounds) && same;
    }
    return same ? 0 : 1;
}
