#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "conversion/wrapping/BlockClassifier.h"
#include "tests/support/ClassifierPaths.h"
#include "tests/support/ReferenceWrap.h"
#include "tests/support/WrapInMemory.h"
#include "tests/support/WrapWays.h"

namespace foldwright {
namespace {

// Pieces that random sources are made of: plain letters and blanks, every kind of terminator,
// valid characters of each length, and bytes that are not valid UTF-8.
// clang-format off
const std::vector<std::string> Pieces = {
    "a", "b", "word", " ", " ", " ", "  ", "\r\n", "\n", "\r", "\t",
    "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
    "\x80", "\xC3", "\xE4\xB8", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xFF",
    std::string(1, '\0'), "\x1A", "\xEF\xBB\xBF",
    // the edges of the ranges that the second byte after E0, ED, F0 and F4 must keep
    "\xE0\xA4\x85", "\xE0\x9F\xBF", "\xED\x95\x9C", "\xED\x9F\xBF",
    "\xF0\x90\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF",
    // runs of valid multi-byte text, long enough for block-wise counting
    "\xD0\xBB\xD0\xB5\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F\xD0\xBB\xD0\xB5\xD1\x81\xD0\xBD\xD0\xB0",
    "\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2",
};
// clang-format on

// Every way of wrapping, with either line ending, gives what the model gives.
void ExpectAsTheModel(const std::string& source, int width, std::size_t blockSize,
                      std::size_t maxRead) {
    for (const LineEnding ending : {LineEnding::CrLf, LineEnding::Lf}) {
        const auto expected = testing::ReferenceWrap(source, width, ending);
        for (const WrapSettings& way : testing::WrapWays()) {
            const auto actual = testing::WrapInMemory(source, static_cast<LineWidth>(width),
                                                      blockSize, maxRead, way, ending);
            ASSERT_EQ(actual.output, expected.output)
                << testing::NameOf(way) << ", " << testing::NameOf(ending) << ", width " << width
                << ", block " << blockSize << ", read " << maxRead << ", source "
                << ::testing::PrintToString(source);
            ASSERT_EQ(actual.overlongLines, expected.overlongLines)
                << testing::NameOf(way) << ", width " << width << ", source "
                << ::testing::PrintToString(source);
        }
    }
}

// The blocks written on a thread of their own, handed over in the same order.
void ExpectWrittenOnAThreadAsTheModel(const std::string& source, int width, std::size_t blockSize,
                                      std::size_t maxRead) {
    const auto expected = testing::ReferenceWrap(source, width, LineEnding::CrLf);
    const auto actual = testing::WrapInMemory(source, static_cast<LineWidth>(width), blockSize,
                                              maxRead, {}, LineEnding::CrLf, true);
    ASSERT_EQ(actual.output, expected.output)
        << "writing thread, width " << width << ", block " << blockSize << ", read " << maxRead
        << ", source " << ::testing::PrintToString(source);
    ASSERT_EQ(actual.overlongLines, expected.overlongLines);
}

std::string RandomSource(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> piece(0, Pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::string source = random() % 8 == 0 ? "\xEF\xBB\xBF" : "";
    for (int i = length(random); i > 0; --i) {
        source += Pieces[piece(random)];
    }
    return source;
}

// The streaming code must agree with the literal model on every source, whatever the block size
// and however the reads are split, so that characters, blanks and CR LF pairs that straddle the
// edges of blocks are handled like any others.
TEST(WrapLinesDifferential, AgreesWithTheModelOnRandomSources) {
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> width(-3, 14);
    std::uniform_int_distribution<std::size_t> block(1, 17);
    std::uniform_int_distribution<std::size_t> read(1, 7);
    for (int round = 0; round < 20000; ++round) {
        const std::string source = RandomSource(random);
        const int w = width(random);
        const std::size_t blockSize = block(random);
        const std::size_t maxRead = read(random);
        ExpectAsTheModel(source, w, blockSize, maxRead);
        // A thread per source costs more than the rest, so one source in eight.
        if (round % 8 == 0) {
            ExpectWrittenOnAThreadAsTheModel(source, w, blockSize, maxRead);
        }
    }
}

// Every kind of byte at every offset of the first two 64-byte words that the bytes are
// classified in, and with a read ending at each of its bytes: a CR, a CR LF pair, an LF, a
// blank, each byte of valid sequences, bytes that are not valid UTF-8, and a CR LF on which a
// width-wide line ends.
TEST(WrapLinesDifferential, AgreesWithTheModelWithEveryKindOfByteOnAnEdge) {
    // clang-format off
    const std::vector<std::string> kinds = {
        "\r", "\r\n", "\n", " ", "  ", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
        "\xE4\xB8", "\xFF", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\r\n",
    };
    // clang-format on
    const std::string words = "abc de fghij k lmnopqrstu vw xyz ";
    for (const std::string& kind : kinds) {
        for (std::size_t offset = 0; offset <= 2 * 64 + 4; ++offset) {
            std::string source;
            while (source.size() < offset) {
                source += words[source.size() % words.size()];
            }
            source += kind + "tail of it\r\nnext line " + kind + "\n";
            for (const int width : {0, 4, 11, 64, 70}) {
                for (std::size_t edge = offset; edge <= offset + kind.size(); ++edge) {
                    ExpectAsTheModel(source, width, 4096, std::max<std::size_t>(edge, 1));
                }
                ExpectAsTheModel(source, width, 1, 1);
            }
        }
    }
}

// Lines that fit and already end as written go out as they stand, found a word at a time: every
// width next to the length of a line, mostly CR LF or mostly LF with the other terminators mixed
// in, and UTF-8 words.
TEST(WrapLinesDifferential, AgreesWithTheModelOnLinesThatFitAtTheirLimit) {
    std::mt19937 random(2026);
    const std::vector<std::string> mostlyCrLf = {"\r\n", "\r\n", "\r\n", "\r", "\n"};
    const std::vector<std::string> mostlyLf = {"\n", "\n", "\n", "\r", "\r\n"};
    for (int round = 0; round < 200; ++round) {
        const std::vector<std::string>& terminators = round % 2 == 0 ? mostlyCrLf : mostlyLf;
        std::string source;
        for (int line = 0; line < 40; ++line) {
            const std::size_t length = 60 + random() % 20;
            for (std::size_t i = 0; i < length; ++i) {
                source += random() % 7 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
            }
            if (random() % 10 == 0) {
                source += "\xD0\xB6";
            }
            source += terminators[random() % terminators.size()];
        }
        for (const int width : {63, 64, 65, 70, 79}) {
            ExpectAsTheModel(source, width, 4096, 1 + random() % 300);
        }
    }
}

// Runs of empty lines of every length, one terminator to a run, between short lines, so that
// runs start, end and cross the edges of words at every offset.
TEST(WrapLinesDifferential, AgreesWithTheModelOnRunsOfEmptyLines) {
    std::mt19937 random(17);
    const std::vector<std::string> terminators = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 300; ++round) {
        std::string source;
        for (int run = 0; run < 12; ++run) {
            source += std::string(random() % 5, 'x');
            const std::string& terminator = terminators[random() % terminators.size()];
            for (std::size_t n = random() % 140; n > 0; --n) {
                source += terminator;
            }
        }
        for (const int width : {0, 3, 70}) {
            ExpectAsTheModel(source, width, 4096, 1 + random() % 500);
        }
    }
}

// Lines far longer than the reader's blocks at the widest width, in characters of four bytes,
// so that width + 1 characters span many blocks of the source.
TEST(WrapLinesDifferential, AgreesWithTheModelAtTheWidestWidth) {
    std::string line;
    for (int i = 0; line.size() < 300000; ++i) {
        line += i % 9 == 0 ? "\xF0\x9F\x98\x80 " : "\xF0\x9F\x98\x80\xE4\xB8\xADx";
    }
    const std::string source = line + "\r\n" + std::string(40000, 'y') + "\n";
    for (const std::size_t blockSize : {std::size_t{4096}, std::size_t{1} << 18}) {
        ExpectAsTheModel(source, 32767, blockSize, static_cast<std::size_t>(-1));
        ExpectAsTheModel(source, 32766, blockSize, 1000);
    }
}

// Long lines of real words at the usual widths, where the fast paths do most of the work.
TEST(WrapLinesDifferential, AgreesWithTheModelOnLongParagraphs) {
    std::mt19937 random(7);
    const std::vector<std::string> words = {"a",
                                            "to",
                                            "the",
                                            "quick",
                                            "brown",
                                            "\xD0\xBB\xD0\xB5\xD1\x81",
                                            "\xE6\xBC\xA2\xE5\xAD\x97",
                                            "extraordinarily",
                                            "x"};
    for (const int w : {1, 20, 70, 79, 200}) {
        std::string source;
        for (int line = 0; line < 50; ++line) {
            for (std::size_t n = random() % 400; n > 0; --n) {
                source += words[random() % words.size()];
                source += random() % 10 == 0 ? "  " : " ";
            }
            source += line % 3 == 0 ? "\r\n" : "\n";
        }
        for (const std::size_t blockSize :
             {std::size_t{64}, std::size_t{4096}, std::size_t{1} << 20}) {
            ExpectAsTheModel(source, w, blockSize, static_cast<std::size_t>(-1));
        }
        for (const std::size_t blockSize : {std::size_t{64}, std::size_t{4096}}) {
            ExpectWrittenOnAThreadAsTheModel(source, w, blockSize, 1000);
        }
    }
}

}  // namespace
}  // namespace foldwright
