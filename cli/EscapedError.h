#pragma once

#include <exception>
#include <iosfwd>

namespace foldwright::cli {

// Tells on `out` (standard error) what escaped the converter, in one line of its own:
// "foldwright-cli: could not convert: out of memory". Throws nothing.
void ReportEscapedError(const std::exception_ptr& error, std::ostream& out) noexcept;

}  // namespace foldwright::cli
