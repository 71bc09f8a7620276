#include "cli/EscapedError.h"

#include <string_view>

#include "cli/MessageLine.h"
#include "conversion/EscapedError.h"

namespace foldwright::cli {

void ReportEscapedError(const std::exception_ptr& error, std::ostream& out) noexcept {
    try {
        WriteWhole(out, MessageLine("could not convert: " + EscapedErrorReason(error)));
    } catch (...) {
        // Not even the line could be made: a text that needs no memory says what it can.
        try {
            WriteWhole(out, "foldwright-cli: could not convert\n");
        } catch (...) {
        }
    }
}

}  // namespace foldwright::cli
