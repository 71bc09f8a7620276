#pragma once

#include <optional>

#include "conversion/wrapping/LineEnding.h"
#include "conversion/wrapping/TextReader.h"

namespace foldwright {

// How the source's first line ends, looked for among the bytes that the reader already holds
// (its first block): LF or CR LF; none for a lone CR, which no written line can end with, and for
// a first line that ends beyond them or not at all. A CR that ends the held bytes is told apart
// by one more read. Consumes nothing.
std::optional<LineEnding> FirstLineEnding(TextReader& source);

}  // namespace foldwright
