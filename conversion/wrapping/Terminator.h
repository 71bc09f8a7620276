#pragma once

#include <cstddef>

#include "conversion/wrapping/LineEnding.h"

namespace foldwright::wrapping {

// How a line ends in the source; None at the end of the source.
enum class Terminator { None, Cr, Lf, CrLf };

// The terminator that a line end, a CR or an LF, begins: a CR with an LF after it is one CR LF,
// any other CR a lone CR. `lfFollows()` says whether the byte after the CR is an LF; it is asked
// only after a CR, since finding that byte may mean reading the source, and a reader must not
// wait for more after a line that an LF has ended.
template <typename LfFollows>
[[gnu::always_inline]] inline Terminator TerminatorOf(bool cr, LfFollows lfFollows) {
    if (!cr) {
        return Terminator::Lf;
    }
    return lfFollows() ? Terminator::CrLf : Terminator::Cr;
}

inline std::size_t LengthOf(Terminator terminator) {
    return terminator == Terminator::CrLf ? 2 : terminator == Terminator::None ? 0 : 1;
}

// Whether a line that ends so in the source ends as the written lines do.
inline bool EndsAsWritten(Terminator terminator, LineEnding ending) {
    return terminator == (ending == LineEnding::CrLf ? Terminator::CrLf : Terminator::Lf);
}

}  // namespace foldwright::wrapping
