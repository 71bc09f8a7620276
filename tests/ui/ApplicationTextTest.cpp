/*
 * Checks the sentence that EscapedErrorMessage builds from a captured exception: a fixed opening,
 * then a reason that depends on the type of the exception held, then a full stop.
 */
#include "ui/ApplicationText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

namespace foldwright::ui {
namespace {

// The window's last message box, when an error that nothing caught ends the program.
TEST(EscapedErrorMessage, SaysWhatEndedTheProgram) {
    EXPECT_EQ(EscapedErrorMessage(std::make_exception_ptr(std::bad_alloc())),
              "Foldwright could not go on: out of memory.");
    // The expected reason is the category's bare message, so the "std::thread" prefix that what()
    // of a system_error carries must not reach the user.
    EXPECT_EQ(EscapedErrorMessage(std::make_exception_ptr(std::system_error(
                  std::make_error_code(std::errc::resource_unavailable_try_again), "std::thread"))),
              "Foldwright could not go on: " + std::generic_category().message(EAGAIN) + ".");
    EXPECT_EQ(EscapedErrorMessage(std::make_exception_ptr(std::runtime_error("no window"))),
              "Foldwright could not go on: no window.");
    EXPECT_EQ(EscapedErrorMessage(std::make_exception_ptr(42)),
              "Foldwright could not go on: an unknown error.");
}

}  // namespace
}  // namespace foldwright::ui
