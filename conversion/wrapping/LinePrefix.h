#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/wrapping/TextMeasure.h"

namespace foldwright {

// What starts a source line and carries on to each of its continuation lines.
struct LinePrefix {
    std::size_t length = 0;  // in bytes of the source line
    // What each continuation line starts with: the prefix, its bullet turned into blanks.
    std::string carried;
    // Where the bullet starts in `carried`, and how many bytes it has in the source line; its
    // blanks, as many as it takes columns, are for the caller to put there.
    std::size_t bulletAt = 0;
    std::size_t bulletLength = 0;
};

// The longest prefix that `kind` finds at the start of `line`, which holds the line's first
// bytes without its terminator: the whole line, or enough for any prefix that the caller would
// carry. Indent: leading blanks and tabs. Auto: those, then e-mail quote markers (each `>` with
// at most one blank after it), then one comment leader (`//`, `///`, a run of `#`, `--`, a run
// of `;`, `%`) with a blank and the blanks after it, then one list bullet (`-`, `*`, `+`, `•`,
// `N.`, `N)`) with a blank; each optional, in that order. With `clusters` (counting columns), a
// prefix never ends inside a cluster: a blank that a mark or joiner follows is text.
LinePrefix FindLinePrefix(std::string_view line, Prefix kind, bool clusters);

}  // namespace foldwright
