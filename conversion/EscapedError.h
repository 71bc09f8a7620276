#pragma once

#include <exception>
#include <new>
#include <string>
#include <system_error>

namespace foldwright {

// What an exception that nothing else caught says went wrong, in words for the user: "out of
// memory" for std::bad_alloc, the system's own words for std::system_error (a thread that could
// not start, say), what() for any other std::exception, and "an unknown error" for the rest.
inline std::string EscapedErrorReason(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::system_error& e) {
        return e.code().message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

// Runs a front end's `program` and returns its exit status. Whatever escapes it goes to `report`,
// which tells the user in the front end's own way, and the status is 1: never the runtime's
// abort without a word of the program's own. `report` must not throw.
template <typename Program, typename Report>
int RunReportingEscapes(Program&& program, Report&& report) noexcept {
    try {
        return program();
    } catch (...) {
        report(std::current_exception());
        return 1;
    }
}

}  // namespace foldwright
