#pragma once

#include <cstddef>

#include "conversion/wrapping/LineEnding.h"

namespace foldwright::wrapping {

// How a line ends in the source; None at the end of the source.
enum class Terminator { None, Cr, Lf, CrLf };

inline std::size_t LengthOf(Terminator terminator) {
    return terminator == Terminator::CrLf ? 2 : terminator == Terminator::None ? 0 : 1;
}

// Whether a line that ends so in the source ends as the written lines do.
inline bool EndsAsWritten(Terminator terminator, LineEnding ending) {
    return terminator == (ending == LineEnding::CrLf ? Terminator::CrLf : Terminator::Lf);
}

}  // namespace foldwright::wrapping
