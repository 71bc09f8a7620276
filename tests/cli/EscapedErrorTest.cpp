/*
 * Runs small programs through RunReportingEscapes and checks the status that comes back and what
 * ReportEscapedError writes. Each row of the table gives a program that returns or throws, with
 * the status and the writes expected of it. The writes are compared piece by piece, so the right
 * text sent in two parts would fail as well.
 */
#include "cli/EscapedError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "conversion/EscapedError.h"
#include "tests/cli/RecordedWrites.h"
#include "tests/support/NamedCase.h"

namespace foldwright::cli {
namespace {

struct EscapeCase {
    const char* name;
    std::function<int()> program;
    int status;
    // One element for each expected write, in order; empty when nothing may be written.
    std::vector<std::string> written;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase; without it a failure would show the struct's raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Escapes : public ::testing::TestWithParam<EscapeCase> {};

// What escapes the converter ends it with status 1 and one line that says what happened.
TEST_P(Escapes, EndTheConverterWithOneLineAndStatusOne) {
    const EscapeCase& c = GetParam();
    testing::RecordedWrites error;
    // The reporter takes an exception_ptr, not a std::exception, so that a thrown int can reach it
    // too.
    const int status = RunReportingEscapes(c.program, [&](const std::exception_ptr& escaped) {
        ReportEscapedError(escaped, error.stream());
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(error.pieces(), c.written);
}

// The first row returns 2, neither success nor the 1 of an escape, which shows that a program's
// own status passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Escapes,
    ::testing::Values(
        EscapeCase{"nothing_escapes", [] { return 2; }, 2, {}},
        EscapeCase{"out_of_memory",
                   []() -> int { throw std::bad_alloc(); },
                   1,
                   {"foldwright-cli: could not convert: out of memory\n"}},
        // A thread that cannot start throws this: the system's own words say
        // what happened, without the name of the call.
        EscapeCase{"no_thread",
                   []() -> int {
                       // what() would also hold "std::thread", so the expected line is built from
                       // the category's message for EAGAIN alone, in whatever words the system
                       // uses.
                       throw std::system_error(
                           std::make_error_code(std::errc::resource_unavailable_try_again),
                           "std::thread");
                   },
                   1,
                   {"foldwright-cli: could not convert: " +
                    std::generic_category().message(EAGAIN) + "\n"}},
        EscapeCase{"another_exception",
                   []() -> int { throw std::length_error("a line too long to hold"); },
                   1,
                   {"foldwright-cli: could not convert: a line too long to hold\n"}},
        EscapeCase{"not_an_exception",
                   []() -> int { throw 42; },
                   1,
                   {"foldwright-cli: could not convert: an unknown error\n"}}),
    testing::NamedCase());

}  // namespace
}  // namespace foldwright::cli
