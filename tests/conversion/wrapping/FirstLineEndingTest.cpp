#include "conversion/wrapping/FirstLineEnding.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "conversion/files/MemoryStreams.h"
#include "tests/support/NamedCase.h"

namespace foldwright {
namespace {

struct FirstEndCase {
    const char* name;
    std::string text;
    std::size_t maxRead;  // what each read of the source gives at most
    std::optional<LineEnding> ending;
};

void PrintTo(const FirstEndCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstLineEnds : public ::testing::TestWithParam<FirstEndCase> {};

TEST_P(FirstLineEnds, AreFoundInTheFirstBlockAndNothingIsConsumed) {
    const FirstEndCase& c = GetParam();
    MemorySource source(c.text, c.maxRead);
    TextReader reader(source, 8);
    reader.require(1);  // the first block, as the conversion has read it by then
    EXPECT_EQ(FirstLineEnding(reader), c.ending);
    EXPECT_EQ(reader.position(), 0u);
}

constexpr std::size_t Whole = static_cast<std::size_t>(-1);

INSTANTIATE_TEST_SUITE_P(
    Texts, FirstLineEnds,
    ::testing::Values(FirstEndCase{"lf", "ab\n", Whole, LineEnding::Lf},
                      FirstEndCase{"crlf", "ab\r\n", Whole, LineEnding::CrLf},
                      FirstEndCase{"crlf_then_lf", "a\r\nb\n", Whole, LineEnding::CrLf},
                      FirstEndCase{"lf_then_crlf", "a\nb\r\n", Whole, LineEnding::Lf},
                      FirstEndCase{"lone_cr", "a\rb\n", Whole, std::nullopt},
                      FirstEndCase{"cr_at_the_end", "abc\r", Whole, std::nullopt},
                      FirstEndCase{"none", "abc", Whole, std::nullopt},
                      FirstEndCase{"empty", "", Whole, std::nullopt},
                      // The LF of a CR LF that the first read cut off is read to tell.
                      FirstEndCase{"crlf_across_reads", "abc\r\n", 4, LineEnding::CrLf},
                      FirstEndCase{"lone_cr_across_reads", "abc\rd\n", 4, std::nullopt},
                      // A first line longer than the first block: the caller's own.
                      FirstEndCase{"beyond_the_first_block", "abcdefghijkl\n", 4, std::nullopt}),
    testing::NamedCase());

}  // namespace
}  // namespace foldwright
