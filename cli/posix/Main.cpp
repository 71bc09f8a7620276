#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/EscapedError.h"
#include "cli/Program.h"
#include "conversion/EscapedError.h"

namespace {

// A standard descriptor that the program was started without would otherwise go to the first
// file the program opens, and the messages meant for standard error would land in that file.
// Each closed one is held by /dev/null in the direction that makes its use fail (input
// write-only, output read-only), so that a stream that was closed stays unusable and no file
// can take its number. False when that cannot be made sure of.
bool HoldClosedStandardDescriptors() {
    constexpr int Directions[] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        // The lower ones are open by now, so the lowest free number is this one.
        if (::open("/dev/null", Directions[fd]) != fd) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HoldClosedStandardDescriptors()) {
        return 1;  // with nowhere to say it that is sure not to be a user's file
    }
    return foldwright::RunReportingEscapes(
        [&] {
            const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
            return foldwright::cli::RunProgram(arguments);
        },
        [](const std::exception_ptr& error) {
            foldwright::cli::ReportEscapedError(error, std::cerr);
        });
}
