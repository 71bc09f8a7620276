/*
 * Joins prefix, text and line end in one string first, so that WriteWhole can pass the whole line
 * on in a single write call.
 */
#include "cli/MessageLine.h"

#include <ostream>

namespace foldwright::cli {

std::string MessageLine(std::string_view text) {
    std::string line;
    line.reserve(MessagePrefix.size() + text.size() + 1);
    line.append(MessagePrefix).append(text).push_back('\n');
    return line;
}

void WriteWhole(std::ostream& out, std::string_view bytes) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
}

}  // namespace foldwright::cli
